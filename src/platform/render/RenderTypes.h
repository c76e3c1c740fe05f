// Small value types shared by the draw list, the geometry helpers, the text layout and the
// backends: screen-pixel rectangles (origin at the top-left, y down; points are Vector2), texture
// coordinates (0,0 = the top-left texel row, as pixels are uploaded), colours and handles.
// Used by everything under platform/render and by the UI layer that fills draw lists.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace Engine {

// A rectangle in screen pixels: (x, y) is the top-left corner, y grows downwards.
struct PixelRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  float Right() const { return x + width; }
  float Bottom() const { return y + height; }
  bool IsEmpty() const { return !(width > 0) || !(height > 0); }
  bool Contains(Vector2 p) const { return p.x >= x && p.x < Right() && p.y >= y && p.y < Bottom(); }
  // The overlap of two rectangles; empty (zero size) when they do not meet.
  PixelRect Intersect(const PixelRect& o) const;
};

// Texture coordinates of a sprite: (u0, v0) is its top-left corner, (u1, v1) its bottom-right.
struct UvRect {
  float u0 = 0;
  float v0 = 0;
  float u1 = 1;
  float v1 = 1;
};

// Colours are the engine's Color (straight alpha, 0..1). Packs into bytes r, g, b, a in memory
// order, the vertex colour format (NaN and out-of-range channels clamp).
uint32_t PackColor(const Color& color);
// Component-wise product: a tint times a group alpha, a vertex colour times a material colour.
inline Color MultiplyColors(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// One vertex of the draw list: screen position, texture coordinate and colour bytes (r,g,b,a in
// memory order). The colour is the final one: tint times every group alpha, multiplied by the
// caller.
struct DrawVertex {
  float x = 0;
  float y = 0;
  float u = 0;
  float v = 0;
  uint32_t color = 0xffffffffu;
};

// Renderer-owned objects are named by handles; 0 is "none". A texture handle of 0 draws with a
// plain white texel, so untextured shapes need no texture.
using TextureId = uint32_t;
using RenderTargetId = uint32_t;

enum class TextureFormat {
  Rgba8,   // 4 bytes a pixel, rows top first (what the picture loaders give)
  Alpha8,  // 1 byte a pixel of coverage, sampled as white with that alpha (glyph pages, masks)
};

enum class TextureFilter { Linear, Nearest };

enum class BlendMode {
  Alpha,          // straight alpha: src × a + dst × (1 − a)
  Premultiplied,  // colours already multiplied by alpha (render-target snapshots)
  Additive,       // src × a + dst
};

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

}  // namespace Engine
