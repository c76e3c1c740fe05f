// The contrast of a hidden piece against its surroundings in the plain picture, as the stages
// pass of tuffle-pack check measures it.
//
// A player finds a piece by its outline (where the piece ends and the picture goes on) or by its
// body (colours the ground around it does not have); it is camouflaged only when neither stands
// out. The piece is drawn over the plain picture at its rectangle (straight alpha) and compared
// with the plain picture around it, with the colour distance sqrt((dr^2 + dg^2 + db^2) / 3), so
// that a grey difference of d counts d. Both parts subtract how busy the ground itself is:
//   outline = mean distance between each shown pixel just inside the silhouette (alpha >= 128)
//             and the plain pixel kEdgeStep further out (clear of the anti-aliasing),
//             less the mean distance between plain pixels kEdgeStep apart in the ring just
//             outside the rectangle (the ground's own edges);
//   body    = mean distance of the piece's shown pixels (alpha >= 8, weighted by alpha) from
//             the ring's mean colour, less the ring pixels' own mean distance from it;
//   contrast = max(outline, body, 0).
// A piece in the ground's colours scores about 0 on flat and on busy ground alike; an outlined
// drawing filled with the ground's colour stands out by its outline, a bright disc with a rim of
// the ground's grey by its body.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace Pack {

// A rectangle of an RGBA8 image: the pixel at (x, y) is pixels[((top + y) * stride + left + x) * 4].
struct RgbaView {
  std::span<const uint8_t> pixels;
  uint32_t stride = 0;  // pixels per row of the whole image
  uint32_t left = 0, top = 0, width = 0, height = 0;
  // True when the rectangle lies inside pixels.
  bool Valid() const;
};

struct PieceContrast {
  double contrast = 0;
  double edge = 0;     // outline: inside against outside
  double ground = 0;   // outline: the ground against itself
  double body = 0;     // body: the piece against the ring's mean colour
  double spread = 0;   // body: the ring against its mean colour
  int outline = 0;     // outline pairs measured
  int ring = 0;        // width of the ring in pixels
};

inline constexpr int kEdgeStep = 3;

// Ring width for a piece rectangle: a quarter of its shorter side, from 4 to 16 pixels.
int RingWidth(int w, int h);

// Measures the piece drawn at (x, y) of the plain picture. None when either view is invalid or
// no outline pair, no ground pair or no ring pixel lies inside the picture.
std::optional<PieceContrast> MeasurePieceContrast(const RgbaView& plain, const RgbaView& piece, int x, int y);

}  // namespace Pack
