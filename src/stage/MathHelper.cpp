#include "stage/MathHelper.h"

#include <algorithm>

namespace WenloSoft::MathHelper {

using Engine::Vector2;

std::optional<Vector2> lineLine(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4) {
  const Vector2 d = p2 - p1;
  const Vector2 e = p4 - p3;
  const float den = d.x * e.y - d.y * e.x;
  if (den == 0) return std::nullopt;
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
    if (!hit) continue;
    const float s = Engine::Vector2::Distance(at, *hit);
    if (s > 1) {
      nearest = std::min(nearest, s);
      distance = nearest;
    }
  }
  return std::min(distance * randomFactor / settings.mask_size, settings.fill_max_size / settings.mask_size);
}

TextureMatrix MaskTextureMatrix(Engine::Vector2 view, Engine::Vector2 picture, Engine::Vector2 cameraOffset) {
  TextureMatrix m;
  if (picture.x == 0 || picture.y == 0) return {{1, 1}, {0, 0}};  // a zero-size picture shows nothing sane
  m.scale = {view.x / picture.x, view.y / picture.y};
  m.offset = {-(view.x / 2 - picture.x / 2 + cameraOffset.x) / picture.x,
              -(view.y / 2 - picture.y / 2 + cameraOffset.y) / picture.y};
  return m;
}

}  // namespace WenloSoft
