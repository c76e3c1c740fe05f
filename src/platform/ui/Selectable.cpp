#include "platform/ui/Selectable.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace Engine {

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled() || !gameObject()) return false;
  return CanvasGroup::GroupsAllowInteraction(*gameObject());
}

void Selectable::SetInteractable(bool value) {
  interactable = value;
  if (!value) _pressed = false;
  ApplyState(false);
}

Graphic* Selectable::targetGraphic() const {
  return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

Selectable::State Selectable::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  return _pressed ? State::Pressed : State::Normal;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  _pressed = true;
  ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
  _pressed = false;
  ApplyState(false);
}

void Selectable::OnEnable() {
  ApplyState(true);
}

void Selectable::OnDisable() {
  _pressed = false;
  ApplyState(true);
}

// Interactable can change from outside (a CanvasGroup above); follow it once a frame.
void Selectable::Update() {
  if (!_hasApplied || CurrentState() != _applied) ApplyState(false);
}

void Selectable::ApplyState(bool instant) {
  (void)instant;
  if (!gameObject()) return;
  const State state = isActiveAndEnabled() ? CurrentState() : State::Normal;
  const bool changed = !_hasApplied || state != _applied;
  _applied = state;
  _hasApplied = true;
  switch (transition) {
    case SelectableTransition::ColorTint:
      if (Graphic* g = targetGraphic())
        g->SetTint(state == State::Pressed    ? pressedColor
                   : state == State::Disabled ? disabledColor
                                              : normalColor);
      break;
    case SelectableTransition::Scale: {
      RectTransform& rt = rectTransform();
      if (state == State::Pressed && !_scaled) {
        _scaleBeforePress = rt.localScale();
        rt.SetLocalScale(_scaleBeforePress * pressedScale);
        _scaled = true;
      } else if (state != State::Pressed && _scaled) {
        rt.SetLocalScale(_scaleBeforePress);
        _scaled = false;
      }
      break;
    }
    case SelectableTransition::Animation:
      if (!changed) break;
      for (auto& c : gameObject()->components())
        if (auto* animator = dynamic_cast<ITransitionAnimator*>(c.get())) {
          for (const char* t : {"Normal", "Pressed", "Disabled"}) animator->ResetTrigger(t);
          animator->SetTrigger(state == State::Pressed    ? "Pressed"
                               : state == State::Disabled ? "Disabled"
                                                          : "Normal");
          break;
        }
      break;
    case SelectableTransition::None:
    case SelectableTransition::SpriteSwap:
      break;
  }
}

}  // namespace Engine
