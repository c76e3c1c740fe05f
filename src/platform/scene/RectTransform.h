// The position, size, scale and rotation of a GameObject in UI space. Every GameObject has one
// (GameObject::rectTransform()). Used by the UI widgets, layout, the event system's raycast,
// the stage's fitting and zoom, tweens.
//
// Conventions:
// - UI space is y-up. Pivot and anchors are fractions of a rectangle: (0,0) bottom-left,
//   (1,1) top-right.
// - The local space of an object has its origin at the object's pivot. rect() is the object's
//   rectangle in its local space: x = -pivot.x * width, y = -pivot.y * height.
// - size = parent size * (anchorMax - anchorMin) + sizeDelta.
// - localPosition is the pivot's position in the parent's local space (relative to the parent's
//   pivot). anchoredPosition is the pivot's offset from the anchor reference point
//   parentRect.min + parentRect.size * (anchorMin + (anchorMax - anchorMin) * pivot). So a child
//   at localPosition (x, -y) under a parent whose pivot is its top-left corner (0, 1) sits x to
//   the right of and y below that corner.
// - The object's own scale and rotation (z, degrees, counter-clockwise) apply about its pivot:
//   parentPoint = localPosition + R(rotation) * (scale * localPoint).
// - A root object (no parent) has a zero-size parent rectangle at the origin: its localPosition
//   is its anchoredPosition and its local space is world space. The root Canvas sits at the
//   world origin, so world space is canvas space (canvas units, origin at the canvas centre).
//   Screen conversions live in Canvas (Canvas.h).
// Stored like the usual engines: anchors, pivot, anchoredPosition, sizeDelta, z, scale,
// rotation; localPosition and rect are derived from them and the parent's rectangle.
#pragma once

#include <array>

#include "platform/core/Math.h"

namespace Engine {

class GameObject;

class RectTransform {
 public:
  explicit RectTransform(GameObject& owner) : _owner(&owner) {}

  GameObject* gameObject() const { return _owner; }
  RectTransform* parent() const;

  Vector2 anchorMin() const { return _anchorMin; }
  Vector2 anchorMax() const { return _anchorMax; }
  Vector2 pivot() const { return _pivot; }
  Vector2 anchoredPosition() const { return _anchoredPosition; }
  Vector2 sizeDelta() const { return _sizeDelta; }
  void SetAnchorMin(Vector2 v) { _anchorMin = v; }
  void SetAnchorMax(Vector2 v) { _anchorMax = v; }
  // Changing the pivot keeps anchoredPosition (the rectangle moves around the new pivot).
  void SetPivot(Vector2 v) { _pivot = v; }
  void SetAnchoredPosition(Vector2 v) { _anchoredPosition = v; }
  void SetSizeDelta(Vector2 v) { _sizeDelta = v; }
  // Sets sizeDelta so that size() becomes `size`, keeping anchors.
  void SetSize(Vector2 size);
  // Offsets of the lower-left and upper-right corners from their anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  Vector2 size() const;
  Rect rect() const;

  Vector3 localPosition() const;
  void SetLocalPosition(Vector3 p);
  float z() const { return _z; }
  void SetZ(float z) { _z = z; }
  Vector3 localScale() const { return _scale; }
  void SetLocalScale(Vector3 s) { _scale = s; }
  float localRotation() const { return _rotation; }
  void SetLocalRotation(float zDegrees) { _rotation = zDegrees; }

  // World space (the root canvas's space).
  Vector3 position() const;
  void SetPosition(Vector3 world);
  // Product of the scales up to the root (x and y).
  Vector2 lossyScale() const;
  // Local point (relative to the pivot) to world, and back. Inverse of a zero scale answers the
  // origin.
  Vector2 TransformPoint(Vector2 local) const;
  Vector2 InverseTransformPoint(Vector2 world) const;
  // Corners of rect() in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector2, 4> GetWorldCorners() const;
  // The point is inside rect() (world point).
  bool ContainsWorldPoint(Vector2 world) const;

  // Copies the stored values (Instantiate, prefabs).
  void CopyValuesFrom(const RectTransform& other);

 private:
  // 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine Then(const Affine& outer) const;  // outer * this
    bool Invert(Affine* out) const;
  };
  Affine LocalToParent() const;
  Affine LocalToWorld() const;
  Rect ParentRect() const;
  Vector2 AnchorReference() const;

  GameObject* _owner;
  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _anchoredPosition{0, 0};
  Vector2 _sizeDelta{100, 100};
  float _z = 0;
  Vector3 _scale{1, 1, 1};
  float _rotation = 0;
};

}  // namespace Engine
