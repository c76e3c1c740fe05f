// PinchableScrollRect: the stage's zoom view ("_pinchable" of 03_Ingame). A scroll view whose
// content is the fitted picture: one finger (or a left-button drag that starts on the picture)
// pans it, two fingers zoom it about their midpoint and pan it as the midpoint moves, and on a
// desktop the mouse wheel zooms it about the pointer. A press that moves past the event
// system's drag threshold becomes a pan, so it finds nothing and counts no miss.
//
// Every frame (Update): with exactly two touches the pinch runs (its first frame starts it:
// distance, zoom, midpoint; later frames zoom by the ratio of the distances since the previous
// frame, clamped to [_minZoom, _maxZoom]); a wheel turn multiplies the target zoom by
// (1 + wheel x _mouseWheelSensitivity), clamped. The content scale eases towards the target
// (lerp with t = _zoomLerpSpeed x frame time), about the child "pivot", a marker kept at the
// zoom centre so that the picture point under the fingers or the pointer stays there; `_onPinch`
// is called on every frame the scale moves. Panning is suspended from a pinch until every
// finger has lifted (blockPan). Once the stage has begun its clear the fingers and the wheel are
// ignored. ResetScroll() sets the target back to 1 (the easing runs over the next frames) and
// the wheel step back to the screen's own.
// Bounds: the base view's Clamped movement keeps the picture over the view frame (the whole
// screen, or the free area on shapes the picture was not drawn for: see FitToScreen.h).
#pragma once

#include <functional>

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"
#include "platform/ui/ScrollRect.h"

namespace WenloSoft {

class PinchableScrollRect : public Engine::ScrollRect {
 public:
  float _minZoom = 1;
  float _maxZoom = 1.5f;
  float _zoomLerpSpeed = 10;
  float _currentZoom = 1;
  bool _isPinching = false;
  float _startPinchDist = 0;
  float _startPinchZoom = 1;
  Engine::Vector2 _startPinchCenterPosition;
  Engine::Vector2 _startPinchScreenPosition;
  float _mouseWheelSensitivity = 1;
  bool blockPan = false;
  long long pivot_update_frame = 0;

  template <class V>
  void VisitFields(V& v) {
    v("_minZoom", _minZoom);
    v("_maxZoom", _maxZoom);
    v("_zoomLerpSpeed", _zoomLerpSpeed);
    v("_currentZoom", _currentZoom);
    v("_mouseWheelSensitivity", _mouseWheelSensitivity);
  }
  ENGINE_SERIALIZED_FIELDS(Engine::ScrollRect)

  void AddListener(std::function<void()> action) { _onPinch = std::move(action); }
  void ResetScroll();
  // One easing step of the content scale towards the target zoom, about the pivot marker.
  void SetContentLocalScale();
  // The distance of two screen points in the content's local space.
  float Distance(Engine::Vector2 a, Engine::Vector2 b) const;
  float contentScale() const;
  // The scale is easing back after ResetScroll and no finger or wheel has zoomed since.
  bool isEasingBack() const { return _easingBack; }
  Engine::GameObject* pivot() const { return _pivot.get(); }

  // Places the view frame (canvas units, origin at the canvas centre) and the content (its
  // size and centre), at zoom 1 (FitToScreen calls it on every fit).
  void SetFrame(Engine::Rect view, Engine::Vector2 contentSize, Engine::Vector2 contentCentre);

  void OnBeginDrag(Engine::PointerEventData& event) override;
  void OnDrag(Engine::PointerEventData& event) override;
  void OnEndDrag(Engine::PointerEventData& event) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void OnPinchStart();
  void OnPinchStep();
  // Puts the pivot marker under a screen point (without moving the content), or, with `pan`,
  // moves the content so that the point the marker held comes under it.
  void CentreOn(Engine::Vector2 screen, bool pan);
  void EndDrag();
  bool InputBlocked() const;

  std::function<void()> _onPinch;
  Engine::Ref<Engine::GameObject> _pivot;
  bool _centreHeld = false;  // the previous frame had a zoom centre (two fingers or right button)
  float _configuredWheelSensitivity = 1;  // as the screen set it
  bool _easingBack = false;
};

}  // namespace WenloSoft
