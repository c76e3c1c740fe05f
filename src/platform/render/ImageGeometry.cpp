/*
 * Turns a screen rectangle and a sprite's texture rectangle into triangles appended to a mesh. The
 * builders never clear the mesh, so several images can share one, and TransformVertices can then
 * move just the vertices added since a remembered count. Simple and filled images go through
 * UnitMapper, which works in a 0..1 square with y up; sliced images lay out their own grid of
 * pixel and texture coordinates. An empty rectangle or a fill of nothing appends nothing.
 */
#include "platform/render/ImageGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

SpriteFrame SpriteFrame::FromSheet(int textureWidth, int textureHeight, float x, float y, float w, float h,
                                   float left, float bottom, float right, float top) {
  SpriteFrame frame;
  // A size of zero or less divides by 1 instead. For a 256x128 texture, the rectangle (64, 32, 64,
  // 64) gives uv 0.25, 0.25, 0.5, 0.75.
  const float tw = textureWidth > 0 ? static_cast<float>(textureWidth) : 1.0f;
  const float th = textureHeight > 0 ? static_cast<float>(textureHeight) : 1.0f;
  frame.uv = {x / tw, y / th, (x + w) / tw, (y + h) / th};
  frame.width = w;
  frame.height = h;
  frame.borderLeft = left;
  frame.borderBottom = bottom;
  frame.borderRight = right;
  frame.borderTop = top;
  return frame;
}

ScreenTransform ScreenTransform::After(const ScreenTransform& f) const {
  // The first map's translation passes through this map's linear part before tx and ty are added,
  // so order matters: scaling by 2 after a move of 10 in x gives tx 20, the move after the scaling
  // gives 10.
  return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
          b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

ScreenTransform ScreenTransform::Rotation(Vector2 centre, float degrees) {
  const float radians = degrees * 3.14159265358979f / 180.0f;
  const float cs = std::cos(radians), sn = std::sin(radians);
  // With y down, (x, y) → (x cos − y sin, x sin + y cos) turns clockwise on screen.
  return {
      cs, sn, -sn, cs, centre.x - cs * centre.x + sn * centre.y, centre.y - sn * centre.x - cs * centre.y};
}

ScreenTransform ScreenTransform::Scaling(Vector2 centre, float sx, float sy) {
  // The translation cancels what the scaling does to the centre: with sx 0.95 and centre x 100, tx
  // is 5, and 100 maps to 95 + 5 = 100.
  return {sx, 0, 0, sy, centre.x - sx * centre.x, centre.y - sy * centre.y};
}

void TransformVertices(Mesh& mesh, size_t first, const ScreenTransform& transform) {
  for (size_t i = first; i < mesh.vertices.size(); ++i) {
    const Vector2 p = transform.Apply({mesh.vertices[i].x, mesh.vertices[i].y});
    mesh.vertices[i].x = p.x;
    mesh.vertices[i].y = p.y;
  }
}

void Mesh::AddQuad(const DrawVertex& tl, const DrawVertex& tr, const DrawVertex& br, const DrawVertex& bl) {
  // Taken before the insert, so the indices point at the new corners: a second quad gets 4, 5, 6
  // and 4, 6, 7.
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {tl, tr, br, bl});
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

namespace {

constexpr float kPi = 3.14159265358979f;

// Maps a point of the rectangle's normalised square (nx right, ny up, both 0..1) to a vertex.
struct UnitMapper {
  PixelRect rect;
  UvRect uv;
  uint32_t color;

  DrawVertex operator()(float nx, float ny) const {
    DrawVertex v;
    v.x = rect.x + nx * rect.width;
    // ny grows upwards while pixel rows and v grow downwards, so both are flipped: ny 1 lands on
    // rect.y and uv.v0.
    v.y = rect.y + (1 - ny) * rect.height;
    v.u = uv.u0 + nx * (uv.u1 - uv.u0);
    v.v = uv.v1 + ny * (uv.v0 - uv.v1);
    v.color = color;
    return v;
  }
  void Quad(Mesh& out, float nx0, float ny0, float nx1, float ny1) const {
    out.AddQuad((*this)(nx0, ny1), (*this)(nx1, ny1), (*this)(nx1, ny0), (*this)(nx0, ny0));
  }
};

// Where the ray from the centre at angle a (radians, counter-clockwise from +x, y up) leaves the
// unit square.
std::array<float, 2> SquareEdgePoint(float a) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  // Stretches the direction until its longer component is 0.5, the distance from centre to edge.
  // The larger of the two is at least about 0.7, so the divisor is never zero. Angle 0 gives (1,
  // 0.5); the clamp removes rounding just outside the square.
  const float t = 0.5f / std::max(std::abs(c), std::abs(s));
  return {std::clamp(0.5f + c * t, 0.0f, 1.0f), std::clamp(0.5f + s * t, 0.0f, 1.0f)};
}

float OriginAngle(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::Right:
      return 0;
    case FillOrigin::Top:
      return 0.5f * kPi;
    case FillOrigin::Left:
      return kPi;
    case FillOrigin::Bottom:
      break;
  }
  return 1.5f * kPi;
}

