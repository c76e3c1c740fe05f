// Draws laid-out text: rasterizes glyphs (FreeType) into a cache of Alpha8 atlas pages, uploads
// what is new, and appends one quad per glyph to a draw list. Glyphs of one page batch into one
// draw call, so a label is usually one call and labels in a row share it.
// Cache policy: pages grow as needed; when more than maxPages exist at the start of a frame
// (BeginFrame), the cache empties and refills from what that frame draws — a glyph never
// disappears in the middle of a frame. Main thread only; the renderer and the font library
// must outlive it.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"

namespace Engine {

struct GlyphBitmap;

// Shelf packing of rectangles into one square page, with a pixel of padding around each.
class GlyphShelfPacker {
 public:
  explicit GlyphShelfPacker(int size = 0) : _size(size) {}
  // Where a width × height rectangle goes; false when the page is full.
  bool Pack(int width, int height, int& x, int& y);
  void Reset();

 private:
  int _size;
  int _shelfY = 0;
  int _shelfHeight = 0;
  int _cursorX = 0;
};

class TextDrawer {
 public:
  TextDrawer(const FontLibrary& fonts, Renderer& renderer, int pageSize = 1024, int maxPages = 4);
  ~TextDrawer();
  TextDrawer(const TextDrawer&) = delete;
  TextDrawer& operator=(const TextDrawer&) = delete;

  // Appends the glyphs of a layout; origin is the top-left of its box in screen pixels; the
  // colour is final (tint × group alpha).
  void Draw(DrawList& list, const TextLayout& layout, Vector2 origin, Color color);
  void BeginFrame();

  int PageCount() const { return static_cast<int>(_pages.size()); }
  size_t CachedGlyphs() const { return _glyphs.size(); }
  TextureId PageTexture(int page) const;

 private:
  struct Page {
    TextureId texture = 0;
    std::vector<uint8_t> pixels;
    GlyphShelfPacker packer;
    int dirtyTop = 0;
    int dirtyBottom = 0;  // rows [dirtyTop, dirtyBottom) wait for upload
  };
  struct Entry {
    int page = -1;  // -1: nothing to draw (a space, or a glyph that failed)
    int x = 0, y = 0, width = 0, height = 0;
    int left = 0, top = 0;
  };
  const Entry& Lookup(FaceId face, uint32_t glyph, int pixelSize);
  bool AddPage();
  void Upload();

  const FontLibrary& _fonts;
  Renderer& _renderer;
  int _pageSize;
  int _maxPages;
  std::vector<Page> _pages;
  std::unordered_map<uint64_t, Entry> _glyphs;
  std::unique_ptr<GlyphBitmap> _scratch;  // reused for every glyph drawn
};

}  // namespace Engine
