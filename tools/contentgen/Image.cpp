/*
 * Works on premultiplied ARGB32 buffers, partly with plain loops and partly by letting cairo draw
 * into them. Cropping, bounds, mirroring and recolouring touch the pixels directly, while scaling,
 * drawing and PNG work wrap the buffer in a short-lived cairo surface. Such a surface only borrows
 * the memory, so the functions that draw destroy it before they return. Pixels written back must
 * keep every colour channel at or below alpha.
 */
#include "contentgen/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace Contentgen {

// Rectangles that miss each other or only touch give the all-zero rectangle, not a negative size:
// {0, 0, 10, 10} with {10, 0, 5, 5} has x0 = x1 = 10 and comes back empty.
Rect Rect::Intersect(const Rect& o) const {
  int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  int x1 = std::min(Right(), o.Right()), y1 = std::min(Bottom(), o.Bottom());
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

cairo_surface_t* Image::Surface() {
  return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(_px.data()),
                                             CAIRO_FORMAT_ARGB32, _w, _h, _w * 4);
}

// The result has the size of r even where r hangs over the edge; the part outside stays
// transparent. Cropping {-5, 0, 20, 10} from a 100 x 100 picture copies 15 columns, and source
// column 0 lands in column 5.
Image Image::Crop(const Rect& r) const {
  Rect c = r.Intersect({0, 0, _w, _h});
  Image out(std::max(r.w, 0), std::max(r.h, 0));
  for (int y = c.y; y < c.Bottom(); ++y)
    for (int x = c.x; x < c.Right(); ++x) out.At(x - r.x, y - r.y) = At(x, y);
  return out;
}

Rect Image::AlphaBounds(uint8_t threshold) const {
  // The bounds start inverted, so the first pixel found sets all four; x1 still at -1 afterwards
  // means there was none.
  int x0 = _w, y0 = _h, x1 = -1, y1 = -1;
  for (int y = 0; y < _h; ++y) {
    const uint32_t* row = &_px[static_cast<size_t>(y) * static_cast<size_t>(_w)];
    for (int x = 0; x < _w; ++x) {
      if (Alpha(row[x]) > threshold) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// An image without pixels also answers true, so WritePng tests for emptiness first.
bool Image::Opaque() const {
  return std::all_of(_px.begin(), _px.end(), [](uint32_t p) { return Alpha(p) == 255; });
}

double Luma(uint32_t p) {
  double r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
  return 0.299 * r + 0.587 * g + 0.114 * b;
}

void Desaturate(Image& image) {
  uint32_t* px = image.Data();
  size_t n = static_cast<size_t>(image.Width()) * static_cast<size_t>(image.Height());
  for (size_t i = 0; i < n; ++i) {
    uint32_t p = px[i];
    uint32_t a = p >> 24;
    if (a == 0) continue;
    // Grey from luminance, lifted a little and warmed so the plain picture reads as paper.
    double l = Luma(p);
    // The lift is a share of alpha because the channels are premultiplied. Opaque black has l = 0,
    // so lifted is 30.6 and the pixel becomes 32, 31, 28.
    double lifted = 0.12 * a + 0.86 * l;
    auto ch = [&](double tint) {
      // Opaque white gives 249.9 * 1.03 = 257.4 for red; without the cap at alpha it would spill
      // into the neighbouring bits.
      double v = std::min(static_cast<double>(a), lifted * tint);
      return static_cast<uint32_t>(std::lround(std::max(0.0, v)));
    };
    px[i] = (a << 24) | (ch(1.03) << 16) | (ch(1.0) << 8) | ch(0.93);
  }
}

void Fill(Image& image, const Color& c) {
  // Each channel is multiplied by alpha before rounding: full red at alpha 0.5 is stored as 128
  // with alpha 128.
  auto q = [&](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v * c.a, 0.0, 1.0) * 255)); };
  uint32_t p = (static_cast<uint32_t>(std::lround(std::clamp(c.a, 0.0, 1.0) * 255)) << 24) | (q(c.r) << 16) |
               (q(c.g) << 8) | q(c.b);
  std::fill(image.Data(), image.Data() + static_cast<size_t>(image.Width()) * static_cast<size_t>(image.Height()), p);
}

