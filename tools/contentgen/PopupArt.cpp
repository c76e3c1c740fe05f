/*
 * Draws four popup pictures with cairo and writes them as one sheet. WritePopupArt makes the
 * folder and passes on the list from DrawPopupArt, which runs each drawing function through Paint
 * on an image and context of its own, so no cairo state leaks from one picture to the next. Within
 * a picture the order of calls is the stacking order: shadows and back parts first, then fills,
 * outlines and details.
 */
#include "contentgen/PopupArt.h"

#include <array>
#include <cmath>
#include <functional>

#include "contentgen/Files.h"
#include "contentgen/Painting.h"

namespace Contentgen {
namespace {



// Walks 2n corners clockwise from the top, switching between the outer radius r0 and the inner r1;
// 5 points give 10 corners 36 degrees apart. It leaves a closed path for the caller to fill and
// stroke.
void Star(cairo_t* cr, double cx, double cy, double r0, double r1, int n) {
  for (int i = 0; i < 2 * n; ++i) {
    double a = -M_PI / 2 + i * M_PI / n, r = i % 2 ? r1 : r0;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

const Color kCream = Color::Hex(0xfff7e6), kBrown = Color::Hex(0x8a5a2b), kYellow = Color::Hex(0xffc93c),
            kPink = Color::Hex(0xff7aa2), kBlue = Color::Hex(0x4aa3df), kGreen = Color::Hex(0x5cc96b);

// A round badge with a paw print: the message popup sits under it like a tag.
void OkBadge(cairo_t* cr, double w, double h) {
  // The 6-pixel margin makes room for the shadow, which sits 4 lower: at 130 pixels r is 59 and
  // the shadow ends at 65 + 4 + 59 = 128.
  const double c = w / 2, r = w / 2 - 6;
  cairo_arc(cr, c, h / 2 + 4, r, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
  cairo_fill(cr);
  cairo_arc(cr, c, h / 2, r, 0, 2 * M_PI);
  SetSource(cr, kBrown);
  cairo_fill(cr);
  // A radius 8 smaller leaves the brown disc showing as a ring.
  cairo_arc(cr, c, h / 2, r - 8, 0, 2 * M_PI);
  VerticalGradient(cr, h / 2 - r, h / 2 + r, kYellow.Mix({1, 1, 1, 1}, 0.4), kYellow);
  cairo_fill(cr);
  // Paw: a pad and four toes.
  SetSource(cr, kBrown);
  cairo_save(cr);
  cairo_translate(cr, c, h / 2 + r * 0.2);
  cairo_scale(cr, 1.15, 1);
  // The circle becomes a slightly wide ellipse under the scale. The path survives cairo_restore,
  // so it can be filled after the scale is undone.
  cairo_arc(cr, 0, 0, r * 0.3, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_fill(cr);
  // Offsets from the badge's centre in units of r, with negative y upwards; the outer toes sit
  // lower than the inner ones.
  const double toes[4][2] = {{-0.42, -0.28}, {-0.15, -0.5}, {0.15, -0.5}, {0.42, -0.28}};
  for (const auto& t : toes) {
    cairo_arc(cr, c + t[0] * r, h / 2 + t[1] * r, r * 0.13, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

// A crescent moon with a night cap, asleep, with two stars: "time to stop for today".
void EndMoon(cairo_t* cr, double w, double h) {
  const double cx = w * 0.45, cy = h * 0.56, r = h * 0.4;
  // At 170 x 150 the moon has radius 60 and the bite 46.8, with centres about 41 apart. The bite
  // therefore breaks through the right rim and leaves a crescent about 54 thick on the far side.
  const double bx = cx + r * 0.62, by = cy - r * 0.3, br = r * 0.78;  // the bite that makes the crescent
  // Shadow, then the disc, then the bite cleared out of both; the rim is stroked inside the disc.
  cairo_push_group(cr);
  cairo_arc(cr, cx, cy + 4, r, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  VerticalGradient(cr, cy - r, cy + r, kYellow.Mix({1, 1, 1, 1}, 0.45), kYellow);
  cairo_fill_preserve(cr);
  SetSource(cr, kBrown);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  // Clearing inside the group erases just the moon and its shadow; straight on the picture it
  // would also erase whatever lay beneath.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_arc(cr, bx, by, br, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_save(cr);
  // The clip keeps the part of the bite's outline that lies within the moon, so the crescent gets
  // an inner rim without a full circle beside it.
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_clip(cr);
  cairo_arc(cr, bx, by, br, 0, 2 * M_PI);
  SetSource(cr, kBrown);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_restore(cr);
  // Popping the group also brings back the drawing state from before it, so line width and colour
  // are set again below.
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  // Closed eye and a small smile on the crescent's inner edge.
  cairo_set_line_width(cr, 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetSource(cr, kBrown);
  // Angles grow clockwise because y points down, so this range runs through the bottom and gives a
  // bowl-shaped curve, as does the smile's.
  cairo_arc(cr, cx - r * 0.6, cy + r * 0.05, r * 0.12, 0.15 * M_PI, 0.85 * M_PI);
  cairo_stroke(cr);
  cairo_arc(cr, cx - r * 0.4, cy + r * 0.5, r * 0.1, 0.1 * M_PI, 0.8 * M_PI);
  cairo_stroke(cr);
  // Night cap with its pompom.
  cairo_move_to(cr, cx - r * 0.95, cy - r * 0.55);
  cairo_curve_to(cr, cx - r * 0.7, cy - r * 1.25, cx - r * 0.1, cy - r * 1.2, cx + r * 0.35, cy - r * 0.95);
  cairo_line_to(cr, cx - r * 0.15, cy - r * 0.55);
  cairo_close_path(cr);
  SetSource(cr, kBlue);
  cairo_fill_preserve(cr);
  SetSource(cr, kBrown);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_arc(cr, cx + r * 0.4, cy - r * 0.95, r * 0.14, 0, 2 * M_PI);
  SetSource(cr, kCream);
  cairo_fill_preserve(cr);
  SetSource(cr, kBrown);
  cairo_stroke(cr);
  for (auto [sx, sy, sr] :
       {std::array<double, 3>{w * 0.86, h * 0.22, h * 0.09}, {w * 0.8, h * 0.62, h * 0.06}}) {
    Star(cr, sx, sy, sr, sr * 0.45, 5);
    SetSource(cr, kYellow);
    cairo_fill_preserve(cr);
    SetSource(cr, kBrown);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
}

// A pink ribbon banner with folded tails, for the title over the new wallpaper.
void DoneRibbon(cairo_t* cr, double w, double h) {
  // At 460 x 100 the band is 62 high and starts at 19. The tails reach 19 + 77.5 = 96.5, hanging
  // below the band yet inside the picture.
  const double band = h * 0.62, top = (h - band) / 2;
  for (int side : {-1, 1}) {
    // The outer edge is x0 and the inner one x1. The inner edge lies under the band, which starts
    // at w * 0.1 and is drawn later, so the joint is hidden.
    const double x0 = side < 0 ? 4 : w - 4, x1 = side < 0 ? w * 0.16 : w * 0.84;
    cairo_move_to(cr, x0, top + band * 0.3);
    cairo_line_to(cr, x1, top + band * 0.3);
    cairo_line_to(cr, x1, top + band * 1.25);
    cairo_line_to(cr, x0, top + band * 1.25);
    // The sign moves the notch inwards on both sides: x is 27 on the left and 433 on the right at
    // width 460.
    cairo_line_to(cr, x0 + side * -w * 0.05, top + band * 0.78);
    cairo_close_path(cr);
    SetSource(cr, kPink.Scaled(0.78));
    cairo_fill(cr);
  }
  RoundRect(cr, w * 0.1, top + 4, w * 0.8, band, 14);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
  cairo_fill(cr);
  RoundRect(cr, w * 0.1, top, w * 0.8, band, 14);
  VerticalGradient(cr, top, top + band, kPink.Mix({1, 1, 1, 1}, 0.3), kPink);
  cairo_fill(cr);
  cairo_set_line_width(cr, 2);
  const double dash[] = {7, 5};
  // The dash stays set on the context, so the stitching comes last; a later stroke would be dashed
  // too.
  cairo_set_dash(cr, dash, 2, 0);
  RoundRect(cr, w * 0.12, top + 6, w * 0.76, band - 12, 10);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
  cairo_stroke(cr);
}

// The brand mark: a paint drop with a cat's ears and face, and three colour dots.
void CiLogo(cairo_t* cr, double w, double h) {
  const double cx = w / 2, cy = h * 0.5, r = h * 0.28;
  cairo_move_to(cr, cx - r * 0.95, cy - r * 0.45);
  cairo_line_to(cr, cx - r * 0.7, cy - r * 1.35);
  cairo_line_to(cr, cx - r * 0.2, cy - r * 0.9);
  cairo_line_to(cr, cx + r * 0.2, cy - r * 0.9);
  cairo_line_to(cr, cx + r * 0.7, cy - r * 1.35);
  cairo_line_to(cr, cx + r * 0.95, cy - r * 0.45);
  // Joins the right ear's outer foot to the circle with a short line, then runs clockwise round
  // the bottom to the left side, where closing the path meets the first ear.
  cairo_arc(cr, cx, cy, r, -0.15 * M_PI, 1.15 * M_PI);
  cairo_close_path(cr);
  VerticalGradient(cr, cy - r * 1.35, cy + r, kYellow.Mix({1, 1, 1, 1}, 0.3), Color::Hex(0xff9f43));
  cairo_fill_preserve(cr);
  SetSource(cr, kBrown);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  SetSource(cr, kBrown);
  for (int side : {-1, 1}) {
    cairo_arc(cr, cx + side * r * 0.38, cy - r * 0.1, r * 0.1, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Two small bowls side by side, their centres 0.12 r either side of the middle, nearly touch
  // there and form the muzzle.
  cairo_arc(cr, cx - r * 0.12, cy + r * 0.22, r * 0.12, 0.1 * M_PI, 0.9 * M_PI);
  cairo_stroke(cr);
  cairo_arc(cr, cx + r * 0.12, cy + r * 0.22, r * 0.12, 0.1 * M_PI, 0.9 * M_PI);
  cairo_stroke(cr);
  const Color dots[3] = {kPink, kBlue, kGreen};
  for (int i = 0; i < 3; ++i) {
    // The dots sit below the face: at 300 pixels r is 84, so their centres are at y 263.4 and x
    // 74.4, 150 and 225.6.
    cairo_arc(cr, cx + (i - 1) * r * 0.9, cy + r * 1.35, r * 0.16, 0, 2 * M_PI);
    SetSource(cr, dots[i]);
    cairo_fill_preserve(cr);
    SetSource(cr, kBrown);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
}

}  // namespace

// The drawings scale with the sizes given here, but line widths, shadow offsets and some margins
// are fixed pixels, so another size changes the proportions.
std::vector<SheetSprite> DrawPopupArt() {
  std::vector<SheetSprite> out;
  out.push_back({"popup_ok_badge", Paint(130, 130, OkBadge), {0.5, 0.5}, {}});
  out.push_back({"popup_end_moon", Paint(170, 150, EndMoon), {0.5, 0.5}, {}});
  out.push_back({"popup_done_ribbon", Paint(460, 100, DoneRibbon), {0.5, 0.5}, {}});
  out.push_back({"popup_ci_logo", Paint(300, 300, CiLogo), {0.5, 0.5}, {}});
  return out;
}

bool WritePopupArt(const std::string& root) {
  const std::string dir = root + "/Resource/popup";
  // The folder comes first; if it cannot be made, nothing is drawn and the answer is false.
  return MakeDirs(dir) && WriteSheet(dir, "popup_art", DrawPopupArt(), 1024);
}

}  // namespace Contentgen
