/*
 * Computes rectangles, positions and world transforms from the stored anchors, pivot, offsets,
 * scale and rotation. Derived values are worked out anew on each call by walking up the parents,
 * so a change anywhere above shows at once, at a cost that grows with depth. Setters of derived
 * values solve backwards for the stored ones using the parent's rectangle at that moment; a later
 * resize of the parent can change the result.
 */
#include "platform/scene/RectTransform.h"

#include <cmath>

#include "platform/scene/GameObject.h"

namespace Engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

// Applies this transform first and o second; the order matters. Scale 2 followed by a shift of 10
// takes 1 to 12.
RectTransform::Affine RectTransform::Affine::Then(const Affine& o) const {
  Affine r;
  r.a = o.a * a + o.c * b;
  r.b = o.b * a + o.d * b;
  r.c = o.a * c + o.c * d;
  r.d = o.b * c + o.d * d;
  r.tx = o.a * tx + o.c * ty + o.tx;
  r.ty = o.b * tx + o.d * ty + o.ty;
  return r;
}

bool RectTransform::Affine::Invert(Affine* out) const {
  double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
  // A near-zero determinant means the transform flattens the plane and can't be undone; out is
  // then left untouched.
  if (std::fabs(det) < 1e-12) return false;
  Affine r;
  r.a = static_cast<float>(d / det);
  r.b = static_cast<float>(-b / det);
  r.c = static_cast<float>(-c / det);
  r.d = static_cast<float>(a / det);
  // The shift is undone through the inverted scale and rotation: for scale 2 and tx 10, r.tx is
  // -5, so 12 goes back to 1.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  *out = r;
  return true;
}

RectTransform* RectTransform::parent() const {
  GameObject* p = _owner->parent();
  return p ? &p->rectTransform() : nullptr;
}

Rect RectTransform::ParentRect() const {
  RectTransform* p = parent();
  return p ? p->rect() : Rect{};
}

// Recurses to the root through the parent's rect. Under a parent 800 wide, anchors 0 to 1 and
// sizeDelta -20 give 780.
Vector2 RectTransform::size() const {
  Rect pr = ParentRect();
  return pr.size().Scale(_anchorMax - _anchorMin) + _sizeDelta;
}

Rect RectTransform::rect() const {
  Vector2 s = size();
  return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

// With a parent spanning -100 to 100, anchors 0.5 to 1 and pivot 0.5, the anchor is 0.75 and the
// reference point 50.
Vector2 RectTransform::AnchorReference() const {
  Rect pr = ParentRect();
  Vector2 anchor = _anchorMin + (_anchorMax - _anchorMin).Scale(_pivot);
  return pr.min() + pr.size().Scale(anchor);
}

void RectTransform::SetSize(Vector2 s) {
  Rect pr = ParentRect();
  _sizeDelta = s - pr.size().Scale(_anchorMax - _anchorMin);
}

Vector2 RectTransform::offsetMin() const { return _anchoredPosition - _sizeDelta.Scale(_pivot); }
Vector2 RectTransform::offsetMax() const { return _anchoredPosition + _sizeDelta.Scale(Vector2(1, 1) - _pivot); }

void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 delta = v - offsetMin();
  _sizeDelta -= delta;
  // Moves the pivot just enough to hold the upper-right corner still: at width 100, pivot 0.5 and
  // position 0, raising offsetMin from -50 to -30 gives width 80, position 10 and offsetMax still
  // 50.
  _anchoredPosition += delta.Scale(Vector2(1, 1) - _pivot);
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 delta = v - offsetMax();
  _sizeDelta += delta;
  _anchoredPosition += delta.Scale(_pivot);
}

Vector3 RectTransform::localPosition() const {
  Vector2 p = AnchorReference() + _anchoredPosition;
  return {p.x, p.y, _z};
}

void RectTransform::SetLocalPosition(Vector3 p) {
  _anchoredPosition = p.XY() - AnchorReference();
  _z = p.z;
}

RectTransform::Affine RectTransform::LocalToParent() const {
  float rad = _rotation * kDegToRad;
  float cs = std::cos(rad);
  float sn = std::sin(rad);
  Vector3 lp = localPosition();
  Affine m;
  // Scale applies before rotation: with scale 2 and 90 degrees, (1, 0) turns into (0, 2) before
  // the position is added.
  m.a = cs * _scale.x;
  m.b = sn * _scale.x;
  m.c = -sn * _scale.y;
  m.d = cs * _scale.y;
  m.tx = lp.x;
  m.ty = lp.y;
  return m;
}

RectTransform::Affine RectTransform::LocalToWorld() const {
  Affine m = LocalToParent();
  for (RectTransform* p = parent(); p; p = p->parent()) m = m.Then(p->LocalToParent());
  return m;
}

Vector3 RectTransform::position() const {
  Vector2 p = LocalToWorld().Apply({0, 0});
  float z = _z;
  // Depth is a plain sum up the chain; scale and rotation don't affect it.
  for (RectTransform* q = parent(); q; q = q->parent()) z += q->_z;
  return {p.x, p.y, z};
}

void RectTransform::SetPosition(Vector3 world) {
  RectTransform* p = parent();
  Vector2 local = world.XY();
  float z = world.z;
  if (p) {
    Affine inv;
    if (!p->LocalToWorld().Invert(&inv)) return;  // a zero-scale parent: no position maps here
    local = inv.Apply(world.XY());
    z -= p->position().z;
  }
  SetLocalPosition({local.x, local.y, z});
}

// Multiplies each axis separately and ignores rotation.
Vector2 RectTransform::lossyScale() const {
  Vector2 s(_scale.x, _scale.y);
  for (RectTransform* p = parent(); p; p = p->parent()) s = s.Scale(Vector2(p->_scale.x, p->_scale.y));
  return s;
}

Vector2 RectTransform::TransformPoint(Vector2 local) const { return LocalToWorld().Apply(local); }

Vector2 RectTransform::InverseTransformPoint(Vector2 world) const {
  Affine inv;
  if (!LocalToWorld().Invert(&inv)) return {};
  return inv.Apply(world);
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  Affine m = LocalToWorld();
  return {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}), m.Apply({r.x + r.width, r.y + r.height}),
          m.Apply({r.x + r.width, r.y})};
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
  Affine inv;
  // Testing in local space makes rotated rectangles work; one flattened by a zero scale contains
  // nothing.
  if (!LocalToWorld().Invert(&inv)) return false;
  return rect().Contains(inv.Apply(world));
}

// The owner is not copied, so the same values can give another size and position under a different
// parent.
void RectTransform::CopyValuesFrom(const RectTransform& o) {
  _anchorMin = o._anchorMin;
  _anchorMax = o._anchorMax;
  _pivot = o._pivot;
  _anchoredPosition = o._anchoredPosition;
  _sizeDelta = o._sizeDelta;
  _z = o._z;
  _scale = o._scale;
  _rotation = o._rotation;
}

}  // namespace Engine
