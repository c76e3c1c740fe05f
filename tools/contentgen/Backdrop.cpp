/*
 * Paints a landscape with cairo from back to front, so that later layers hide the lower parts of
 * earlier ones: sky, stars, sun or moon, clouds, two ridges, ground, path and grass. A Palette
 * gives the colours and the caller's Random gives the positions and sizes. Since the layers share
 * that one generator, adding, dropping or moving a draw changes what is painted after it.
 * PaintBackdrop returns the horizon it drew, so that a caller can place things in relation to it.
 */
#include "contentgen/Backdrop.h"

#include <array>
#include <cmath>

namespace Contentgen {
namespace {

// Values are positional, in the field order of Palette: two swapped colours still compile. The
// position in the table is the theme number, so reordering entries recolours existing themes.
const std::array<Palette, 8> kPalettes = {{
    {"meadow", Color::Hex(0x6fb7f0), Color::Hex(0xd8efff), Color::Hex(0xfff3b0), Color::Hex(0x9cc7b4),
     Color::Hex(0x6fae6a), Color::Hex(0x9ccc65), Color::Hex(0x5d9b3c), Color::Hex(0xe6cf9a), Color::Hex(0xffffff), false},
    {"harbour", Color::Hex(0x4f9fd8), Color::Hex(0xc6e6f5), Color::Hex(0xfffbe0), Color::Hex(0x8fb3c9),
     Color::Hex(0x5c93b5), Color::Hex(0xe9d9a8), Color::Hex(0xd9bd7e), Color::Hex(0xf4e6c4), Color::Hex(0xffffff), false},
    {"autumn", Color::Hex(0xf0a56b), Color::Hex(0xfde3c0), Color::Hex(0xfff0c0), Color::Hex(0xc79a7a),
     Color::Hex(0xa8683f), Color::Hex(0xd6a24e), Color::Hex(0xa86a2c), Color::Hex(0xe8c890), Color::Hex(0xfff4e8), false},
    {"sunset", Color::Hex(0x6b5aa8), Color::Hex(0xf7a48b), Color::Hex(0xffd27a), Color::Hex(0x9a6f95),
     Color::Hex(0x6a4f7a), Color::Hex(0xb58a6a), Color::Hex(0x7a5a48), Color::Hex(0xd9b089), Color::Hex(0xffd9cf), false},
    {"snow", Color::Hex(0x8fb8dc), Color::Hex(0xe9f3fb), Color::Hex(0xffffff), Color::Hex(0xbfd0e0),
     Color::Hex(0x9fb6cc), Color::Hex(0xf2f6fa), Color::Hex(0xdbe5ee), Color::Hex(0xc9b9a6), Color::Hex(0xffffff), false},
    {"night", Color::Hex(0x121a3f), Color::Hex(0x3d4f8a), Color::Hex(0xf3f0d0), Color::Hex(0x2f3d66),
     Color::Hex(0x22304f), Color::Hex(0x3f5a4a), Color::Hex(0x2a4034), Color::Hex(0x8a7d62), Color::Hex(0x8c96c0), true},
    {"spring", Color::Hex(0x86c5f5), Color::Hex(0xf3e7f7), Color::Hex(0xfff8c8), Color::Hex(0xc7b3d8),
     Color::Hex(0x8fbf8a), Color::Hex(0xb9dd8a), Color::Hex(0x79b35a), Color::Hex(0xf0d9b0), Color::Hex(0xffffff), false},
    {"desert", Color::Hex(0x59a3d9), Color::Hex(0xf5e1b8), Color::Hex(0xfff7d6), Color::Hex(0xd8a87a),
     Color::Hex(0xc68855), Color::Hex(0xeccb8c), Color::Hex(0xd9a862), Color::Hex(0xf2dcb0), Color::Hex(0xfffaf0), false},
}};

void AddStop(cairo_pattern_t* p, double at, const Color& c) { cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a); }

void Cloud(cairo_t* cr, Random& rnd, double cx, double cy, double size, const Color& c) {
  int puffs = rnd.Int(5, 8);
  cairo_save(cr);
  // The puffs are gathered in one path and filled once; filled one by one, the translucent colour
  // would build up where they overlap.
  cairo_new_path(cr);
  for (int i = 0; i < puffs; ++i) {
    // With 5 puffs and size 100, the centres run from 80 left of cx to 48 right of it before the
    // jitter. The middle puff is raised by 22 pixels and the outer ones by about 7, which gives a
    // domed top.
    double px = cx + (i - puffs / 2.0) * size * 0.32 + rnd.Range(-6, 6);
    double py = cy - std::sin(3.14159 * (i + 0.5) / puffs) * size * 0.22 + rnd.Range(-4, 4);
    double r = size * rnd.Range(0.18, 0.3);
    // Without a new sub-path, cairo would join the end of the last circle to the start of this one
    // with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, px, py, r, 0, 2 * M_PI);
  }
  cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.85);
  cairo_fill(cr);
  cairo_restore(cr);
}

