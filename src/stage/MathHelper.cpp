/*
 * Stateless plane geometry for the stage: segment crossings, mask sizes and placement, and cover
 * tests. MaskSizeFor measures the way to each neighbour with LineRectIntersection, which in turn
 * tries lineLine on the four edges. The two cover functions work on their own and lean towards
 * reporting too little cover rather than too much.
 */
#include "stage/MathHelper.h"

#include <algorithm>
#include <cmath>

namespace WenloSoft::MathHelper {

using Engine::Vector2;

std::optional<Vector2> lineLine(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4) {
  const Vector2 d = p2 - p1;
  const Vector2 e = p4 - p3;
  const float den = d.x * e.y - d.y * e.x;
  // Zero means parallel segments or one without length. Overlapping segments on the same line
  // therefore count as not meeting.
  if (den == 0) return std::nullopt;
  // t and u are the crossing's fractions along the first and second segment. For (0,0)-(4,0) and
  // (2,-1)-(2,1), den is 8 and both are 0.5, giving (2,0). End points count as hits.
  const float t = ((p1.y - p3.y) * e.x - (p1.x - p3.x) * e.y) / den;
  const float u = (d.x * (p1.y - p3.y) - d.y * (p1.x - p3.x)) / den;
  if (t < 0 || t > 1 || u < 0 || u > 1) return std::nullopt;
  return p1 + d * t;
}

std::optional<Vector2> LineRectIntersection(Vector2 start, Vector2 end, Vector2 centre, Vector2 size) {
  const Vector2 half = size / 2;
  const Vector2 topLeft{centre.x - half.x, centre.y + half.y};
  const Vector2 topRight{centre.x + half.x, centre.y + half.y};
  const Vector2 bottomLeft{centre.x - half.x, centre.y - half.y};
  const Vector2 bottomRight{centre.x + half.x, centre.y - half.y};
  const Vector2 edges[4][2] = {
      {topLeft, topRight}, {bottomLeft, bottomRight}, {topLeft, bottomLeft}, {topRight, bottomRight}};
  std::optional<Vector2> nearest;
  float nearestDistance = 0;
  for (const auto& edge : edges) {
    const auto hit = lineLine(start, end, edge[0], edge[1]);
    if (!hit) continue;
    const float distance = Vector2::Distance(start, *hit);
    // A segment passing right through crosses two edges, and the one nearer to start wins. A
    // segment wholly inside the rectangle hits none.
    if (!nearest || distance < nearestDistance) {
      nearest = hit;
      nearestDistance = distance;
    }
  }
  return nearest;
}

}  // namespace WenloSoft::MathHelper

namespace WenloSoft {

float MaskSizeFor(Engine::Vector2 at, const std::vector<MaskNeighbour>& others, float randomFactor,
                  const MaskSizeSettings& settings) {
  float distance = settings.mask_size;
  float nearest = 7200;
  for (const auto& other : others) {
    const Engine::Vector2 size = other.touchSize + Engine::Vector2(2 * settings.heart_boundary, 2 * settings.heart_boundary);
    const auto hit = MathHelper::LineRectIntersection(at, other.position, other.position, size);
    // The segment ends at the neighbour's centre, so there is no hit when the point already lies
    // inside the grown rectangle. Such a neighbour does not limit the size.
    if (!hit) continue;
    const float s = Engine::Vector2::Distance(at, *hit);
    if (s > 1) {
      nearest = std::min(nearest, s);
      distance = nearest;
    }
  }
  // The result is a factor of mask_size, which must not be zero. With mask_size 100, a 40x40
  // neighbour at (200,0), boundary 10 and the point at (0,0), the edge is met at 170: random
  // factor 1 gives 1.7, unless the fill limit is lower.
  return std::min(distance * randomFactor / settings.mask_size, settings.fill_max_size / settings.mask_size);
}

TextureMatrix MaskTextureMatrix(Engine::Vector2 view, Engine::Vector2 picture, Engine::Vector2 cameraOffset) {
  TextureMatrix m;
  if (picture.x == 0 || picture.y == 0) return {{1, 1}, {0, 0}};  // a zero-size picture shows nothing sane
  m.scale = {view.x / picture.x, view.y / picture.y};
  // Centres the picture in the view. A view of 200 over a picture of 100 gives scale 2 and offset
  // -0.5, so view coordinates 0.25 to 0.75 map to 0 to 1.
  m.offset = {-(view.x / 2 - picture.x / 2 + cameraOffset.x) / picture.x,
              -(view.y / 2 - picture.y / 2 + cameraOffset.y) / picture.y};
  return m;
}

}  // namespace WenloSoft

