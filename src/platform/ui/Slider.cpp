/*
 * Maps a number between two limits to the anchors of a fill and a handle element, and maps pointer
 * positions and navigation moves back to that number. Pointer input passes through MoveTo and
 * SetNormalizedValue, moves go to SetValue, and both end in Set, which clamps, updates the visuals
 * and then notifies. Awake must find the elements by path before the visuals can follow the value.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"

namespace Engine {

void Slider::Awake() {
  if (!fillRect.empty()) {
    _fill = gameObject()->FindChild(fillRect);
    if (!_fill)
      Log::Warning(fmt::format("Slider {}: no fill element \"{}\"", gameObject()->Path(), fillRect));
  }
  if (!handleRect.empty()) {
    _handle = gameObject()->FindChild(handleRect);
    if (!_handle)
      Log::Warning(fmt::format("Slider {}: no handle element \"{}\"", gameObject()->Path(), handleRect));
  }
  // Brings a loaded value into range without calling onValueChanged.
  value = Clamp(value);
  UpdateVisuals();
}

void Slider::OnEnable() {
  // The base call registers the control in the list of enabled selectables.
  Selectable::OnEnable();
  UpdateVisuals();
}

float Slider::Clamp(float v) const {
  // The limits may be given in either order, but std::clamp needs the lower one first.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  // NaN would pass through std::clamp, so it becomes the lower limit, as does either infinity.
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

void Slider::Set(float v, bool notify) {
  const float next = Clamp(v);
  // Compared after clamping, so pushing against a limit does not notify. The visuals are still
  // refreshed, since the limits or the direction may have changed.
  if (next == value) {
    UpdateVisuals();
    return;
  }
  value = next;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value);
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero; the slider then shows as empty.
  if (maxValue == minValue) return 0;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
  const bool vertical =
      direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  const float t = normalizedValue();
  auto set = [axis](Vector2 v, float at) {
    (axis == 0 ? v.x : v.y) = at;
    return v;
  };
  // Only the anchors along the slide axis change. At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1
  // when reversed, and the handle's two anchors meet at 0.3 or 0.7.
  if (GameObject* fill = _fill.get()) {
    RectTransform& r = fill->rectTransform();
    r.SetAnchorMin(set(r.anchorMin(), reverse ? 1 - t : 0));
    r.SetAnchorMax(set(r.anchorMax(), reverse ? 1 : t));
  }
  if (GameObject* handle = _handle.get()) {
    RectTransform& r = handle->rectTransform();
    const float at = reverse ? 1 - t : t;
    r.SetAnchorMin(set(r.anchorMin(), at));
    r.SetAnchorMax(set(r.anchorMax(), at));
  }
}

void Slider::MoveTo(Vector2 screen) {
  // The slide area is the handle's parent when there is a handle, else the slider itself.
  GameObject* area = gameObject();
  if (GameObject* handle = _handle.get(); handle && handle->parent())
    area = handle->parent();
  else if (GameObject* fill = _fill.get(); fill && fill->parent())
    area = fill->parent();
  const RectTransform& rt = area->rectTransform();
  Vector2 local;
  if (!Canvas::ScreenToLocal(rt, screen, &local)) return;
  const Rect r = rt.rect();
  const bool vertical =
      direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const float length = vertical ? r.height : r.width;
  // An area without length gives no usable fraction, so the value stays.
  if (length <= 0) return;
  float t = vertical ? (local.y - r.y) / length : (local.x - r.x) / length;
  t = std::clamp(t, 0.0f, 1.0f);
  SetNormalizedValue(reverse ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& event) {
  Selectable::OnPointerDown(event);
  // The base method refuses the press itself but returns nothing, so the check is repeated here.
  if (!IsInteractable()) return;
  MoveTo(event.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& event) {
  if (!IsInteractable()) return;
  MoveTo(event.position);
}

// Only moves along the slider's axis are kept; others return false so the focus can travel on. A
// reversed direction flips the sign, so the handle follows the key pressed.
bool Slider::OnMove(MoveDirection d) {
  const bool horizontalSlider =
      direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  int sign = 0;
  if (horizontalSlider && (d == MoveDirection::Left || d == MoveDirection::Right))
    sign = d == MoveDirection::Right ? 1 : -1;
  if (!horizontalSlider && (d == MoveDirection::Up || d == MoveDirection::Down))
    sign = d == MoveDirection::Up ? 1 : -1;
  if (sign == 0) return false;
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) sign = -sign;
  // The move is still kept when the control cannot change, so the focus stays here.
  if (!IsInteractable()) return true;
  // Without whole numbers ten steps cross the range: limits of 0 and 5 give steps of 0.5.
  const float step = wholeNumbers ? 1.0f : (maxValue - minValue) / 10;
  SetValue(value + static_cast<float>(sign) * step);
  return true;
}

}  // namespace Engine
