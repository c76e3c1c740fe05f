// Small value types of the engine layer: 2D/3D vectors, colours and rectangles. Used by the
// scene tree (RectTransform), input (pointer positions), UI and animation.
#pragma once

#include <cmath>

namespace Engine {

// Plain value type: operators return new vectors, and only += and -= change the object they are
// called on.
struct Vector2 {
  float x = 0;
  float y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // The divisor is not checked: with IEEE floats, s = 0 gives infinities, or NaN for a zero
  // component.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  // Exact comparison per component with no tolerance, so results that differ only by rounding are
  // unequal, and a NaN component makes a vector unequal even to itself.
  constexpr bool operator==(const Vector2&) const = default;
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  // Component-wise product (Unity's Vector2.Scale).
  constexpr Vector2 Scale(Vector2 o) const { return {x * o.x, y * o.y}; }
  float Length() const { return std::sqrt(x * x + y * y); }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
  // t is not clamped, so values outside 0..1 extrapolate: from x = 0 to x = 10, t = 1.5 gives 15.
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
};

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Explicit, so a Vector2 never turns into a Vector3 unnoticed; z becomes 0.
  constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector2 XY() const { return {x, y}; }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
};

// Colour with components 0..1.
struct Color {
  // The defaults make an untouched Color opaque white.
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  constexpr bool operator==(const Color&) const = default;
};

// Axis-aligned rectangle: (x, y) is the minimum corner (bottom-left in y-up UI space).
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  constexpr Vector2 min() const { return {x, y}; }
  // Derived from the size on each call, so changing x or y moves the whole rectangle. A negative
  // width or height puts this corner below min().
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vector2 size() const { return {width, height}; }
  // All four edges count as inside: {0, 0, 10, 10} contains (10, 10), and two rectangles sharing
  // an edge both contain its points. A zero-sized rectangle still contains its own corner, while a
  // negative width or height contains nothing.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace Engine