// Builds a fan around the centre: start point, the corners passed, end point. From Bottom,
// clockwise, with amount 0.25, the rim is (0.5, 0), (0, 0), (0, 0.5), which makes two triangles.
void BuildRadial(Mesh& out, const UnitMapper& map, const FillSettings& fill, float amount) {
  const float start = OriginAngle(fill.origin);
  const float sweep = amount * 2 * kPi;
  const float dir = fill.clockwise ? -1.0f : 1.0f;  // clockwise as seen on screen (y up here)

  // Corners strictly inside the swept angle, in sweep order, between the start and end points.
  struct Corner {
    float along;
    float nx, ny;
  };
  // Listed in the same order as cornerAngles; `along` is only known once the start and direction
  // are applied.
  std::array<Corner, 4> corners{{{0, 1, 1}, {0, 0, 1}, {0, 0, 0}, {0, 1, 0}}};
  const std::array<float, 4> cornerAngles{0.25f * kPi, 0.75f * kPi, 1.25f * kPi, 1.75f * kPi};
  std::vector<Corner> inside;
  for (size_t i = 0; i < 4; ++i) {
    // fmod keeps the sign of its first argument, so a negative result gets a full turn added to
    // become a distance along the sweep.
    float along = std::fmod(dir * (cornerAngles[i] - start), 2 * kPi);
    if (along < 0) along += 2 * kPi;
    // Both bounds are strict because a corner exactly at the start or end is already a rim point
    // and would add a triangle without area.
    if (along > 0 && along < sweep) inside.push_back({along, corners[i].nx, corners[i].ny});
  }
  std::sort(inside.begin(), inside.end(), [](const Corner& a, const Corner& b) { return a.along < b.along; });

  std::vector<std::array<float, 2>> rim;
  rim.push_back(SquareEdgePoint(start));
  for (const Corner& c : inside) rim.push_back({c.nx, c.ny});
  rim.push_back(SquareEdgePoint(start + dir * sweep));

  const auto centre = static_cast<uint32_t>(out.vertices.size());
  out.vertices.push_back(map(0.5f, 0.5f));
  for (const auto& p : rim) out.vertices.push_back(map(p[0], p[1]));
  // Each neighbouring pair of rim points makes one triangle with the centre. The winding follows
  // the fill direction, so a counter-clockwise fill winds opposite to AddQuad's quads.
  for (uint32_t i = 0; i + 1 < rim.size(); ++i) {
    out.indices.insert(out.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
  }
}

}  // namespace

void BuildSimpleImage(Mesh& out, const PixelRect& rect, const SpriteFrame& sprite, Color color,
                      bool preserveAspect) {
  if (rect.IsEmpty()) return;
  PixelRect r = rect;
  if (preserveAspect && sprite.width > 0 && sprite.height > 0) {
    // The smaller ratio makes both sides fit: a 100x50 sprite in a 200x200 rectangle scales by 2
    // to 200x100 and moves down by 50.
    const float scale = std::min(rect.width / sprite.width, rect.height / sprite.height);
    r.width = sprite.width * scale;
    r.height = sprite.height * scale;
    r.x = rect.x + (rect.width - r.width) * 0.5f;
    r.y = rect.y + (rect.height - r.height) * 0.5f;
  }
  UnitMapper{r, sprite.uv, PackColor(color)}.Quad(out, 0, 0, 1, 1);
}

