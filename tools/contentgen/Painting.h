// Small cairo helpers shared by the generated UI skin and the popup art: paint an image with a
// drawing function, and fill with a vertical two-colour gradient.
#pragma once

#include <cairo.h>

#include <functional>

#include "contentgen/Image.h"

namespace Contentgen {

using Painter = std::function<void(cairo_t*, double w, double h)>;

// A w x h image drawn by `p` on a fresh cairo context.
inline Image Paint(int w, int h, const Painter& p) {
  Image img(w, h);
  cairo_surface_t* s = img.Surface();
  cairo_t* cr = cairo_create(s);
  p(cr, w, h);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return img;
}

// Sets the source to a gradient from `a` at y0 to `b` at y1.
inline void VerticalGradient(cairo_t* cr, double y0, double y1, const Color& a, const Color& b) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(g, 0, a.r, a.g, a.b, a.a);
  cairo_pattern_add_color_stop_rgba(g, 1, b.r, b.g, b.b, b.a);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
}

}  // namespace Contentgen
