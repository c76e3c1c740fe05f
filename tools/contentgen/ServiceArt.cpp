/*
 * Paints four sprites as cairo vectors in memory and packs them into one texture with its
 * description. DrawServiceArt gives each painter a canvas through Paint, and the painters place
 * most shapes by fractions of that canvas while line widths stay in fixed pixels. The helpers
 * RoundedRect and Star only build a path; the painter then picks a colour and fills or strokes it,
 * so the order of the calls decides what covers what. WriteServiceArt makes the folder before
 * WriteSheet puts the files there.
 */
#include "contentgen/ServiceArt.h"

#include <array>
#include <cmath>

#include "contentgen/Files.h"
#include "contentgen/Painting.h"

namespace Contentgen {
namespace {

const Color kCream = Color::Hex(0xfff7e6), kBrown = Color::Hex(0x8a5a2b), kYellow = Color::Hex(0xffc93c),
            kPink = Color::Hex(0xff7aa2), kBlue = Color::Hex(0x4aa3df), kGrey = Color::Hex(0xb8b0a6),
            kDarkGrey = Color::Hex(0x7d746b);

// Four quarter arcs, clockwise from the top right corner; cairo joins each arc to the last with a
// straight line, which makes the edges. The new sub-path keeps an earlier current point from being
// joined to the first arc. r must not exceed half the shorter side, or the arcs cross.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

// Ten corners 36 degrees apart: even ones at r0, odd ones at r1, which gives five points. It
// starts at -90 degrees, which is straight up because y grows downward.
void Star(cairo_t* cr, double cx, double cy, double r0, double r1) {
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? r1 : r0;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

// A cup on a stem and a base, with two handles; `lit` gives it gold and a star, otherwise it is
// grey and carries a padlock.
void Trophy(cairo_t* cr, double w, double h, bool lit) {
  const Color body = lit ? kYellow : kGrey, rim = lit ? kBrown : kDarkGrey;
  const double cx = w / 2;
  cairo_set_line_width(cr, 4);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Handles.
  for (int side : {-1, 1}) {
    cairo_new_path(cr);
    // Each handle is a full ring, painted before the cup so that the cup hides its inner part.
    cairo_arc(cr, cx + side * w * 0.3, h * 0.32, w * 0.12, 0, 2 * M_PI);
    SetSource(cr, rim);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
  }
  // The handles were stroked at 7; the cup, stem and base need the thinner line again.
  cairo_set_line_width(cr, 4);
  // Cup.
  cairo_move_to(cr, cx - w * 0.3, h * 0.14);
  cairo_line_to(cr, cx + w * 0.3, h * 0.14);
  cairo_curve_to(cr, cx + w * 0.3, h * 0.5, cx + w * 0.14, h * 0.6, cx, h * 0.62);
  cairo_curve_to(cr, cx - w * 0.14, h * 0.6, cx - w * 0.3, h * 0.5, cx - w * 0.3, h * 0.14);
  cairo_close_path(cr);
  // The gradient runs between the cup's own top and bottom, so the whole blend falls inside it.
  VerticalGradient(cr, h * 0.14, h * 0.62, body.Mix({1, 1, 1, 1}, 0.45), body);
  // The path is kept for the outline that follows; a plain fill would clear it and the stroke
  // would draw nothing.
  cairo_fill_preserve(cr);
  SetSource(cr, rim);
  cairo_stroke(cr);
  // Stem and base.
  cairo_rectangle(cr, cx - w * 0.05, h * 0.6, w * 0.1, h * 0.14);
  // The stem starts at 0.6 h, just above the cup's bottom at 0.62 h, so the overlap leaves no gap
  // between them.
  SetSource(cr, body);
  cairo_fill_preserve(cr);
  SetSource(cr, rim);
  cairo_stroke(cr);
  RoundedRect(cr, cx - w * 0.22, h * 0.74, w * 0.44, h * 0.14, 5);
  SetSource(cr, lit ? kPink : kDarkGrey.Mix(kGrey, 0.5));
  cairo_fill_preserve(cr);
  SetSource(cr, rim);
  cairo_stroke(cr);
  if (lit) {
    Star(cr, cx, h * 0.33, w * 0.13, w * 0.055);
    SetSource(cr, kCream);
    cairo_fill_preserve(cr);
    SetSource(cr, kBrown);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Two sparkles.
    for (auto [sx, sy, sr] :
         {std::array<double, 3>{w * 0.86, h * 0.1, w * 0.07}, {w * 0.12, h * 0.7, w * 0.05}}) {
      Star(cr, sx, sy, sr, sr * 0.4);
      SetSource(cr, kYellow);
      cairo_fill(cr);
    }
    // The lit trophy ends here; the padlock below is for the grey one only.
    return;
  }
  // Padlock over the cup.
  const double lx = cx, ly = h * 0.42, lw = w * 0.26, lh = h * 0.2;
  cairo_new_path(cr);
  // From pi to 2 pi is the upper half circle with y down. Its centre lies on the top edge of the
  // lock's body, which is painted next and covers the shackle's ends.
  cairo_arc(cr, lx, ly - lh * 0.1, lw * 0.32, M_PI, 2 * M_PI);
  SetSource(cr, kBrown);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  RoundedRect(cr, lx - lw / 2, ly - lh * 0.1, lw, lh, 4);
  SetSource(cr, kBrown);
  cairo_fill(cr);
  cairo_arc(cr, lx, ly + lh * 0.35, lw * 0.09, 0, 2 * M_PI);
  SetSource(cr, kCream);
  cairo_fill(cr);
}

// The card behind an achievement: cream with a soft brown rim (sliced, so any width works).
void Row(cairo_t* cr, double w, double h) {
  // The shadow has the card's size but sits 3 pixels lower, so it shows only as a thin edge at the
  // bottom once the card is painted over it.
  RoundedRect(cr, 3, 5, w - 6, h - 8, 20);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
  cairo_fill(cr);
  RoundedRect(cr, 3, 2, w - 6, h - 8, 20);
  SetSource(cr, kCream.Mix({1, 1, 1, 1}, 0.3));
  cairo_fill_preserve(cr);
  SetSource(cr, kBrown.Mix(kCream, 0.55));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// A blue shield with a pink heart: "your data is looked after".
void ConsentBadge(cairo_t* cr, double w, double h) {
  const double cx = w / 2;
  // The outline is a function of dy so that the shadow, 4 pixels down, and the shield itself share
  // one shape.
  auto shield = [&](double dy) {
    cairo_move_to(cr, cx, h * 0.06 + dy);
    cairo_curve_to(cr, cx + w * 0.22, h * 0.14 + dy, cx + w * 0.34, h * 0.14 + dy, cx + w * 0.4,
                   h * 0.16 + dy);
    cairo_curve_to(cr, cx + w * 0.4, h * 0.56 + dy, cx + w * 0.2, h * 0.8 + dy, cx, h * 0.94 + dy);
    cairo_curve_to(cr, cx - w * 0.2, h * 0.8 + dy, cx - w * 0.4, h * 0.56 + dy, cx - w * 0.4, h * 0.16 + dy);
    cairo_curve_to(cr, cx - w * 0.34, h * 0.14 + dy, cx - w * 0.22, h * 0.14 + dy, cx, h * 0.06 + dy);
    cairo_close_path(cr);
  };
  shield(4);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
  cairo_fill(cr);
  shield(0);
  VerticalGradient(cr, 0, h, kBlue.Mix({1, 1, 1, 1}, 0.35), kBlue);
  cairo_fill_preserve(cr);
  SetSource(cr, kBrown);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  // Heart.
  const double hy = h * 0.46, hr = w * 0.11;
  // From the bottom tip up the left lobe to the notch, then mirrored back down the right. At 140 x
  // 150 the tip is at about y = 101 and the notch at about y = 64.
  cairo_move_to(cr, cx, hy + hr * 2.1);
  cairo_curve_to(cr, cx - hr * 2.6, hy + hr * 0.6, cx - hr * 1.6, hy - hr * 1.6, cx, hy - hr * 0.3);
  cairo_curve_to(cr, cx + hr * 1.6, hy - hr * 1.6, cx + hr * 2.6, hy + hr * 0.6, cx, hy + hr * 2.1);
  cairo_close_path(cr);
  SetSource(cr, kPink);
  cairo_fill_preserve(cr);
  SetSource(cr, kBrown);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

}  // namespace

std::vector<SheetSprite> DrawServiceArt() {
  std::vector<SheetSprite> out;
  out.push_back({"achievement_on",
                 Paint(96, 96, [](cairo_t* cr, double w, double h) { Trophy(cr, w, h, true); }),
                 {0.5, 0.5},
                 {}});
  out.push_back({"achievement_off",
                 Paint(96, 96, [](cairo_t* cr, double w, double h) { Trophy(cr, w, h, false); }),
                 {0.5, 0.5},
                 {}});
  // The card's corners have a radius of 20 and start 3 pixels in, so their curves end within the
  // 28 pixel border. Only the straight 40 pixel middle is stretched.
  out.push_back({"achievement_row", Paint(96, 96, Row), {0.5, 0.5}, {28, 28, 28, 28}});
  out.push_back({"consent_badge", Paint(140, 150, ConsentBadge), {0.5, 0.5}, {}});
  return out;
}

bool WriteServiceArt(const std::string& root) {
  const std::string dir = root + "/Resource/popup";
  // With 2 pixel gutters the four pictures need 96 + 2 + 96 + 2 + 96 + 2 + 140 = 434 pixels, so
  // they fit in one row under the limit of 512.
  return MakeDirs(dir) && WriteSheet(dir, "service_art", DrawServiceArt(), 512);
}

}  // namespace Contentgen
