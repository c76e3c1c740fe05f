/*
 * Stacks one row per stage on a dark sheet: the half-size plain picture with outlined pieces, the
 * coloured picture beside it, and the icons below.
 */
#include "contentgen/ContactSheet.h"

#include <algorithm>

namespace Contentgen {

Image BuildContactSheet(const std::vector<const StageArt*>& stages) {
  const double k = 0.5;  // each picture at half size
  const int pw = static_cast<int>(kStageWidth * k), ph = static_cast<int>(kStageHeight * k);
  const int iconRow = 52, gap = 12;
  const int cellH = ph + iconRow + gap;
  // Two pictures and three gaps wide; with no stages only a strip one gap high remains.
  Image sheet(pw * 2 + gap * 3, gap + static_cast<int>(stages.size()) * cellH);
  Fill(sheet, Color::Hex(0x2b2b33));
  cairo_surface_t* s = sheet.Surface();
  cairo_t* cr = cairo_create(s);
  int y = gap;
  for (const StageArt* st : stages) {
    // Plain picture with the pieces drawn on it, as the player sees it.
    cairo_save(cr);
    // Moving before scaling keeps gap and y in sheet pixels, while the piece rectangles below stay
    // in stage pixels.
    cairo_translate(cr, gap, y);
    cairo_scale(cr, k, k);
    DrawImage(cr, st->plain, 0, 0);
    for (const auto& p : st->pieces) DrawImage(cr, p.sprite, p.rect.x, p.rect.y);
    for (const auto& p : st->pieces) {
      Color c = p.level == PieceLevel::Easy ? Color::Hex(0x3ddc84) : p.level == PieceLevel::Hard ? Color::Hex(0xffa726) : Color::Hex(0xff3d3d);
      cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.9);
      cairo_set_line_width(cr, 3);
      cairo_rectangle(cr, p.rect.x + 0.5, p.rect.y + 0.5, p.rect.w, p.rect.h);
      cairo_stroke(cr);
    }
    // Drops the half scale, so the coloured picture has to pass k itself.
    cairo_restore(cr);
    DrawImage(cr, st->colour, gap * 2 + pw, y, k);
    int x = gap;
    for (const auto& p : st->pieces) {
      // Half scale: an 88-pixel icon takes 44 of the 48-pixel step.
      DrawImage(cr, p.icon, x, y + ph + 4, 44.0 / 88.0);
      x += 48;
    }
    y += cellH;
  }
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return sheet;
}

}  // namespace Contentgen
