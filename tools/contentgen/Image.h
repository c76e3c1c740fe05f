// Pixel buffers of the content generator and the few operations every generator shares:
// cairo surfaces over a buffer, PNG writing and reading, desaturation, cropping and alpha
// bounds. Pixels are cairo's ARGB32: premultiplied, one uint32 per pixel, 0xAARRGGBB.
// Used by every picture generator and by the tests, which read the written PNGs back.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Contentgen {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  int Right() const { return x + w; }
  int Bottom() const { return y + h; }
  // Strict overlap: rectangles that only touch at an edge do not overlap.
  bool Overlaps(const Rect& o) const {
    return x < o.x + o.w && x + w > o.x && y < o.y + o.h && y + h > o.y;
  }
  Rect Inflated(int d) const { return {x - d, y - d, w + 2 * d, h + 2 * d}; }
  Rect Intersect(const Rect& o) const;
};

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
  Color Mix(const Color& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
  }
  Color Scaled(double k) const { return {r * k, g * k, b * k, a}; }
  static Color Hex(uint32_t rgb, double alpha = 1.0) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
  }
};

class Image {
 public:
  Image() = default;
  Image(int w, int h) : _w(w), _h(h), _px(static_cast<size_t>(w) * static_cast<size_t>(h), 0u) {}
  int Width() const { return _w; }
  int Height() const { return _h; }
  bool Empty() const { return _w <= 0 || _h <= 0; }
  uint32_t* Data() { return _px.data(); }
  const uint32_t* Data() const { return _px.data(); }
  uint32_t& At(int x, int y) { return _px[static_cast<size_t>(y) * static_cast<size_t>(_w) + static_cast<size_t>(x)]; }
  uint32_t At(int x, int y) const { return _px[static_cast<size_t>(y) * static_cast<size_t>(_w) + static_cast<size_t>(x)]; }
  static uint8_t Alpha(uint32_t p) { return static_cast<uint8_t>(p >> 24); }

  // A cairo surface drawing into this buffer (the buffer must outlive it). Caller destroys it.
  cairo_surface_t* Surface();
  // A cairo surface over a copy-free view for reading (same as Surface(), never written).
  cairo_surface_t* SourceSurface() const { return const_cast<Image*>(this)->Surface(); }

  Image Crop(const Rect& r) const;
  // Smallest rectangle holding every pixel with alpha above the threshold; empty when none.
  Rect AlphaBounds(uint8_t threshold = 8) const;
  bool Opaque() const;

 private:
  int _w = 0, _h = 0;
  std::vector<uint32_t> _px;
};

// Relative luminance-like grey of a premultiplied pixel, 0..255 of the pixel's own alpha.
double Luma(uint32_t p);
// Grey with a faint warm paper tone: the "plain" drawing style of the stage pictures.
void Desaturate(Image& image);
// Fills the whole image with a colour (premultiplied).
void Fill(Image& image, const Color& c);
// Draws src over dst with its top-left at (x, y), scaled by scale, at opacity.
void DrawImage(cairo_t* cr, const Image& src, double x, double y, double scale = 1.0, double opacity = 1.0);
// Adds a rounded rectangle (corner radius r) as a closed sub-path, for filling or clipping.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Scales an image to fit inside maxW x maxH (keeping its shape; never enlarges past maxScale).
Image Scaled(const Image& src, double scale);
Image FitInto(const Image& src, int maxW, int maxH, double maxScale = 4.0);
// The image mirrored left to right.
Image Mirrored(const Image& src);

// PNG files. Opaque images are written without an alpha channel. Answers false and logs on error.
bool WritePng(const Image& image, const std::string& path);
// Reads a PNG into premultiplied ARGB32; answers an empty image (and logs) when it cannot.
Image ReadPng(const std::string& path);

void SetSource(cairo_t* cr, const Color& c);

}  // namespace Contentgen
