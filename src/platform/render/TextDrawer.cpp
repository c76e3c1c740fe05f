/*
 * Turns laid-out glyphs into textured quads through a cache that keeps a CPU copy of each atlas
 * page beside its texture. On a miss, Lookup rasterizes into the shared scratch bitmap, copies the
 * coverage into the last page and widens that page's dirty rows; Draw uploads those rows after
 * queueing its quads, so the textures are filled before the list is rendered. BeginFrame must come
 * before the frame's first Draw, since quads already queued would still name the textures and
 * positions it gives up.
 */
#include "platform/render/TextDrawer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/FontFace.h"

namespace Engine {

namespace {
constexpr int kPadding = 1;
constexpr int kMaxPixelSize = 256;

// Packs a cache key: the face's low 16 bits on top, the pixel size in the next 16, the glyph index
// in the low 32. Face 2, size 20, glyph 65 gives 0x0002001400000041.
uint64_t Key(FaceId face, uint32_t glyph, int pixelSize) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(face) & 0xffffu) << 48) |
         (static_cast<uint64_t>(pixelSize & 0xffff) << 32) | glyph;
}
}  // namespace

// Fills a shelf left to right, then steps down by its tallest cell. A 10 × 12 glyph takes a 12 ×
// 14 cell: the first lands at (1, 1), the next on that shelf at x = 13. The outputs are written
// only on success.
bool GlyphShelfPacker::Pack(int width, int height, int& x, int& y) {
  const int w = width + kPadding * 2;
  const int h = height + kPadding * 2;
  if (w > _size || h > _size) return false;
  if (_cursorX + w > _size) {  // next shelf
    _shelfY += _shelfHeight;
    _shelfHeight = 0;
    _cursorX = 0;
  }
  if (_shelfY + h > _size) return false;
  x = _cursorX + kPadding;
  y = _shelfY + kPadding;
  _cursorX += w;
  _shelfHeight = std::max(_shelfHeight, h);
  return true;
}

void GlyphShelfPacker::Reset() {
  _shelfY = 0;
  _shelfHeight = 0;
  _cursorX = 0;
}

TextDrawer::TextDrawer(const FontLibrary& fonts, Renderer& renderer, int pageSize, int maxPages)
    : _fonts(fonts),
      _renderer(renderer),
      _pageSize(std::clamp(pageSize, 64, 4096)),
      _maxPages(std::max(1, maxPages)),
      _scratch(std::make_unique<GlyphBitmap>()) {}

TextDrawer::~TextDrawer() {
  for (Page& page : _pages) _renderer.DestroyTexture(page.texture);
}

TextureId TextDrawer::PageTexture(int page) const {
  return page >= 0 && page < PageCount() ? _pages[static_cast<size_t>(page)].texture : 0;
}

bool TextDrawer::AddPage() {
  const TextureId texture = _renderer.CreateTexture(_pageSize, _pageSize, TextureFormat::Alpha8, nullptr);
  if (texture == 0) return false;
  Page page{texture, std::vector<uint8_t>(static_cast<size_t>(_pageSize) * static_cast<size_t>(_pageSize), 0),
            GlyphShelfPacker(_pageSize), 0, 0};
  _pages.push_back(std::move(page));
  return true;
}

void TextDrawer::BeginFrame() {
  if (static_cast<int>(_pages.size()) <= _maxPages) return;
  // Over budget: start again with one clean page; this frame's text fills it anew.
  for (size_t i = 1; i < _pages.size(); ++i) _renderer.DestroyTexture(_pages[i].texture);
  _pages.resize(1);
  Page& first = _pages.front();
  std::fill(first.pixels.begin(), first.pixels.end(), 0);
  first.packer.Reset();
  first.dirtyTop = 0;
  // The whole page waits for upload, so old glyphs are wiped from the texture too, not just
  // overwritten where new ones land.
  first.dirtyBottom = _pageSize;
  _glyphs.clear();
}

