// Selectable: the base of the interactive controls (Button, Slider): the interactable flag,
// the transition that shows the pressed and disabled states on the target graphic (the Graphic
// on the same element), and the pressed state the EventSystem drives.
// Transitions:
//   None        nothing changes.
//   ColorTint   the target's tint becomes normalColor / pressedColor / disabledColor.
//   Scale       the element scales to pressedScale (× its scale at the press) while pressed.
//   Animation   the element's animator gets the trigger "Normal", "Pressed" or "Disabled";
//               isAnimationTransition() lets the global touch feedback leave such buttons alone.
// IsInteractable() = interactable, enabled, active, and no CanvasGroup above forbids it.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/JsonTypes.h"
#include "platform/ui/EnumJson.h"
#include "platform/ui/EventInterfaces.h"

namespace Engine {

class Graphic;

enum class SelectableTransition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3, Scale = 4 };
ENGINE_JSON_ENUM(SelectableTransition, {{SelectableTransition::None, "None"},
                                        {SelectableTransition::ColorTint, "ColorTint"},
                                        {SelectableTransition::SpriteSwap, "SpriteSwap"},
                                        {SelectableTransition::Animation, "Animation"},
                                        {SelectableTransition::Scale, "Scale"}})

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;
  SelectableTransition transition = SelectableTransition::ColorTint;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.95f;

  template <class V>
  void VisitFields(V& v) {
    v("interactable", interactable);
    v("transition", transition);
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
    v("pressedScale", pressedScale);
  }
  ENGINE_SERIALIZED_FIELDS(Component)

  bool IsInteractable() const;
  void SetInteractable(bool value);
  bool isAnimationTransition() const { return transition == SelectableTransition::Animation; }
  bool isPressed() const { return _pressed; }
  Graphic* targetGraphic() const;

  void OnPointerDown(PointerEventData& event) override;
  void OnPointerUp(PointerEventData& event) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Applies the transition for the current state.
  void ApplyState(bool instant);

 private:
  enum class State { Normal, Pressed, Disabled };
  State CurrentState() const;
  State _applied = State::Normal;
  bool _hasApplied = false;
  bool _pressed = false;
  Vector3 _scaleBeforePress{1, 1, 1};
  bool _scaled = false;
};

}  // namespace Engine

ENGINE_JSON_ENUM_NAME(Engine::SelectableTransition)
