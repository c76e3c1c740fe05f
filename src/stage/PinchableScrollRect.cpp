/*
 * Zooms and pans the stage picture with input kept apart from scaling: touches and the wheel set
 * the target _currentZoom and the pivot marker, and SetContentLocalScale then moves the real scale
 * towards that target. Update runs them in this order, so a scale step uses the same frame's
 * centre. A pinch ends a drag in progress and holds blockPan until an unblocked frame sees no
 * touch. Popups and the clear stop the input but not the easing.
 */
#include "stage/PinchableScrollRect.h"

#include <algorithm>
#include <cmath>

#include "frame/popups/PopupSingleton.h"
#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "stage/IngameManager.h"

namespace WenloSoft {

using Engine::Vector2;

void PinchableScrollRect::Awake() {
  ScrollRect::Awake();
  // Kept before anything changes the step, because ResetScroll restores this value.
  _configuredWheelSensitivity = _mouseWheelSensitivity;
  if (Engine::RectTransform* c = contentRect()) _pivot = c->gameObject()->FindChild("pivot");
}

float PinchableScrollRect::contentScale() const {
  Engine::RectTransform* c = contentRect();
  return c ? c->localScale().x : 1;
}

bool PinchableScrollRect::InputBlocked() const {
  // Once the clear has begun the picture is only watched; while a popup (the pause, the
  // tutorial) shows over it, the wheel and the fingers belong to the popup.
  const IngameManager* manager = IngameManager::InstanceIfAny();
  if (manager && manager->isGameClearPopup()) return true;
  PopupSingleton* popups = PopupSingleton::InstanceIfAny();
  return popups && popups->IsCurrentPopupShowing();
}

float PinchableScrollRect::Distance(Vector2 a, Vector2 b) const {
  Engine::RectTransform* c = contentRect();
  if (!c) return Vector2::Distance(a, b);
  Vector2 la, lb;
  // A failed conversion gives 0, and OnPinchStep does not divide by a zero start distance.
  if (!Engine::Canvas::ScreenToLocal(*c, a, &la) || !Engine::Canvas::ScreenToLocal(*c, b, &lb)) return 0;
  return Vector2::Distance(la, lb);
}

void PinchableScrollRect::Update() {
  Engine::Input& input = Engine::App().GetInput();
  if (!InputBlocked()) {
    const int touches = input.touchCount();
    if (touches == 2) {
      const Vector2 mid = (input.GetTouch(0)->position + input.GetTouch(1)->position) / 2;
      // On the first frame _centreHeld is still false, so only the marker is placed; panning then
      // would pull the picture from an old marker position to the fingers.
      CentreOn(mid, _centreHeld);
      _centreHeld = true;
      _easingBack = false;
      if (!_isPinching) {
        _isPinching = true;
        OnPinchStart();
      }
      // Also runs on the starting frame, where the distance has just been stored, so the ratio is
      // 1 and the zoom stays.
      OnPinchStep();
    } else {
      _isPinching = false;
      // Lifting one finger of a pinch does not clear this, so the finger left down cannot start a
      // pan.
      if (touches == 0) blockPan = false;
      // Desktop: the pointer is the zoom centre while the right button is held (dragging with it
      // pans) and on every frame the wheel turns.
      const bool right = input.GetMouseButton(Engine::PointerButton::Right);
      const float wheel = input.mouseWheel();
      if (touches == 0 && (right || wheel != 0)) {
        // A wheel turn without the right button passes false: it moves the zoom centre to the
        // pointer but must not drag the picture there.
        CentreOn(input.mousePosition(), right && _centreHeld);
        _centreHeld = right;
        if (wheel != 0) _easingBack = false;
        if (wheel != 0)
          _currentZoom = std::clamp(_currentZoom * (1 + wheel * _mouseWheelSensitivity), _minZoom, _maxZoom);
      } else {
        _centreHeld = false;
      }
    }
  }
  // Outside the input check, so a zoom under way still settles behind a popup. The easing only
  // approaches its target, and the 0.001 tolerance is what ends it.
  if (std::fabs(contentScale() - _currentZoom) > 0.001f) {
    SetContentLocalScale();
    if (_onPinch) _onPinch();
  } else {
    _easingBack = false;
  }
}

void PinchableScrollRect::OnPinchStart() {
  Engine::Input& input = Engine::App().GetInput();
  const Vector2 a = input.GetTouch(0)->position, b = input.GetTouch(1)->position;
  // The local distance shrinks as the content grows; multiplying by the scale cancels that, so
  // easing between two frames is not mistaken for finger movement.
  _startPinchDist = Distance(a, b) * contentScale();
  _startPinchZoom = _currentZoom;
  _startPinchScreenPosition = (a + b) / 2;
  blockPan = true;
  // Must follow the scroll view's own drag state, not blockPan: a one-finger pan may be running
  // when the second finger lands.
  EndDrag();
  pivot_update_frame = Engine::App().GetTime().frameCount();
}

void PinchableScrollRect::OnPinchStep() {
  Engine::Input& input = Engine::App().GetInput();
  const Vector2 a = input.GetTouch(0)->position, b = input.GetTouch(1)->position;
  const float d = Distance(a, b) * contentScale();
  // With fingers going from 200 to 220 apart at zoom 1 the target becomes 1.1; the next frame then
  // compares with 220 and 1.1.
  if (_startPinchDist > 0)
    _currentZoom = std::clamp(_startPinchZoom * d / _startPinchDist, _minZoom, _maxZoom);
  // Each frame's zoom is relative to the previous frame's.
  _startPinchDist = d;
  _startPinchScreenPosition = (a + b) / 2;
  _startPinchZoom = _currentZoom;
  if (_onPinch) _onPinch();
  EndDrag();
  pivot_update_frame = Engine::App().GetTime().frameCount();
}

void PinchableScrollRect::CentreOn(Vector2 screen, bool pan) {
  Engine::RectTransform* c = contentRect();
  if (!c) return;
  Vector2 local;
  if (!Engine::Canvas::ScreenToLocal(*c, screen, &local)) return;
  _startPinchScreenPosition = screen;
  _startPinchCenterPosition = local;
  if (pan) {
    // The picture point the marker held comes under the centre: the fingers' midpoint (or the
    // held pointer) carries the picture with it.
    const Vector2 p = _pivot ? _pivot->rectTransform().localPosition().XY() : local;
    // The gap is in content units but the position is in the parent's, hence the scale: a gap of
    // 20 at scale 1.5 shifts the content by 30. Without a marker the gap is 0.
    const float s = contentScale();
    Engine::Vector3 position = c->localPosition();
    position.x -= (p.x - local.x) * s;
    position.y -= (p.y - local.y) * s;
    c->SetLocalPosition(position);
  }
  if (_pivot) _pivot->rectTransform().SetLocalPosition({local.x, local.y, 0});
}

void PinchableScrollRect::SetContentLocalScale() {
  Engine::RectTransform* c = contentRect();
  if (!c) return;
  // Unscaled time keeps the zoom moving when game time is slowed or stopped. The clamp makes a
  // long frame land on the target instead of passing it. From 1 towards 1.5 at speed 10, a 0.02 s
  // frame gives t = 0.2 and scale 1.1.
  const float t = std::clamp(_zoomLerpSpeed * static_cast<float>(Engine::App().GetTime().unscaledDeltaTime()),
                             0.0f, 1.0f);
  const float before = contentScale();
  const float scale = before + (_currentZoom - before) * t;
  // The marker's point stays where it is on screen while the content scales about its own pivot.
  const Vector2 centre = _pivot ? _pivot->rectTransform().localPosition().XY() : Vector2{};
  // Has to be measured before the new scale is set; the difference from the second measurement is
  // the drift to undo.
  const Vector2 screenBefore = Engine::Canvas::LocalToScreen(*c, centre);
  c->SetLocalScale({scale, scale, scale});
  const Vector2 screenAfter = Engine::Canvas::LocalToScreen(*c, centre);
  // Both points are converted to the parent's space because localPosition is expressed there. If
  // either conversion fails, the scale stays applied without the correction.
  if (Engine::RectTransform* parent = c->parent()) {
    Vector2 from, to;
    if (Engine::Canvas::ScreenToLocal(*parent, screenAfter, &from) &&
        Engine::Canvas::ScreenToLocal(*parent, screenBefore, &to)) {
      Engine::Vector3 position = c->localPosition();
      position.x += to.x - from.x;
      position.y += to.y - from.y;
      c->SetLocalPosition(position);
    }
  }
}

void PinchableScrollRect::ResetScroll() {
  _currentZoom = 1;
  _easingBack = true;
  // Back to the screen's own wheel step (a fixed 1 would make the next notch jump to the limit).
  _mouseWheelSensitivity = _configuredWheelSensitivity;
  // Takes the first easing step at once, without calling _onPinch; Update does the rest.
  SetContentLocalScale();
}

void PinchableScrollRect::SetFrame(Engine::Rect view, Vector2 contentSize, Vector2 contentCentre) {
  // A viewport that is this view's own element is left alone. Otherwise it is stretched and inset
  // from the outer edges: an outer range of -960 to 960 and a view of -800 to 800 give offsets 160
  // and -160.
  if (Engine::RectTransform* v = viewportRect(); v && v != &rectTransform()) {
    const Engine::Rect outer = rectTransform().rect();
    v->SetAnchorMin({0, 0});
    v->SetAnchorMax({1, 1});
    v->SetOffsetMin({view.x - outer.x, view.y - outer.y});
    v->SetOffsetMax({view.max().x - outer.max().x, view.max().y - outer.max().y});
  }
  if (Engine::RectTransform* c = contentRect()) {
    c->SetAnchorMin({0.5f, 0.5f});
    c->SetAnchorMax({0.5f, 0.5f});
    c->SetSizeDelta(contentSize);
    c->SetLocalScale({1, 1, 1});
    c->SetAnchoredPosition(contentCentre);
  }
  // Target and scale are set to 1 together, so no easing follows a fit, and stopping the movement
  // keeps old scroll speed from shifting the new placement.
  _currentZoom = 1;
  StopMovement();
}

void PinchableScrollRect::EndDrag() {
  if (!isDragging()) return;
  Engine::PointerEventData none;
  // Calls the base directly because this class's OnEndDrag returns early while a pinch or blockPan
  // is active, which would leave the drag open.
  ScrollRect::OnEndDrag(none);
  StopMovement();
}

void PinchableScrollRect::OnBeginDrag(Engine::PointerEventData& event) {
  if (_isPinching || blockPan) return;
  ScrollRect::OnBeginDrag(event);
}
void PinchableScrollRect::OnDrag(Engine::PointerEventData& event) {
  if (_isPinching || blockPan) return;
  ScrollRect::OnDrag(event);
}
void PinchableScrollRect::OnEndDrag(Engine::PointerEventData& event) {
  if (_isPinching || blockPan) return;
  ScrollRect::OnEndDrag(event);
}

}  // namespace WenloSoft
