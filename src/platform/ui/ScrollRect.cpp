/*
 * Moves a content element inside a viewport by drag, by code and by its own momentum. Drag events
 * set the position from where the drag began, and LateUpdate then measures the velocity while
 * dragging or applies spring and inertia once the drag has ended. CalculateOffset supplies the
 * correction back to the bounds, and SetContentAnchoredPosition applies the move and notifies
 * listeners. Bounds are measured in the viewport's local space but added to the content's anchored
 * position, so both spaces need the same scale and orientation.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include "platform/core/Application.h"

#include "platform/core/Log.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"

namespace Engine {

namespace {
float& At(Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

// How far a drag past the edge moves the content: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  // The result keeps the sign of the input and approaches viewSize without reaching it: 100 units
  // on a 100-unit view give (1 - 1 / 1.55) * 100, about 35.5. A view without size would divide by
  // zero, so the input is returned as it is.
  if (viewSize <= 0) return overStretching;
  const float sign = overStretching < 0 ? -1.0f : 1.0f;
  return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * sign;
}

// Critically damped spring toward target (the usual game-engine SmoothDamp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  // True when the step went past the target from the side it started on. The output is then pinned
  // to the target, which also makes the velocity zero, so the spring does not swing back and
  // forth.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = dt > 0 ? (output - target) / dt : 0;
  }
  return output;
}
}  // namespace

void ScrollRect::Awake() {
  if (!content.empty()) {
    _content = gameObject()->FindChild(content);
    if (!_content)
      Log::Warning(fmt::format("ScrollRect {}: no content element \"{}\"", gameObject()->Path(), content));
  }
  if (!viewport.empty()) {
    _viewport = gameObject()->FindChild(viewport);
    if (!_viewport)
      Log::Warning(fmt::format("ScrollRect {}: no viewport element \"{}\"", gameObject()->Path(), viewport));
  }
}

void ScrollRect::SetContent(GameObject* element) {
  _content = element;
  // Without this the distance between the old and new elements would count as drag speed in the
  // next LateUpdate.
  if (element) _lastFramePosition = element->rectTransform().anchoredPosition();
}
void ScrollRect::SetViewport(GameObject* element) {
  _viewport = element;
}

RectTransform* ScrollRect::contentRect() const {
  GameObject* c = _content.get();
  return c ? &c->rectTransform() : nullptr;
}

RectTransform* ScrollRect::viewportRect() const {
  if (GameObject* v = _viewport.get()) return &v->rectTransform();
  return gameObject() ? &rectTransform() : nullptr;
}

Rect ScrollRect::ViewBounds() const {
  RectTransform* view = viewportRect();
  return view ? view->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
  RectTransform* c = contentRect();
  RectTransform* view = viewportRect();
  if (!c || !view) return {};
  // All four corners are converted and enclosed, so a rotated or scaled content still gets an
  // upright box in viewport space.
  const auto corners = c->GetWorldCorners();
  Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 hi{-lo.x, -lo.y};
  for (const Vector2& w : corners) {
    const Vector2 p = view->InverseTransformPoint(w);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // A content smaller than the view is treated as view-sized, placed by its pivot, so it rests
  // at the edge its pivot names.
  const Rect view_ = view->rect();
  const Vector2 pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    const float size = At(hi, axis) - At(lo, axis);
    const float viewSize = axis == 0 ? view_.width : view_.height;
    // For a content 60 wide in a view 100 wide the excess is 40: pivot 0 adds all of it to the
    // high side, pivot 1 takes it all from the low side, and 0.5 puts 20 on each.
    if (size < viewSize) {
      const float excess = viewSize - size;
      At(lo, axis) -= excess * At(pivot, axis);
      At(hi, axis) += excess * (1 - At(pivot, axis));
    }
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The sign is that of the correcting move. With a view of 0..100, a content at 20..220 leaves a
// gap at the low side and gives -20; one at -150..50 falls short at the high side and gives +50.
// ContentBounds is at least as large as the view, so both gaps cannot be open at once. Axes that
// do not scroll give 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted || !contentRect()) return offset;
  const Rect b = ContentBounds();
  const Rect v = ViewBounds();
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    const float mn = At(b.min(), axis) + At(delta, axis);
    const float mx = At(b.max(), axis) + At(delta, axis);
    const float minOffset = At(v.min(), axis) - mn;
    const float maxOffset = At(v.max(), axis) - mx;
    if (minOffset < -0.001f)
      At(offset, axis) = minOffset;
    else if (maxOffset > 0.001f)
      At(offset, axis) = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = contentRect();
  if (!c) return;
  const Vector2 old = c->anchoredPosition();
  if (!horizontal) position.x = old.x;
  if (!vertical) position.y = old.y;
  // Listeners hear only of real moves; the locked axes were put back first, so a push along them
  // alone ends here.
  if (position == old) return;
  c->SetAnchoredPosition(position);
  onValueChanged.Invoke(normalizedPosition());
}

// The share of the hidden length that lies before the view's low edge: a content of 300 in a view
// of 100 hides 200, and with its low edge 50 before the view's the result is 0.25. The value is
// not clamped, so a content pulled past its bounds gives less than 0 or more than 1. When nothing
// is hidden the answer is 0 or 1, which avoids the division.
Vector2 ScrollRect::normalizedPosition() const {
  Vector2 out;
  if (!contentRect()) return out;
  const Rect b = ContentBounds();
  const Rect v = ViewBounds();
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = At(b.size(), axis) - At(v.size(), axis);
    const float ahead = At(v.min(), axis) - At(b.min(), axis);
    if (hidden <= 0.0001f)
      At(out, axis) = ahead > 0.0001f ? 1.0f : 0.0f;
    else
      At(out, axis) = ahead / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
  RectTransform* c = contentRect();
  if (!c) return;
  const Rect b = ContentBounds();
  const Rect v = ViewBounds();
  const float hidden = At(b.size(), axis) - At(v.size(), axis);
  // The inverse of normalizedPosition: with 200 hidden and the view starting at 0, a value of 0.25
  // puts the content's low edge at -50.
  const float wantedMin = At(v.min(), axis) - value * hidden;
  const float move = wantedMin - At(b.min(), axis);
  if (std::fabs(move) < 0.0001f) return;
  Vector2 pos = c->anchoredPosition();
  At(pos, axis) += move;
  // Set directly: the axis flags limit dragging, not positioning from code.
  c->SetAnchoredPosition(pos);
  onValueChanged.Invoke(normalizedPosition());
}

// The axes are set one after the other, so a change on both calls onValueChanged twice, the first
// time with only x moved.
void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetNormalizedAxis(0, p.x);
  SetNormalizedAxis(1, p.y);
  StopMovement();
}
void ScrollRect::SetHorizontalNormalizedPosition(float x) {
  SetNormalizedAxis(0, x);
  StopMovement();
}
void ScrollRect::SetVerticalNormalizedPosition(float y) {
  SetNormalizedAxis(1, y);
  StopMovement();
}

// Stops a content that is still gliding before the drag itself starts.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
  _velocity = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
  RectTransform* view = viewportRect();
  RectTransform* c = contentRect();
  if (!view || !c || !isActiveAndEnabled()) return;
  // If the pointer cannot be mapped into the viewport the drag never starts, and OnDrag ignores
  // the events that follow.
  if (!Canvas::ScreenToLocal(*view, event.position, &_pointerStartLocal)) return;
  _contentStartPosition = c->anchoredPosition();
  _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& event) {
  if (!_dragging) return;
  RectTransform* view = viewportRect();
  RectTransform* c = contentRect();
  if (!view || !c) return;
  Vector2 local;
  if (!Canvas::ScreenToLocal(*view, event.position, &local)) return;
  // Computed from the start of the drag rather than from the last event, so corrections made on
  // earlier events do not add up.
  Vector2 position = _contentStartPosition + (local - _pointerStartLocal);
  const Vector2 offset = CalculateOffset(position - c->anchoredPosition());
  const Rect v = ViewBounds();
  if (movementType == MovementType::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, v.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, v.height);
  } else if (movementType == MovementType::Clamped) {
    position += offset;
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  _dragging = false;
}

void ScrollRect::OnDisable() {
  _dragging = false;
  _velocity = {0, 0};
}

void ScrollRect::ScrollBy(Vector2 delta) {
  RectTransform* c = contentRect();
  if (!c || _dragging) return;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  Vector2 position = c->anchoredPosition() + delta;
  // The correction applies to every bounded movement type, so Elastic does not overshoot here
  // either.
  position += CalculateOffset(delta);
  SetContentAnchoredPosition(position);
  _velocity = {0, 0};
  // Keeps this jump out of the velocity measured if a drag begins before the next LateUpdate.
  _lastFramePosition = c->anchoredPosition();
}

void ScrollRect::LateUpdate() {
  RectTransform* c = contentRect();
  if (!c) return;
  const float dt = static_cast<float>(App().GetTime().unscaledDeltaTime());
  // Guards the division by dt in the velocity measurement below.
  if (dt <= 0) return;
  const Vector2 before = c->anchoredPosition();
  const Vector2 offset = CalculateOffset({0, 0});
  if (!_dragging && (offset.x != 0 || offset.y != 0 || _velocity.x != 0 || _velocity.y != 0)) {
    Vector2 position = before;
    for (int axis = 0; axis < 2; ++axis) {
      // An elastic axis outside its bounds belongs to the spring alone; inertia takes over again
      // only once the offset is gone. The spring starts from the current velocity, so a release
      // flows into the return without a jerk.
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        float speed = At(_velocity, axis);
        At(position, axis) =
            SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(_velocity, axis) = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowing independent of the frame rate: at 0.135, a
        // speed of 1000 falls to about 367 after half a second and 135 after a full one.
        At(_velocity, axis) *= std::pow(decelerationRate, dt);
        if (std::fabs(At(_velocity, axis)) < 1) At(_velocity, axis) = 0;
        At(position, axis) += At(_velocity, axis) * dt;
      } else {
        At(_velocity, axis) = 0;
      }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - before);
    SetContentAnchoredPosition(position);
  }
  if (_dragging && inertia) {
    const Vector2 now = c->anchoredPosition();
    const Vector2 newVelocity = (now - _lastFramePosition) / dt;
    // Blends toward the measured speed so that one uneven frame does not decide the release
    // velocity. At dt = 0.02 the weight is 0.2, so a rise from 0 to 500 gives 100; from 0.1
    // seconds on the new value replaces the old.
    _velocity = Vector2::Lerp(_velocity, newVelocity, std::min(1.0f, dt * 10));
  }
  // Recorded outside drags too, so the first frame of a drag measures only its own movement.
  _lastFramePosition = c->anchoredPosition();
}

}  // namespace Engine
