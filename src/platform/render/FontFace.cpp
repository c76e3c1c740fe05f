/*
 * Opens one font for two libraries: FreeType draws its glyphs, while HarfBuzz looks characters up
 * and holds the font scaled for shaping. The bytes come from a mapped file or a vector and are
 * shared, because both libraries read them in place for as long as the face lives.
 * FontFace::Create builds both sides and takes the vertical metrics as fractions of the em.
 * Loading failures come back as null with a reason.
 */
#include "platform/render/FontFace.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

namespace Engine {

namespace {
// FreeType's own error texts, built from its error list (FT_Error_String is empty unless
// FreeType was built with error strings, as Debian's is not).
struct FreetypeErrorText {
  int code;
  const char* text;
};
// clang-format off
#undef FTERRORS_H_
// With its include guard undefined, the error header can be included again, and these macros turn
// its list into rows of the table below.
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
constexpr FreetypeErrorText kFreetypeErrors[] =
#include FT_ERRORS_H
// clang-format on

std::string FreetypeError(FT_Error error) {
  for (const FreetypeErrorText& e : kFreetypeErrors) {
    // The closing row has a null text, which must not be made into a std::string.
    if (e.text && e.code == error) return e.text;
  }
  return fmt::format("FreeType error {}", error);
}

// HarfBuzz calls this when it is done with the blob. It deletes one heap-allocated shared_ptr; the
// bytes themselves go only with their last owner.
void ReleaseBytes(void* data) {
  delete static_cast<std::shared_ptr<const FontBytes>*>(data);
}
}  // namespace

std::shared_ptr<const FontBytes> FontBytes::MapFile(const std::string& path, uint64_t maxBytes, std::string& reason) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  // Only a regular file has an st_size that can be relied on as the length to map.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason = "not a regular file";
    ::close(fd);
    return nullptr;
  }
  // mmap refuses a length of zero, so this case gets its own reason.
  if (st.st_size == 0) {
    reason = "empty file";
    ::close(fd);
    return nullptr;
  }
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    reason = fmt::format("{} bytes is over the limit", static_cast<long long>(st.st_size));
    ::close(fd);
    return nullptr;
  }
  void* at = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);  // the mapping keeps the file
  if (at == MAP_FAILED) {
    reason = fmt::format("cannot be mapped: {}", std::strerror(errno));
    return nullptr;
  }
  std::shared_ptr<FontBytes> bytes(new FontBytes());
  bytes->_data = static_cast<const uint8_t*>(at);
  bytes->_size = static_cast<size_t>(st.st_size);
  // Tells the destructor to unmap. Hold does not set it, as its vector frees its own memory.
  bytes->_mapped = true;
  return bytes;
}

std::shared_ptr<const FontBytes> FontBytes::Hold(std::vector<uint8_t> held) {
  std::shared_ptr<FontBytes> bytes(new FontBytes());
  bytes->_held = std::move(held);
  // Taken from the member after the move, so the pointer refers to the buffer this object owns.
  bytes->_data = bytes->_held.data();
  bytes->_size = bytes->_held.size();
  return bytes;
}

FontBytes::~FontBytes() {
  if (_mapped) ::munmap(const_cast<uint8_t*>(_data), _size);
}

