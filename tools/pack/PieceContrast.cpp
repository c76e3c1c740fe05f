/*
 * Measures how far a piece stands out by sampling it as drawn over the plain picture. Scene maps
 * picture coordinates to both views, and the passes run in turn: outline pairs, ground pairs in
 * the ring, the ring's mean and spread, then the piece's body against that mean. The return
 * between the ground pairs and the averages keeps the later divisions from having a zero count.
 */
#include "pack/PieceContrast.h"

#include <algorithm>
#include <cmath>

namespace Pack {

namespace {
struct Rgb {
  double r = 0, g = 0, b = 0;
};

constexpr int kDirections[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// Does no bounds check: x and y must already lie inside the view, so callers test InPicture or
// InRect first. Widening to size_t before multiplying keeps large offsets from wrapping at 32
// bits.
const uint8_t* At(const RgbaView& v, int64_t x, int64_t y) {
  return v.pixels.data() + ((size_t(v.top) + size_t(y)) * v.stride + v.left + size_t(x)) * 4;
}

Rgb ColourOf(const uint8_t* p) { return {double(p[0]), double(p[1]), double(p[2])}; }

// A difference of 30 in all three channels gives sqrt(2700 / 3) = 30; in one channel alone it
// gives sqrt(900 / 3), about 17.3.
double Distance(const Rgb& p, const Rgb& q) {
  const double dr = p.r - q.r, dg = p.g - q.g, db = p.b - q.b;
  return std::sqrt((dr * dr + dg * dg + db * db) / 3.0);
}

// The piece over the plain picture, in picture coordinates.
class Scene {
 public:
  // Keeps references, so both views must outlive the scene. The position may be negative, for a
  // piece that hangs over the picture's edge.
  Scene(const RgbaView& plain, const RgbaView& piece, int x, int y) : _plain(plain), _piece(piece), _x(x), _y(y) {}

  bool InPicture(int64_t px, int64_t py) const { return px >= 0 && py >= 0 && px < _plain.width && py < _plain.height; }
  bool InRect(int64_t px, int64_t py) const {
    return px >= _x && py >= _y && px < _x + int64_t(_piece.width) && py < _y + int64_t(_piece.height);
  }
  // The piece's alpha at a picture point (0 outside its rectangle).
  int Alpha(int64_t px, int64_t py) const { return InRect(px, py) ? At(_piece, px - _x, py - _y)[3] : 0; }
  Rgb Plain(int64_t px, int64_t py) const { return ColourOf(At(_plain, px, py)); }
  Rgb Shown(int64_t px, int64_t py) const {
    Rgb under = Plain(px, py);
    if (!InRect(px, py)) return under;
    const uint8_t* s = At(_piece, px - _x, py - _y);
    // For example, white at alpha 128 over black shows as 128 in each channel.
    const double a = s[3] / 255.0;
    Rgb c = ColourOf(s);
    return {a * c.r + (1 - a) * under.r, a * c.g + (1 - a) * under.g, a * c.b + (1 - a) * under.b};
  }

 private:
  const RgbaView& _plain;
  const RgbaView& _piece;
  int64_t _x, _y;
};
}  // namespace

bool RgbaView::Valid() const {
  if (stride == 0 || width == 0 || height == 0) return false;
  // Without this test a rectangle could run past the row's end into the next row and still fit the
  // buffer.
  if (uint64_t(left) + width > stride) return false;
  return (uint64_t(top) + height) * stride * 4 <= pixels.size();
}

// A 40 by 100 piece gets 10; 12 by 12 gives 3, raised to 4; 200 by 90 gives 22, cut to 16.
int RingWidth(int w, int h) { return std::clamp(std::min(w, h) / 4, 4, 16); }

std::optional<PieceContrast> MeasurePieceContrast(const RgbaView& plain, const RgbaView& piece, int x, int y) {
  if (!plain.Valid() || !piece.Valid()) return std::nullopt;
  const Scene scene(plain, piece, x, y);
  const int64_t w = piece.width, h = piece.height;
  PieceContrast out;
  out.ring = RingWidth(int(w), int(h));

  // Outline pairs: an inside pixel whose neighbour is clear of the piece, against the plain
  // pixel kEdgeStep further out (when that one is clear of the piece too).
  double edge = 0;
  for (int64_t j = 0; j < h; ++j)
    for (int64_t i = 0; i < w; ++i) {
      const int64_t px = x + i, py = y + j;
      if (!scene.InPicture(px, py) || scene.Alpha(px, py) < 128) continue;
      for (const auto& d : kDirections) {
        // A solid neighbour means no outline in this direction. A corner pixel can count once for
        // each open side.
        if (scene.Alpha(px + d[0], py + d[1]) >= 128) continue;
        const int64_t qx = px + d[0] * kEdgeStep, qy = py + d[1] * kEdgeStep;
        // For a pixel at column 10 going right, column 11 must be below alpha 128 and column 13
        // below 8. Where the soft edge is wider than that, or another part of the piece lies
        // there, the pair is dropped.
        if (!scene.InPicture(qx, qy) || scene.Alpha(qx, qy) >= 8) continue;
        edge += Distance(scene.Shown(px, py), scene.Plain(qx, qy));
        ++out.outline;
      }
    }

  // Ground pairs: plain pixels kEdgeStep apart, both in the ring outside the rectangle.
  const int64_t r = out.ring;
  // For a 40 by 40 piece at (100, 100) the ring is 10 wide: columns and rows 90 to 149, without
  // the square from 100 to 139.
  auto inRing = [&](int64_t px, int64_t py) {
    return scene.InPicture(px, py) && !scene.InRect(px, py) && px >= x - r && py >= y - r && px < x + w + r &&
           py < y + h + r;
  };
  double ground = 0;
  int64_t groundPairs = 0;
  for (int64_t py = y - r; py < y + h + r; ++py)
    for (int64_t px = x - r; px < x + w + r; ++px) {
      if (!inRing(px, py)) continue;
      // Each pair is met from both its ends and so counted twice, which leaves the mean unchanged.
      for (const auto& d : kDirections) {
        const int64_t qx = px + d[0] * kEdgeStep, qy = py + d[1] * kEdgeStep;
        if (!inRing(qx, qy)) continue;
        ground += Distance(scene.Plain(px, py), scene.Plain(qx, qy));
        ++groundPairs;
      }
    }
  // A ground pair also proves that the ring has pixels, so count below cannot be zero.
  if (out.outline == 0 || groundPairs == 0) return std::nullopt;
  out.edge = edge / out.outline;
  out.ground = ground / double(groundPairs);

  // Body: the ring's mean colour and spread, then the piece's shown pixels against that mean.
  Rgb sum;
  double count = 0;
  for (int64_t py = y - r; py < y + h + r; ++py)
    for (int64_t px = x - r; px < x + w + r; ++px)
      if (inRing(px, py)) {
        const Rgb c = scene.Plain(px, py);
        sum.r += c.r, sum.g += c.g, sum.b += c.b;
        ++count;
      }
  const Rgb mean{sum.r / count, sum.g / count, sum.b / count};
  double spread = 0;
  for (int64_t py = y - r; py < y + h + r; ++py)
    for (int64_t px = x - r; px < x + w + r; ++px)
      if (inRing(px, py)) spread += Distance(scene.Plain(px, py), mean);
  out.spread = spread / count;
  double body = 0, weight = 0;
  for (int64_t j = 0; j < h; ++j)
    for (int64_t i = 0; i < w; ++i) {
      const int64_t px = x + i, py = y + j;
      const int alpha = scene.Alpha(px, py);
      if (!scene.InPicture(px, py) || alpha < 8) continue;
      // A pixel at alpha 51 weighs 0.2 against 1 for an opaque one, so soft edges hardly move the
      // mean.
      body += alpha / 255.0 * Distance(scene.Shown(px, py), mean);
      weight += alpha / 255.0;
    }
  out.body = weight > 0 ? body / weight : 0;
  // With edge 40, ground 12, body 20 and spread 15 this is max(28, 5, 0) = 28.
  out.contrast = std::max({out.edge - out.ground, out.body - out.spread, 0.0});
  return out;
}

}  // namespace Pack
