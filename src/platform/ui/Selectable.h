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
// Focus (keyboard and controller navigation, driven by the EventSystem): a selected control
// grows to selectedScale (and, with ColorTint, takes selectedColor) until it loses the focus or
// is pressed; the event system draws its focus frame over it unless showFocusFrame is off.
// navigable false keeps a control out of the focus order (the stage's pieces);
// selectFirst marks the control that takes the focus when nothing has it. OnMove may keep a
// move for the control itself (a slider's value); OnSubmit is the submit key on it.
#pragma once

#include <vector>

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
  Color selectedColor{1, 1, 1, 1};
  float selectedScale = 1.1f;
  bool navigable = true;
  bool selectFirst = false;
  bool showFocusFrame = true;

  template <class V>
  void VisitFields(V& v) {
    v("interactable", interactable);
    v("transition", transition);
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
    v("pressedScale", pressedScale);
    v("selectedColor", selectedColor);
    v("selectedScale", selectedScale);
    v("navigable", navigable);
    v("selectFirst", selectFirst);
    v("showFocusFrame", showFocusFrame);
  }
  ENGINE_SERIALIZED_FIELDS(Component)

  bool IsInteractable() const;
  void SetInteractable(bool value);
  bool isAnimationTransition() const { return transition == SelectableTransition::Animation; }
  bool isPressed() const { return _pressed; }
  Graphic* targetGraphic() const;

  void OnPointerDown(PointerEventData& event) override;
  void OnPointerUp(PointerEventData& event) override;

  // Every enabled selectable, in the order they were enabled.
  static std::vector<Selectable*> AllEnabled();
  bool isSelected() const { return _selected; }
  // The EventSystem's focus.
  void SetSelected(bool selected);
  // A navigation move while this control has the focus: true keeps it (no focus change).
  virtual bool OnMove(MoveDirection direction);
  // The submit key while this control has the focus.
  virtual void OnSubmit() {}

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Applies the transition for the current state.
  void ApplyState(bool instant);

 private:
  enum class State { Normal, Pressed, Disabled, Selected };
  State CurrentState() const;
  State _applied = State::Normal;
  bool _hasApplied = false;
  bool _pressed = false;
  bool _selected = false;
  Vector3 _scaleBeforePress{1, 1, 1};
  bool _scaled = false;
  float _scaledBy = 1;
};

}  // namespace Engine

ENGINE_JSON_ENUM_NAME(Engine::SelectableTransition)
