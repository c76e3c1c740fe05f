/*
 * Works on premultiplied 32-bit pixels with alpha in the top byte, where a colour channel must not
 * exceed its alpha. Tinting and camouflage change the drawing in place; the other functions leave
 * their inputs alone and return new results. Drawings and masks are indexed from the corner of
 * their own box, pictures from the picture's corner, so the loops add the box position to go from
 * one to the other.
 */
#include "contentgen/SceneArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "pack/PieceContrast.h"

namespace Contentgen {

std::vector<uint8_t> StraightRgba(const Image& img) {
  std::vector<uint8_t> out(static_cast<size_t>(img.Width()) * static_cast<size_t>(img.Height()) * 4);
  for (size_t i = 0, n = out.size() / 4; i < n; ++i) {
    uint32_t p = img.Data()[i];
    uint32_t a = p >> 24;
    // Undoes the premultiplying, with a / 2 added to round to nearest: channel 64 at alpha 128
    // gives (16320 + 64) / 128 = 128. Alpha 0 would divide by zero, so it gives 0.
    auto un = [&](int sh) {
      return static_cast<uint8_t>(a ? std::min<uint32_t>(255, (((p >> sh) & 255) * 255 + a / 2) / a) : 0);
    };
    out[i * 4] = un(16);
    out[i * 4 + 1] = un(8);
    out[i * 4 + 2] = un(0);
    out[i * 4 + 3] = static_cast<uint8_t>(a);
  }
  return out;
}

void TintToward(Image& img, const Color& c, double t) {
  uint32_t* px = img.Data();
  for (size_t i = 0, n = static_cast<size_t>(img.Width()) * static_cast<size_t>(img.Height()); i < n; ++i) {
    uint32_t p = px[i];
    double a = p >> 24;
    if (a == 0) continue;
    // The 0..1 target is scaled by alpha to match the premultiplied channel: 100 at alpha 128,
    // target 1 and t 0.25 gives 75 + 32 = 107.
    auto ch = [&](int shift, double target) {
      double v = ((p >> shift) & 255) * (1 - t) + target * a * t;
      return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, a)));
    };
    px[i] = (p & 0xff000000u) | (ch(16, c.r) << 16) | (ch(8, c.g) << 8) | ch(0, c.b);
  }
}

void Camouflage(Image& art, const Image& base, const Rect& box, double t) {
  for (int y = 0; y < box.h; ++y)
    for (int x = 0; x < box.w; ++x) {
      uint32_t& p = art.At(x, y);
      double a = p >> 24;
      if (a == 0) continue;
      // A box may reach past the picture; pixels out there borrow the nearest edge colour.
      uint32_t u =
          base.At(std::clamp(box.x + x, 0, base.Width() - 1), std::clamp(box.y + y, 0, base.Height() - 1));
      auto mix = [&](int sh) {
        double v = ((p >> sh) & 255) * (1 - t) + ((u >> sh) & 255) / 255.0 * a * t;
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, a)));
      };
      p = (p & 0xff000000u) | (mix(16) << 16) | (mix(8) << 8) | mix(0);
    }
}

Visibility Measure(const Image& art, const Rect& box, const Image* cover, const Rect& coverBox) {
  Visibility v;
  int x0 = box.w, y0 = box.h, x1 = -1, y1 = -1;
  for (int y = 0; y < box.h; ++y)
    for (int x = 0; x < box.w; ++x) {
      double a = Image::Alpha(art.At(x, y)) / 255.0;
      if (a <= 0) continue;
      double c = 0;
      // Only the corner of coverBox is read; the extent comes from the cover image itself. Outside
      // it c stays 0, so nothing is hidden.
      int ux = box.x + x - coverBox.x, uy = box.y + y - coverBox.y;
      if (cover && ux >= 0 && uy >= 0 && ux < cover->Width() && uy < cover->Height())
        c = Image::Alpha(cover->At(ux, uy)) / 255.0;
      v.drawn += a;
      v.hidden += a * c;
      // Faint remains count in the sums but not in the bounds: alpha 0.5 under a cover of 0.95
      // leaves 0.025, too little to stretch the rectangle.
      if (a * (1 - c) > 0.05) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
  if (x1 >= 0) v.visible = {box.x + x0, box.y + y0, x1 - x0 + 1, y1 - y0 + 1};
  return v;
}

bool FairToFind(const Visibility& v, PieceLevel level) {
  const double minVisible = level == PieceLevel::Easy ? 3400 : level == PieceLevel::Hard ? 1300 : 700;
  // Both tests must pass: a hard piece showing 50 x 30 full pixels has area enough (1500), but its
  // side of 30 is under 36.
  return v.drawn - v.hidden >= minVisible && std::min(v.visible.w, v.visible.h) >= kMinPieceSide + 2;
}

double CheckContrast(const Image& plain, const Image& sprite, int x, int y) {
  const auto p = StraightRgba(plain), s = StraightRgba(sprite);
  Pack::RgbaView pv{p, static_cast<uint32_t>(plain.Width()), 0,
                    0, static_cast<uint32_t>(plain.Width()), static_cast<uint32_t>(plain.Height())};
  Pack::RgbaView sv{s, static_cast<uint32_t>(sprite.Width()), 0,
                    0, static_cast<uint32_t>(sprite.Width()), static_cast<uint32_t>(sprite.Height())};
  auto m = Pack::MeasurePieceContrast(pv, sv, x, y);
  return m ? m->contrast : 0;
}

Image PlainSprite(const Image& art, const Rect& box, const Image* cover, int coverX, int coverY) {
  Image grey = art;
  Desaturate(grey);
  if (!cover) return grey;
  for (int y = 0; y < box.h; ++y)
    for (int x = 0; x < box.w; ++x) {
      int ux = box.x + x - coverX, uy = box.y + y - coverY;
      if (ux < 0 || uy < 0 || ux >= cover->Width() || uy >= cover->Height()) continue;
      double keep = 1 - Image::Alpha(cover->At(ux, uy)) / 255.0;
      uint32_t p = grey.At(x, y);
      // Alpha is scaled along with the colours, which keeps the pixel premultiplied.
      auto ch = [&](int sh) { return static_cast<uint32_t>(std::lround(((p >> sh) & 255) * keep)); };
      grey.At(x, y) = (ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
    }
  return grey;
}

Image CutSprite(const Image& plain, const Rect& rect, const Image& mask) {
  Image out(rect.w, rect.h);
  for (int y = 0; y < rect.h; ++y)
    for (int x = 0; x < rect.w; ++x) {
      const uint32_t a = Image::Alpha(mask.At(x, y));
      if (a == 0) continue;
      // Not clamped, so rect must lie inside the picture.
      const uint32_t p = plain.At(rect.x + x, rect.y + y);  // opaque
      auto ch = [&](int sh) { return static_cast<uint32_t>((((p >> sh) & 255) * a + 127) / 255); };
      out.At(x, y) = (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
    }
  return out;
}

}  // namespace Contentgen
