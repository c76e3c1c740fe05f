// Slider: a value between minValue and maxValue (whole numbers optionally) shown by a fill
// rectangle and a handle, both children named by relative path ("Fill Area/Fill",
// "Handle Slide Area/Handle"). Pressing on the slider moves the value to the pointer; dragging
// follows the pointer along the slider's direction. onValueChanged is called with the new value
// whenever it changes (not by SetValueWithoutNotify). Used by the audio settings.
// The fill and handle follow the value through their anchors: the fill spans anchors
// [0, t] along the axis, the handle sits at anchor t, where t is the normalized value.
#pragma once

#include <string>

#include "platform/scene/Ref.h"
#include "platform/ui/EnumJson.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace Engine {

class GameObject;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
ENGINE_JSON_ENUM(SliderDirection, {{SliderDirection::LeftToRight, "LeftToRight"},
                                   {SliderDirection::RightToLeft, "RightToLeft"},
                                   {SliderDirection::BottomToTop, "BottomToTop"},
                                   {SliderDirection::TopToBottom, "TopToBottom"}})

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  std::string fillRect;    // relative path of the fill element ("" = none)
  std::string handleRect;  // relative path of the handle element ("" = none)
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  UiEvent<float> onValueChanged;

  template <class V>
  void VisitFields(V& v) {
    v("fillRect", fillRect);
    v("handleRect", handleRect);
    v("direction", direction);
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("wholeNumbers", wholeNumbers);
    v("value", value);
  }
  ENGINE_SERIALIZED_FIELDS(Selectable)

  float GetValue() const { return value; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(PointerEventData& event) override;
  void OnInitializePotentialDrag(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;
  // Focused, the moves along the slider change its value by a tenth of its range (one with
  // wholeNumbers); the others move the focus.
  bool OnMove(MoveDirection direction) override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void UpdateVisuals();
  void MoveTo(Vector2 screen);
  Ref<GameObject> _fill;
  Ref<GameObject> _handle;
};

}  // namespace Engine

ENGINE_JSON_ENUM_NAME(Engine::SliderDirection)
