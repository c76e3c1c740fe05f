/*
 * Turns a script and a weight into a cairo font face, then measures text with it or draws it
 * centred and outlined. Measuring and drawing both go through Use, which asks Face; Face opens the
 * font file on first request and keeps the result in the object's map. The FreeType library is
 * shared by the whole process, so faces are opened under its mutex. Where no face can be had, text
 * measures 0 and nothing is drawn.
 */
#include "contentgen/Text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <mutex>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace Contentgen {
namespace {

struct FaceFile {
  const char* path;
  int index;
};

FaceFile FileFor(Script script, bool bold) {
  const char* cjk = bold ? "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc" : "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  switch (script) {
    case Script::Japanese: return {cjk, 0};
    case Script::Korean: return {cjk, 1};
    case Script::ChineseSimplified: return {cjk, 2};
    case Script::ChineseTraditional: return {cjk, 3};
    case Script::Latin: break;
  }
  return {bold ? "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf" : "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", 0};
}

// Cairo matches user data by the address of this key, so its contents do not matter.
const cairo_user_data_key_t kFaceKey{};

// One FreeType library for the process, never closed: cairo keeps font faces in its own caches
// after we let go of them and closes their FreeType faces later, which must find the library
// still open.
FT_Library SharedLibrary(std::mutex** lock) {
  static std::mutex mutex;
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  *lock = &mutex;
  return lib;
}

}  // namespace

Fonts::Fonts() {
  std::mutex* lock = nullptr;
  _lib = SharedLibrary(&lock);
  _ok = _lib != nullptr;
}

Fonts::~Fonts() {
  for (auto& [k, f] : _faces)
    if (f) cairo_font_face_destroy(f);
  _faces.clear();
}

cairo_font_face_t* Fonts::Face(Script script, bool bold) {
  // The weight takes the low bit: Japanese (2) gives 4 for regular and 5 for bold.
  int key = static_cast<int>(script) * 2 + (bold ? 1 : 0);
  auto it = _faces.find(key);
  if (it != _faces.end()) return it->second;
  cairo_font_face_t* face = nullptr;
  FaceFile ff = FileFor(script, bold);
  FT_Face ft = nullptr;
  std::mutex* lock = nullptr;
  SharedLibrary(&lock);
  // Opening a face changes the shared library, which Fonts objects on other threads may be using
  // at the same moment.
  std::unique_lock<std::mutex> guard(*lock);
  if (_ok && std::filesystem::exists(ff.path) && FT_New_Face(_lib, ff.path, ff.index, &ft) == 0) {
    face = cairo_ft_font_face_create_for_ft_face(ft, 0);
    // The FT face lives as long as the cairo face.
    cairo_font_face_set_user_data(face, &kFaceKey, ft, [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
  } else {
    Engine::Log::Warning(fmt::format("contentgen: font {} is missing: install fonts-noto-cjk and fonts-noto-core", ff.path));
  }
  // A null is stored too, so a missing font is tried and logged once per object, not at each draw.
  _faces[key] = face;
  return face;
}

bool Fonts::Use(cairo_t* cr, Script script, bool bold, double size) {
  cairo_font_face_t* f = Face(script, bold);
  if (!f) return false;
  cairo_set_font_face(cr, f);
  cairo_set_font_size(cr, size);
  return true;
}

double Fonts::Measure(cairo_t* cr, const std::string& text, Script script, bool bold, double size) {
  if (!Use(cr, script, bold, size)) return 0;
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  return ext.x_advance;
}

void Fonts::DrawCentered(cairo_t* cr, const std::string& text, Script script, bool bold, double size, double cx, double y,
                         const Color& fill, const Color& outline, double outlineWidth) {
  if (!Use(cr, script, bold, size)) return;
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  cairo_save(cr);
  cairo_new_path(cr);
  // Half the advance to the left: a text 200 wide centred at 580 starts at 480.
  cairo_move_to(cr, cx - ext.x_advance / 2, y);
  cairo_text_path(cr, text.c_str());
  if (outlineWidth > 0) {
    SetSource(cr, outline);
    cairo_set_line_width(cr, outlineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The fill goes over the stroke and hides its inner half, so an outline width of 2 shows about
    // 1.
    cairo_stroke_preserve(cr);
  }
  SetSource(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace Contentgen