// A range of hills: a smooth ridge from a few sines, filled down to the bottom.
void Ridge(cairo_t* cr, Random& rnd, int width, int height, double baseY, double amp, const Color& top, const Color& bottom) {
  double ph[3] = {rnd.Range(0, 6.28), rnd.Range(0, 6.28), rnd.Range(0, 6.28)};
  // Counts of waves across the picture, since t runs from 0 to 2 pi over the width: one broad
  // swell, a middle one and small bumps.
  double fr[3] = {rnd.Range(1.0, 2.0), rnd.Range(2.5, 4.0), rnd.Range(6.0, 9.0)};
  cairo_new_path(cr);
  cairo_move_to(cr, 0, height);
  for (int x = 0; x <= width; x += 8) {
    double t = static_cast<double>(x) / width * 2 * M_PI;
    // The weights add up to 1, so the ridge stays between baseY - 1.6 * amp and baseY + 0.4 * amp.
    // With baseY 300 and amp 100 that is 140 to 340, and the gradient below starts at the same
    // upper limit.
    double y = baseY - amp * (0.55 * std::sin(fr[0] * t + ph[0]) + 0.3 * std::sin(fr[1] * t + ph[1]) +
                              0.15 * std::sin(fr[2] * t + ph[2]) + 0.6);
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, width, height);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, baseY - amp * 1.6, 0, baseY + amp * 0.5);
  AddStop(g, 0, top);
  AddStop(g, 1, bottom);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

}  // namespace

// The double remainder keeps negative themes in range: -1 gives 7, and 9 gives 1. The literal 8
// must follow the size of the table.
const Palette& PaletteOf(int theme) { return kPalettes[static_cast<size_t>(((theme % 8) + 8) % 8)]; }
int PaletteCount() { return static_cast<int>(kPalettes.size()); }

