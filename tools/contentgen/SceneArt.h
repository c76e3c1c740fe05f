// Pixel operations of the scene composer on drawings and pictures: tinting, camouflage toward
// the ground, what a cover in front hides of a piece, the contrast `tuffle-pack check`
// measures, and the piece sprite cut from the plain picture. Used by Scene.cpp and the tests.
#pragma once

#include <cstdint>
#include <vector>

#include "contentgen/Image.h"
#include "contentgen/Scene.h"

namespace Contentgen {

// Blends a drawing's colours toward a colour (haze of distance, night), keeping alpha.
void TintToward(Image& img, const Color& c, double t);
// Blends a piece's colours toward the ground under it (`base` at `box`) by t (0..1).
void Camouflage(Image& art, const Image& base, const Rect& box, double t);

// What of a piece shows when a cover is drawn in front of it: alpha drawn, alpha hidden, and the
// bounds of what stays visible (in picture pixels).
struct Visibility {
  double drawn = 0, hidden = 0;
  Rect visible;
};
Visibility Measure(const Image& art, const Rect& box, const Image* cover, const Rect& coverBox);
// Smallest visible share of a piece per level: small is hard, invisible is unfair.
bool FairToFind(const Visibility& v, PieceLevel level);

// Straight-alpha RGBA8 bytes of an image (the form the pack's measures read).
std::vector<uint8_t> StraightRgba(const Image& img);

// The contrast `tuffle-pack check` measures for a piece sprite drawn at (x, y) of a plain
// picture; 0 when it cannot be measured.
double CheckContrast(const Image& plain, const Image& sprite, int x, int y);

// The piece in plain style with what a cover in front hides cut away (cover given in picture
// coordinates by its top-left), as its sprite will look.
Image PlainSprite(const Image& art, const Rect& box, const Image* cover, int coverX, int coverY);

// The sprite of a piece: the plain picture's own pixels at `rect`, kept where the piece shows
// (`mask` alpha, same size as rect) and clear elsewhere. Drawn over the plain picture at its
// rectangle it changes nothing, so a find leaves the thing in place for the colour to reach.
Image CutSprite(const Image& plain, const Rect& rect, const Image& mask);

}  // namespace Contentgen
