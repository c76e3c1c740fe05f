// One loaded font face: the FreeType face that rasterizes glyphs and the HarfBuzz font that
// shapes text, both over the same bytes. Internal to platform/render (the text layout and the
// glyph cache use it); the rest of the engine goes through FontLibrary.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A glyph's coverage bitmap at one pixel size, with its offset from the pen position on the
// baseline (left is rightwards, top is upwards, as FreeType gives them).
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<uint8_t> coverage;  // width × height bytes, rows top first
};

// The bytes of a face, read in place by FreeType and HarfBuzz: a font file mapped read-only (only
// the pages that the glyphs in use touch are ever read from disk; a 20 MB CJK collection costs
// what its used glyphs cost) or the bytes of a font asset held in memory.
class FontBytes {
 public:
  // Maps the file; none and a reason when it cannot be opened, is empty or is over maxBytes.
  static std::shared_ptr<const FontBytes> MapFile(const std::string& path, uint64_t maxBytes, std::string& reason);
  static std::shared_ptr<const FontBytes> Hold(std::vector<uint8_t> bytes);
  ~FontBytes();
  FontBytes(const FontBytes&) = delete;
  FontBytes& operator=(const FontBytes&) = delete;

  const uint8_t* data() const { return _data; }
  size_t size() const { return _size; }
  bool empty() const { return _size == 0; }

 private:
  FontBytes() = default;
  std::vector<uint8_t> _held;
  const uint8_t* _data = nullptr;
  size_t _size = 0;
  bool _mapped = false;
};

class FontFace {
 public:
  // Answers none and fills reason when the bytes are not a usable face.
  static std::unique_ptr<FontFace> Create(FT_Library library,
                                          std::shared_ptr<const FontBytes> bytes, int faceIndex,
                                          std::string label, std::string& reason);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& Label() const { return _label; }
  bool HasGlyph(char32_t c) const;
  // The HarfBuzz font, scaled to font units (advances in font units per em).
  hb_font_t* ShapingFont() const { return _hbFont; }
  float UnitsPerEm() const { return _unitsPerEm; }
  // Vertical metrics as fractions of the em: ascender > 0, descender < 0.
  float Ascender() const { return _ascender; }
  float Descender() const { return _descender; }
  float LineGap() const { return _lineGap; }
  // Rasterizes a glyph at a pixel size; false (logged once per face) on a FreeType error.
  bool Rasterize(uint32_t glyph, int pixelSize, GlyphBitmap& out);

 private:
  FontFace() = default;

  std::string _label;
  std::shared_ptr<const FontBytes> _bytes;  // both libraries read these in place
  FT_Face _ftFace = nullptr;
  hb_face_t* _hbFace = nullptr;
  hb_font_t* _hbFont = nullptr;
  float _unitsPerEm = 1000;
  float _ascender = 0.8f;
  float _descender = -0.2f;
  float _lineGap = 0;
  int _pixelSize = 0;
  bool _complained = false;
};

}  // namespace Engine