void BuildSlicedImage(Mesh& out, const PixelRect& rect, const SpriteFrame& sprite, Color color,
                      bool fillCenter, float borderScale) {
  if (rect.IsEmpty()) return;
  // The sizes are divisors further down; the negated comparisons also catch NaN.
  if (!sprite.HasBorder() || !(sprite.width > 0) || !(sprite.height > 0)) {
    BuildSimpleImage(out, rect, sprite, color);
    return;
  }
  const float scale = borderScale > 0 ? borderScale : 1.0f;
  float left = sprite.borderLeft * scale;
  float right = sprite.borderRight * scale;
  float top = sprite.borderTop * scale;
  float bottom = sprite.borderBottom * scale;
  // Borders of 30 and 10 in a width of 20 are halved to 15 and 5, which leaves a middle column of
  // zero width.
  if (left + right > rect.width) {
    const float f = rect.width / (left + right);
    left *= f;
    right *= f;
  }
  if (top + bottom > rect.height) {
    const float f = rect.height / (top + bottom);
    top *= f;
    bottom *= f;
  }
  const UvRect& uv = sprite.uv;
  const float du = uv.u1 - uv.u0;
  const float dv = uv.v1 - uv.v0;
  const std::array<float, 4> xs{rect.x, rect.x + left, rect.Right() - right, rect.Right()};
  const std::array<float, 4> ys{rect.y, rect.y + top, rect.Bottom() - bottom, rect.Bottom()};
  // Uses the sprite's own border sizes, not the scaled or shrunk ones, so a shrunk border squeezes
  // its slice of the texture instead of cropping it.
  const std::array<float, 4> us{uv.u0, uv.u0 + du * sprite.borderLeft / sprite.width,
                                uv.u1 - du * sprite.borderRight / sprite.width, uv.u1};
  const std::array<float, 4> vs{uv.v0, uv.v0 + dv * sprite.borderTop / sprite.height,
                                uv.v1 - dv * sprite.borderBottom / sprite.height, uv.v1};
  const uint32_t packed = PackColor(color);
  auto vertex = [&](size_t ix, size_t iy) { return DrawVertex{xs[ix], ys[iy], us[ix], vs[iy], packed}; };
  for (size_t row = 0; row < 3; ++row) {
    for (size_t col = 0; col < 3; ++col) {
      if (!fillCenter && row == 1 && col == 1) continue;
      if (!(xs[col + 1] > xs[col]) || !(ys[row + 1] > ys[row])) continue;  // a zero border
      out.AddQuad(vertex(col, row), vertex(col + 1, row), vertex(col + 1, row + 1), vertex(col, row + 1));
    }
  }
}

void BuildFilledImage(Mesh& out, const PixelRect& rect, const SpriteFrame& sprite, Color color,
                      const FillSettings& fill) {
  if (rect.IsEmpty()) return;
  // clamp would pass NaN through, and the test for nothing to draw would not stop it either, so
  // NaN counts as 0 here.
  const float amount = std::isnan(fill.amount) ? 0.0f : std::clamp(fill.amount, 0.0f, 1.0f);
  if (amount <= 0) return;
  const UnitMapper map{rect, sprite.uv, PackColor(color)};
  switch (fill.method) {
    case FillMethod::Horizontal:
      // Position and texture coordinates are cut together, so the image is revealed, not squeezed:
      // amount 0.25 from the right covers nx 0.75 to 1.
      if (fill.origin == FillOrigin::Right)
        map.Quad(out, 1 - amount, 0, 1, 1);
      else
        map.Quad(out, 0, 0, amount, 1);
      return;
    case FillMethod::Vertical:
      if (fill.origin == FillOrigin::Top)
        map.Quad(out, 0, 1 - amount, 1, 1);
      else
        map.Quad(out, 0, 0, 1, amount);
      return;
    case FillMethod::Radial360:
      if (amount >= 1)
        map.Quad(out, 0, 0, 1, 1);
      else
        BuildRadial(out, map, fill, amount);
      return;
  }
}

}  // namespace Engine
