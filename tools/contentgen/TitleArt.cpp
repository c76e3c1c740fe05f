#include "contentgen/TitleArt.h"

#include <cmath>

#include "contentgen/Files.h"
#include "contentgen/Painting.h"
#include "contentgen/Sheet.h"
#include "contentgen/Text.h"

namespace Contentgen {

bool WriteCompanyCard(const ScreenArtOptions& o) {
  const std::string dir = o.root + "/Resource/title";
  if (!MakeDirs(dir)) return false;
  Fonts fonts;
  const Color ink = Color::Hex(0x2d3436), white{1, 1, 1, 1};
  // The emblem: a magnifying glass over a round sun of four colours, the maker's name beside it.
  Image card = Paint(900, 300, [&](cairo_t* cr, double, double h) {
    const double cx = 150, cy = h / 2, r = 96;
    const uint32_t quarters[] = {0xff6b6b, 0xfeca57, 0x1dd1a1, 0x54a0ff};
    for (int q = 0; q < 4; ++q) {
      cairo_move_to(cr, cx, cy);
      cairo_arc(cr, cx, cy, r, q * M_PI / 2, (q + 1) * M_PI / 2);
      cairo_close_path(cr);
      const Color c = Color::Hex(quarters[q]);
      cairo_set_source_rgb(cr, c.r, c.g, c.b);
      cairo_fill(cr);
    }
    // The glass: a white lens with a dark rim, its handle to the lower right.
    cairo_arc(cr, cx - 10, cy - 10, 52, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 14);
    cairo_set_source_rgb(cr, ink.r, ink.g, ink.b);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 22);
    cairo_move_to(cr, cx + 28, cy + 28);
    cairo_line_to(cr, cx + 80, cy + 80);
    cairo_stroke(cr);
    fonts.DrawCentered(cr, "WenloSoft", Script::Latin, true, 110, 580, cy + 30, ink, white, 2);
    fonts.DrawCentered(cr, "games of hidden things", Script::Latin, false, 34, 580, cy + 90,
                       Color::Hex(0x636e72), white, 1);
  });
  return WriteSheet(dir, "company_card", {{"company_ci", card, {0.5, 0.5}, {}}}, 1024);
}

}  // namespace Contentgen