// Covers the whole surface and leaves the context's source, line cap and line width changed. Path
// widths, grass and cloud sizes are in fixed pixels, so they do not grow with the picture.
double PaintBackdrop(cairo_t* cr, const Palette& pal, Random& rnd, int width, int height) {
  const double horizon = height * rnd.Range(0.40, 0.50);
  // Sky.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, horizon);
  // The gradient ends at the horizon, and cairo extends its last colour below that, so the sky
  // also backs the strip between the horizon and the top of the ground.
  AddStop(sky, 0, pal.skyTop);
  AddStop(sky, 1, pal.skyBottom);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  if (pal.night) {
    // The stars use up random draws, so a night palette gets a different layout from a day palette
    // even with the same seed.
    for (int i = 0; i < 90; ++i) {
      double x = rnd.Range(0, width), y = rnd.Range(0, horizon * 0.9), r = rnd.Range(0.6, 1.8);
      cairo_arc(cr, x, y, r, 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 1, 1, 0.9, rnd.Range(0.4, 0.9));
      cairo_fill(cr);
    }
  }
  // Sun or moon with a soft glow.
  double sx = rnd.Range(width * 0.12, width * 0.88), sy = rnd.Range(horizon * 0.18, horizon * 0.5);
  double sr = height * (pal.night ? 0.045 : 0.06);
  // The outer stop keeps the sun's colour at zero alpha, so painting the whole surface changes
  // nothing beyond 4.5 radii.
  cairo_pattern_t* glow = cairo_pattern_create_radial(sx, sy, sr * 0.5, sx, sy, sr * 4.5);
  AddStop(glow, 0, {pal.sun.r, pal.sun.g, pal.sun.b, 0.55});
  AddStop(glow, 1, {pal.sun.r, pal.sun.g, pal.sun.b, 0.0});
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  cairo_arc(cr, sx, sy, sr, 0, 2 * M_PI);
  SetSource(cr, pal.sun);
  cairo_fill(cr);
  if (pal.night) {  // a crescent: cut the moon with a sky-coloured disc
    cairo_arc(cr, sx + sr * 0.45, sy - sr * 0.2, sr * 0.9, 0, 2 * M_PI);
    // sy / horizon is the moon's place along the sky gradient, so the disc is mixed for the sky at
    // that height.
    SetSource(cr, pal.skyTop.Mix(pal.skyBottom, sy / horizon));
    cairo_fill(cr);
  }
  int clouds = rnd.Int(3, 6);
  for (int i = 0; i < clouds; ++i)
    Cloud(cr, rnd, rnd.Range(0, width), rnd.Range(horizon * 0.12, horizon * 0.7), rnd.Range(90, 190), pal.cloud);
  // Hills: the far range hazier.
  Ridge(cr, rnd, width, height, horizon - height * 0.02, height * 0.13, pal.hillFar.Mix(pal.skyBottom, 0.35),
        pal.hillFar);
  Ridge(cr, rnd, width, height, horizon + height * 0.01, height * 0.07, pal.hillNear, pal.hillNear.Mix(pal.groundFar, 0.5));
  // Ground.
  cairo_pattern_t* ground = cairo_pattern_create_linear(0, horizon, 0, height);
  AddStop(ground, 0, pal.groundFar);
  AddStop(ground, 1, pal.groundNear);
  // Hides the ridges, which were filled to the bottom edge, from 2% of the height below the
  // horizon. Where both ridges dip lower than this, the sky meets the ground directly.
  cairo_rectangle(cr, 0, horizon + height * 0.02, width, height);
  cairo_set_source(cr, ground);
  cairo_fill(cr);
  cairo_pattern_destroy(ground);
  // Soft patches in the ground, larger nearer.
  for (int i = 0; i < 26; ++i) {
    double y = rnd.Range(horizon + 10, height);
    double d = (y - horizon) / (height - horizon);
    // d is 0 at the horizon and 1 at the bottom edge. Patches grow from 40 by 4.8 pixels in radius
    // to 200 by 44, and so look flatter far away.
    double rx = 40 + 160 * d, ry = rx * (0.12 + 0.1 * d);
    cairo_save(cr);
    cairo_translate(cr, rnd.Range(0, width), y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring drops the scale but keeps the path, so the unit circle stays an ellipse when it is
    // filled.
    cairo_restore(cr);
    Color c = rnd.Chance(0.5) ? pal.groundNear.Scaled(0.9) : pal.groundFar.Mix(Color{1, 1, 1, 1}, 0.15);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.35);
    cairo_fill(cr);
  }
  // A winding path from the bottom edge into the distance.
  double px0 = rnd.Range(width * 0.25, width * 0.75), px1 = rnd.Range(width * 0.3, width * 0.7);
  double bend = rnd.Range(-220, 220);
  cairo_new_path(cr);
  cairo_move_to(cr, px0 - 170, height);
  // The same bend shifts both edges, so the path curves without pinching. It is 340 pixels wide at
  // the bottom and 12 at the far end.
  cairo_curve_to(cr, px0 - 120 + bend, height * 0.8, px1 - 40 + bend * 0.3, horizon + 40, px1 - 6, horizon + height * 0.02);
  cairo_line_to(cr, px1 + 6, horizon + height * 0.02);
  cairo_curve_to(cr, px1 + 40 + bend * 0.3, horizon + 40, px0 + 120 + bend, height * 0.8, px0 + 170, height);
  cairo_close_path(cr);
  cairo_pattern_t* pg = cairo_pattern_create_linear(0, horizon, 0, height);
  AddStop(pg, 0, pal.path.Mix(pal.groundFar, 0.4));
  AddStop(pg, 1, pal.path);
  cairo_set_source(cr, pg);
  cairo_fill(cr);
  cairo_pattern_destroy(pg);
  // Grass tufts, denser and taller towards the viewer.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 220; ++i) {
    // The square root crowds tufts towards the viewer: a draw of 0.25 already lands halfway down,
    // so about three quarters fall in the nearer half.
    double y = horizon + (height - horizon) * std::sqrt(rnd.Unit());
    double d = (y - horizon) / (height - horizon);
    double x = rnd.Range(0, width), len = 4 + 14 * d;
    Color c = pal.groundNear.Scaled(rnd.Range(0.7, 0.9));
    cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.7);
    cairo_set_line_width(cr, 1 + 1.5 * d);
    // Three blades fan out from close roots: at the bottom edge the roots lie 2 pixels apart and
    // the tips 7. One stroke draws all three, so their translucent colour does not add up where
    // they touch.
    for (int b = -1; b <= 1; ++b) {
      cairo_move_to(cr, x + b * 2 * d, y);
      cairo_line_to(cr, x + b * (3 + 4 * d), y - len);
    }
    cairo_stroke(cr);
  }
  return horizon;
}

}  // namespace Contentgen
