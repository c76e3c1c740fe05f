/*
 * Turns the interactable flag, press and focus of a control into one visible state and keeps a
 * shared list of enabled controls. Events and setters change the flags and then call ApplyState,
 * which derives the state and applies scale, tint or animator trigger. Update repeats that when
 * the derived state no longer matches the applied one. OnEnable and OnDisable maintain the list,
 * so a derived class that overrides them must call them.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/scene/Ref.h"

namespace Engine {

namespace {
std::vector<Ref<Selectable>>& Enabled() {
  static std::vector<Ref<Selectable>> all;
  return all;
}
}  // namespace

std::vector<Selectable*> Selectable::AllEnabled() {
  std::vector<Selectable*> out;
  auto& all = Enabled();
  // Entries whose object is gone are dropped here, and the caller gets its own vector, so enabling
  // or disabling controls while walking it does not disturb the loop.
  std::erase_if(all, [](const Ref<Selectable>& r) { return !r; });
  for (auto& r : all)
    if (Selectable* s = r.get(); s && s->isActiveAndEnabled() && !s->IsDestroyed()) out.push_back(s);
  return out;
}

void Selectable::SetSelected(bool selected) {
  if (_selected == selected) return;
  _selected = selected;
  ApplyState(false);
}

bool Selectable::OnMove(MoveDirection) {
  return false;
}

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled() || !gameObject()) return false;
  return CanvasGroup::GroupsAllowInteraction(*gameObject());
}

void Selectable::SetInteractable(bool value) {
  interactable = value;
  // A press must not survive being switched off, or the control would show as pressed when
  // switched on again.
  if (!value) _pressed = false;
  ApplyState(false);
}

Graphic* Selectable::targetGraphic() const {
  return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

// The order is the priority: Disabled hides a press, and a press hides the focus.
Selectable::State Selectable::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (_pressed) return State::Pressed;
  return _selected ? State::Selected : State::Normal;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  _pressed = true;
  ApplyState(false);
}

// Not guarded by IsInteractable, so a press ends even if the control was switched off while held.
void Selectable::OnPointerUp(PointerEventData&) {
  _pressed = false;
  ApplyState(false);
}

void Selectable::OnEnable() {
  auto& all = Enabled();
  // Removing an existing entry first prevents duplicates and moves a control that is enabled again
  // to the end of the order.
  std::erase_if(all, [this](const Ref<Selectable>& r) { return !r || r.get() == this; });
  all.emplace_back(this);
  ApplyState(true);
}

void Selectable::OnDisable() {
  std::erase_if(Enabled(), [this](const Ref<Selectable>& r) { return !r || r.get() == this; });
  _pressed = false;
  _selected = false;
  ApplyState(true);
}

// Interactable can change from outside (a CanvasGroup above); follow it once a frame.
void Selectable::Update() {
  if (!_hasApplied || CurrentState() != _applied) ApplyState(false);
}

void Selectable::ApplyState(bool instant) {
  (void)instant;
  if (!gameObject()) return;
  // A control that is inactive or not enabled is shown as Normal, although CurrentState would
  // answer Disabled for it.
  const State state = isActiveAndEnabled() ? CurrentState() : State::Normal;
  const bool changed = !_hasApplied || state != _applied;
  _applied = state;
  _hasApplied = true;
  // The focus shows by size with every transition but an animation's (the animation has its
  // own states); a press on the focused control takes the press's size.
  if (transition != SelectableTransition::Animation) {
    const float by = state == State::Pressed && transition == SelectableTransition::Scale ? pressedScale
                     : state == State::Selected                                           ? selectedScale
                                                                                          : 1.0f;
    RectTransform& rt = rectTransform();
    // The original scale is restored before another factor is applied, so factors do not multiply.
    // From a base of 1, focus gives 1.1 and a press with the Scale transition then gives 0.95, not
    // 1.045.
    if (_scaled && by != _scaledBy) {
      rt.SetLocalScale(_scaleBeforePress);
      _scaled = false;
    }
    if (!_scaled && by != 1.0f) {
      _scaleBeforePress = rt.localScale();
      rt.SetLocalScale(_scaleBeforePress * by);
      _scaled = true;
      _scaledBy = by;
    }
  }
  switch (transition) {
    case SelectableTransition::ColorTint:
      if (Graphic* g = targetGraphic())
        g->SetTint(state == State::Pressed    ? pressedColor
                   : state == State::Disabled ? disabledColor
                   : state == State::Selected ? selectedColor
                                              : normalColor);
      break;
    case SelectableTransition::Scale:
      break;
    case SelectableTransition::Animation:
      // ApplyState also runs when nothing changed, and firing again would restart the animator's
      // transition.
      if (!changed) break;
      for (auto& c : gameObject()->components())
        if (auto* animator = dynamic_cast<ITransitionAnimator*>(c.get())) {
          // Clears triggers still waiting from an earlier state, so that only the newest one can
          // take effect. Only the first animator on the element is driven.
          for (const char* t : {"Normal", "Pressed", "Disabled"}) animator->ResetTrigger(t);
          animator->SetTrigger(state == State::Pressed    ? "Pressed"
                               : state == State::Disabled ? "Disabled"
                                                          : "Normal");  // selected shows as normal
          break;
        }
      break;
    case SelectableTransition::None:
    case SelectableTransition::SpriteSwap:
      break;
  }
}

}  // namespace Engine