// Failures are cached as well: a space, or a glyph that cannot be rasterized or placed, is stored
// with page -1 and not tried again until the cache empties.
const TextDrawer::Entry& TextDrawer::Lookup(FaceId faceId, uint32_t glyph, int pixelSize) {
  const uint64_t key = Key(faceId, glyph, pixelSize);
  auto it = _glyphs.find(key);
  if (it != _glyphs.end()) return it->second;
  Entry entry;
  FontFace* face = _fonts.Face(faceId);
  if (face && face->Rasterize(glyph, pixelSize, *_scratch) && _scratch->width > 0 && _scratch->height > 0) {
    int x = 0, y = 0;
    // Only the last page is tried; when the glyph does not fit, a new page opens and gaps in
    // earlier ones stay unused.
    bool placed = !_pages.empty() && _pages.back().packer.Pack(_scratch->width, _scratch->height, x, y);
    if (!placed && AddPage()) placed = _pages.back().packer.Pack(_scratch->width, _scratch->height, x, y);
    if (placed) {
      Page& page = _pages.back();
      for (int row = 0; row < _scratch->height; ++row) {
        std::memcpy(
            page.pixels.data() + static_cast<size_t>(y + row) * static_cast<size_t>(_pageSize) +
                static_cast<size_t>(x),
            _scratch->coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(_scratch->width),
            static_cast<size_t>(_scratch->width));
      }
      // An empty range is replaced, not merged: after an upload both ends are 0, and a min with
      // that would stretch the next upload up to the first row.
      if (page.dirtyBottom <= page.dirtyTop) {
        page.dirtyTop = y;
        page.dirtyBottom = y + _scratch->height;
      } else {
        page.dirtyTop = std::min(page.dirtyTop, y);
        page.dirtyBottom = std::max(page.dirtyBottom, y + _scratch->height);
      }
      entry = {static_cast<int>(_pages.size() - 1),
               x,
               y,
               _scratch->width,
               _scratch->height,
               _scratch->left,
               _scratch->top};
    }
  }
  return _glyphs.emplace(key, entry).first->second;
}

void TextDrawer::Upload() {
  for (Page& page : _pages) {
    if (page.dirtyBottom <= page.dirtyTop) continue;
    // Whole rows: they are contiguous in the page, so no copy is needed.
    _renderer.UpdateTexture(
        page.texture, 0, page.dirtyTop, _pageSize, page.dirtyBottom - page.dirtyTop,
        page.pixels.data() + static_cast<size_t>(page.dirtyTop) * static_cast<size_t>(_pageSize));
    page.dirtyTop = page.dirtyBottom = 0;
  }
}

void TextDrawer::Draw(DrawList& list, const TextLayout& layout, Vector2 origin, Color color) {
  if (layout.glyphs.empty() || !(layout.fontSize > 0) || !(color.a > 0)) return;
  const int pixelSize = std::clamp(static_cast<int>(std::lround(layout.fontSize)), 1, kMaxPixelSize);
  // Makes up for the rounding and the size cap: font size 300 is rasterized at 256 and its quad
  // drawn 1.171875 times larger.
  const float scale = layout.fontSize / static_cast<float>(pixelSize);
  const uint32_t packed = PackColor(color);
  const float inv = 1.0f / static_cast<float>(_pageSize);
  static constexpr uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
  for (const LaidOutGlyph& glyph : layout.glyphs) {
    const Entry& entry = Lookup(glyph.face, glyph.glyph, pixelSize);
    if (entry.page < 0) continue;
    // Whole-pixel pen positions keep glyphs crisp at their rasterized size.
    const float penX = std::round(origin.x + glyph.x);
    const float penY = std::round(origin.y + glyph.y);
    const float x0 = penX + static_cast<float>(entry.left) * scale;
    // The bitmap's top is measured up from the baseline while screen y grows down: at scale 1,
    // baseline 100 and top 11 put the edge at 89.
    const float y0 = penY - static_cast<float>(entry.top) * scale;
    const float x1 = x0 + static_cast<float>(entry.width) * scale;
    const float y1 = y0 + static_cast<float>(entry.height) * scale;
    const float u0 = static_cast<float>(entry.x) * inv, v0 = static_cast<float>(entry.y) * inv;
    const float u1 = static_cast<float>(entry.x + entry.width) * inv;
    const float v1 = static_cast<float>(entry.y + entry.height) * inv;
    const DrawVertex quad[4] = {{x0, y0, u0, v0, packed},
                                {x1, y0, u1, v0, packed},
                                {x1, y1, u1, v1, packed},
                                {x0, y1, u0, v1, packed}};
    DrawState state;
    state.texture = _pages[static_cast<size_t>(entry.page)].texture;
    list.AddTriangles(state, quad, kQuad);
  }
  Upload();
}

}  // namespace Engine