// The unique_ptr owns the half-built face, so each early return releases what was opened so far.
// The library must outlive the face, since closing FreeType discards its faces.
std::unique_ptr<FontFace> FontFace::Create(FT_Library library,
                                           std::shared_ptr<const FontBytes> bytes, int faceIndex,
                                           std::string label, std::string& reason) {
  if (!bytes || bytes->empty()) {
    reason = "empty file";
    return nullptr;
  }
  // FreeType treats a negative index as a query about the file, not as a face to open.
  if (faceIndex < 0) {
    reason = fmt::format("face index {} is negative", faceIndex);
    return nullptr;
  }
  std::unique_ptr<FontFace> face(new FontFace());
  face->_label = std::move(label);
  // FT_New_Memory_Face does not copy the data, so the face must keep it alive.
  face->_bytes = bytes;
  const FT_Error error = FT_New_Memory_Face(library, bytes->data(), static_cast<FT_Long>(bytes->size()),
                                            faceIndex, &face->_ftFace);
  if (error) {
    face->_ftFace = nullptr;
    reason = FreetypeError(error);
    return nullptr;
  }
  // units_per_EM is a divisor below and must not be zero.
  if (!FT_IS_SCALABLE(face->_ftFace) || face->_ftFace->units_per_EM == 0 || face->_ftFace->num_glyphs <= 0) {
    reason = "not a scalable font";
    return nullptr;
  }
  // The blob gets its own shared_ptr to the bytes, so they last as long as HarfBuzz holds the
  // blob.
  hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(bytes->data()),
                                   static_cast<unsigned int>(bytes->size()), HB_MEMORY_MODE_READONLY,
                                   new std::shared_ptr<const FontBytes>(bytes), ReleaseBytes);
  face->_hbFace = hb_face_create(blob, static_cast<unsigned int>(faceIndex));
  // Drops only this function's reference; the HarfBuzz face keeps its own.
  hb_blob_destroy(blob);
  // hb_face_create answers an empty face rather than null for data it cannot use, so the glyph
  // count is the test.
  if (hb_face_get_glyph_count(face->_hbFace) == 0) {
    reason = "no glyphs the shaper can read";
    return nullptr;
  }
  face->_hbFont = hb_font_create(face->_hbFace);
  const auto upem = static_cast<int>(face->_ftFace->units_per_EM);
  // With the scale equal to the em size, HarfBuzz's positions come out in font units.
  hb_font_set_scale(face->_hbFont, upem, upem);
  face->_unitsPerEm = static_cast<float>(upem);
  face->_ascender = static_cast<float>(face->_ftFace->ascender) / face->_unitsPerEm;
  face->_descender = static_cast<float>(face->_ftFace->descender) / face->_unitsPerEm;
  const float height = static_cast<float>(face->_ftFace->height) / face->_unitsPerEm;
  // FreeType's height runs from baseline to baseline. With an em of 1000, ascender 800, descender
  // -200 and height 1200, the gap is 1.2 - 1.0 = 0.2.
  face->_lineGap = std::max(0.0f, height - (face->_ascender - face->_descender));
  if (!(face->_ascender > 0) || face->_descender > 0) {  // broken vertical metrics: use typical ones
    face->_ascender = 0.8f;
    face->_descender = -0.2f;
  }
  return face;
}

// Handles are tested because Create may give up before making them all. _bytes is destroyed after
// this body, so FreeType closes its face while the data still exists.
FontFace::~FontFace() {
  if (_hbFont) hb_font_destroy(_hbFont);
  if (_hbFace) hb_face_destroy(_hbFace);
  if (_ftFace) FT_Done_Face(_ftFace);
}

bool FontFace::HasGlyph(char32_t c) const {
  hb_codepoint_t glyph = 0;
  // Glyph 0 is the font's missing-glyph shape, so it counts as not found.
  return hb_font_get_nominal_glyph(_hbFont, static_cast<hb_codepoint_t>(c), &glyph) && glyph != 0;
}

// Changes the FreeType face's size and its single glyph slot, so calls on one face must not
// overlap.
bool FontFace::Rasterize(uint32_t glyph, int pixelSize, GlyphBitmap& out) {
  FT_Error error = 0;
  if (pixelSize != _pixelSize) {
    error = FT_Set_Pixel_Sizes(_ftFace, 0, static_cast<FT_UInt>(pixelSize));
    // Remembered only on success, so a size that failed is tried again next time.
    if (!error) _pixelSize = pixelSize;
  }
  if (!error) error = FT_Load_Glyph(_ftFace, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT);
  if (!error) error = FT_Render_Glyph(_ftFace->glyph, FT_RENDER_MODE_NORMAL);
  if (error) {
    // One error is logged per face; later failures only answer false.
    if (!_complained) {
      _complained = true;
      Log::Error(fmt::format("Font '{}': cannot draw glyph {} at {} px: {}", _label, glyph, pixelSize,
                             FreetypeError(error)));
    }
    return false;
  }
  const FT_Bitmap& bitmap = _ftFace->glyph->bitmap;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = _ftFace->glyph->bitmap_left;
  out.top = _ftFace->glyph->bitmap_top;
  out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return true;  // nothing we can copy: an empty glyph
  for (int row = 0; row < out.height; ++row) {
    // FreeType's rows lie pitch bytes apart, which may exceed the width, while coverage is packed.
    // With width 5 and pitch 8, row 2 is read at offset 16 and written at 10.
    const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    std::memcpy(out.coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(out.width), src,
                static_cast<size_t>(out.width));
  }
  return true;
}

}  // namespace Engine