namespace WenloSoft {

bool DiscsCoverRect(const Engine::Rect& rect, std::span<const CoverDisc> discs, int cells) {
  if (rect.width <= 0 || rect.height <= 0) return true;
  if (discs.empty()) return false;
  const float longer = std::max(rect.width, rect.height);
  // Cells are nearly square: 100x50 with cells 4 gives a step of 25 and a 4x2 grid.
  const float step = longer / static_cast<float>(std::max(cells, 1));
  const int nx = std::max(1, static_cast<int>(std::ceil(rect.width / step)));
  const int ny = std::max(1, static_cast<int>(std::ceil(rect.height / step)));
  const float cw = rect.width / static_cast<float>(nx);
  const float ch = rect.height / static_cast<float>(ny);
  const float halfDiagonal = 0.5f * std::sqrt(cw * cw + ch * ch);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const Engine::Vector2 centre{rect.x + (static_cast<float>(i) + 0.5f) * cw,
                                   rect.y + (static_cast<float>(j) + 0.5f) * ch};
      const bool inside = std::any_of(discs.begin(), discs.end(), [&](const CoverDisc& d) {
        // A disc holds a whole cell when the cell's centre lies within the radius less half the
        // diagonal. A cell covered only by two discs together fails, so false can also mean the
        // grid is too coarse.
        const float reach = d.radius - halfDiagonal;
        return reach > 0 && Engine::Vector2::Distance(centre, d.centre) <= reach;
      });
      if (!inside) return false;
    }
  return true;
}

float MaskCoverRadius(std::span<const uint8_t> rgba, int textureWidth, int textureHeight, int x0, int y0,
                      int x1, int y1, Engine::Vector2 element, float alphaThreshold) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  // x1 and y1 are exclusive, so they may equal the texture size.
  if (x0 < 0 || y0 < 0 || x1 > textureWidth || y1 > textureHeight || x1 <= x0 || y1 <= y0) return 0;
  if (rgba.size() < static_cast<size_t>(textureWidth) * static_cast<size_t>(textureHeight) * 4) return 0;
  if (element.x <= 0 || element.y <= 0) return 0;
  const int w = x1 - x0, h = y1 - y0;
  const float sx = element.x / static_cast<float>(w);  // element units per pixel
  const float sy = element.y / static_cast<float>(h);
  // Rounding up keeps the limit strict: 0.5 gives 127.5, so alpha 128 passes and 127 does not.
  const uint8_t threshold = static_cast<uint8_t>(std::clamp(std::ceil(alphaThreshold * 255), 0.0f, 255.0f));
  float nearest = std::min(element.x, element.y) / 2;  // nothing is drawn past the element's edge
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t at =
          (static_cast<size_t>(y0 + y) * static_cast<size_t>(textureWidth) + static_cast<size_t>(x0 + x)) * 4;
      if (rgba[at + 3] >= threshold) continue;
      // Distance from the element's centre to the pixel's centre: pixel 0 of 4 on an element 100
      // wide lies at -37.5.
      const float dx = ((static_cast<float>(x) + 0.5f) / static_cast<float>(w) - 0.5f) * element.x;
      const float dy = ((static_cast<float>(y) + 0.5f) / static_cast<float>(h) - 0.5f) * element.y;
      nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy));
    }
  // Sampling blends neighbouring pixels: a pixel's width inside the nearest uncovered one may
  // already be below the threshold.
  return std::max(0.0f, nearest - std::sqrt(sx * sx + sy * sy));
}

}  // namespace WenloSoft