void DrawImage(cairo_t* cr, const Image& src, double x, double y, double scale, double opacity) {
  if (src.Empty()) return;
  cairo_surface_t* s = src.SourceSurface();
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), scale < 1.0 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR);
  if (opacity >= 1.0)
    cairo_paint(cr);
  else
    cairo_paint_with_alpha(cr, opacity);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

Image Scaled(const Image& src, double scale) {
  // Rounding may not reach zero, so even a tiny scale leaves a 1 x 1 picture.
  int w = std::max(1, static_cast<int>(std::lround(src.Width() * scale)));
  int h = std::max(1, static_cast<int>(std::lround(src.Height() * scale)));
  Image out(w, h);
  cairo_surface_t* s = out.Surface();
  cairo_t* cr = cairo_create(s);
  // The factors come from the rounded size, so the picture fills it to the edge: 101 pixels at 0.5
  // become 51, drawn at 51 / 101. Both source sides must be above zero, which FitInto checks
  // before calling.
  cairo_scale(cr, static_cast<double>(w) / src.Width(), static_cast<double>(h) / src.Height());
  cairo_surface_t* in = src.SourceSurface();
  cairo_set_source_surface(cr, in, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(in);
  cairo_surface_destroy(s);
  return out;
}

Image FitInto(const Image& src, int maxW, int maxH, double maxScale) {
  if (src.Empty()) return {};
  // The tightest limit wins. A 200 x 100 picture in 300 x 300 gets min(1.5, 3, 4) = 1.5 and
  // becomes 300 x 150.
  double k = std::min({static_cast<double>(maxW) / src.Width(), static_cast<double>(maxH) / src.Height(), maxScale});
  return Scaled(src, k);
}

Image Mirrored(const Image& src) {
  Image out(src.Width(), src.Height());
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x) out.At(src.Width() - 1 - x, y) = src.At(x, y);
  return out;
}

bool WritePng(const Image& image, const std::string& path) {
  if (image.Empty()) {
    Engine::Log::Error(fmt::format("contentgen: refusing to write an empty picture {}", path));
    return false;
  }
  cairo_surface_t* s = nullptr;
  std::vector<uint32_t> rgb;
  if (image.Opaque()) {
    // RGB24 makes cairo write a PNG without alpha: smaller files for the full-screen pictures.
    s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.Width(), image.Height());
    cairo_surface_flush(s);
    unsigned char* dst = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // Rows are copied one by one because cairo chooses the stride of its own surface. The flush
    // before and the mark_dirty after are what cairo asks for around direct pixel access.
    for (int y = 0; y < image.Height(); ++y)
      std::memcpy(dst + static_cast<size_t>(y) * static_cast<size_t>(stride), &image.Data()[static_cast<size_t>(y) * static_cast<size_t>(image.Width())],
                  static_cast<size_t>(image.Width()) * 4);
    cairo_surface_mark_dirty(s);
  } else {
    s = image.SourceSurface();
  }
  cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
  if (st != CAIRO_STATUS_SUCCESS) {
    Engine::Log::Error(fmt::format("contentgen: cannot write {}: {}", path, cairo_status_to_string(st)));
    return false;
  }
  return true;
}

Image ReadPng(const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  // Cairo reports failure through an error surface rather than null, and that surface is destroyed
  // like a good one.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    Engine::Log::Error(fmt::format("contentgen: cannot read picture {}: {}", path,
                                   cairo_status_to_string(cairo_surface_status(s))));
    cairo_surface_destroy(s);
    return {};
  }
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  Image out(w, h);
  cairo_surface_t* dst = out.Surface();
  cairo_t* cr = cairo_create(dst);
  cairo_set_source_surface(cr, s, 0, 0);
  // SOURCE replaces the pixels, alpha included, instead of blending, and the paint converts
  // whatever format cairo loaded to ARGB32.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(dst);
  cairo_surface_destroy(s);
  return out;
}

void SetSource(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Starts afresh so that no line runs from an earlier current point to the first arc. Cairo joins
  // the four arcs with the straight sides; r should be at most half of the shorter side.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

}  // namespace Contentgen
