/*
 * Turns font files and in-memory fonts into faces with integer ids, and keeps named fallback lists
 * of those ids. Both loaders end in Impl::Add, which appends to one vector, so an id is an index
 * into it and stays valid for the life of the library. DefineFont, FaceHasGlyph and FaceLabel all
 * look ids up through Face(), which answers null for one out of range. A failed load is logged and
 * comes back as -1, which DefineFont drops from a list.
 */
#include "platform/render/FontLibrary.h"

#include <fmt/format.h>

#include <filesystem>
#include <map>

#include "platform/core/Log.h"
#include "platform/render/FontFace.h"

namespace Engine {

namespace {
constexpr std::uintmax_t kMaxFontFileBytes = 64u * 1024u * 1024u;

struct SystemFace {
  const char* path;
  int index;
};
// Tried in order until one loads, so DejaVu Sans is used only when Noto Sans is absent or fails to
// load.
constexpr SystemFace kLatinCandidates[] = {
    {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", 0},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
};
constexpr const char* kCjkCollection = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// Face order inside the CJK collection.
constexpr int kCjkJP = 0, kCjkKR = 1, kCjkSC = 2, kCjkTC = 3;
}  // namespace

struct FontLibrary::Impl {
  FT_Library library = nullptr;
  std::vector<std::unique_ptr<FontFace>> faces;
  // std::less<> lets find() take a string_view without building a std::string first.
  std::map<std::string, std::vector<FaceId>, std::less<>> fonts;
  std::map<std::string, std::shared_ptr<const FontBytes>> files;  // shared by .ttc faces

  // A face that cannot be made leaves the vector untouched, so a failed load uses up no id.
  FaceId Add(std::shared_ptr<const FontBytes> bytes, int index, const std::string& label) {
    if (!library) {
      Log::Error(fmt::format("Font '{}': cannot load: FreeType did not start", label));
      return -1;
    }
    std::string reason;
    auto face = FontFace::Create(library, std::move(bytes), index, label, reason);
    if (!face) {
      Log::Error(fmt::format("Font '{}': cannot load: {}", label, reason));
      return -1;
    }
    faces.push_back(std::move(face));
    return static_cast<FaceId>(faces.size() - 1);
  }
};

FontLibrary::FontLibrary() : _impl(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&_impl->library)) {
    // Add and the destructor both test this pointer, so it has to be null after a failed start.
    _impl->library = nullptr;
    Log::Error("FontLibrary: FreeType did not start; text draws nothing");
  }
}

FontLibrary::~FontLibrary() {
  _impl->faces.clear();  // faces before the library that made them
  if (_impl->library) FT_Done_FreeType(_impl->library);
}

FaceId FontLibrary::LoadFaceFile(const std::string& path, int faceIndex) {
  const std::string label = faceIndex == 0 ? path : fmt::format("{}#{}", path, faceIndex);
  auto cached = _impl->files.find(path);
  // Another face of a file already mapped reuses its bytes. Faces themselves are not cached:
  // asking twice for the same path and index makes two faces with two ids.
  if (cached != _impl->files.end()) return _impl->Add(cached->second, faceIndex, label);

  std::string reason;
  auto bytes = FontBytes::MapFile(path, kMaxFontFileBytes, reason);
  if (!bytes) {
    Log::Error(fmt::format("Font '{}': cannot load: {}", label, reason));
    return -1;
  }
  const FaceId id = _impl->Add(bytes, faceIndex, label);
  // Remembered only once a face was made from it, so a corrupt file is let go and mapped afresh on
  // the next attempt.
  if (id >= 0) _impl->files[path] = bytes;
  return id;
}

FaceId FontLibrary::LoadFaceBytes(std::vector<uint8_t> bytes, int faceIndex, std::string_view label) {
  return _impl->Add(FontBytes::Hold(std::move(bytes)), faceIndex,
                    std::string(label));
}

void FontLibrary::DefineFont(std::string_view name, const std::vector<FaceId>& faces) {
  std::vector<FaceId> valid;
  for (FaceId id : faces) {
    if (Face(id)) valid.push_back(id);
  }
  // Replaces the whole list of a font already defined; nothing is merged.
  _impl->fonts[std::string(name)] = std::move(valid);
}

bool FontLibrary::HasFont(std::string_view name) const {
  return _impl->fonts.find(name) != _impl->fonts.end();
}

const std::vector<FaceId>& FontLibrary::FontFaces(std::string_view name) const {
  // Static, so the reference returned for an unknown name stays valid.
  static const std::vector<FaceId> none;
  auto it = _impl->fonts.find(name);
  return it == _impl->fonts.end() ? none : it->second;
}

int FontLibrary::LoadSystemFonts() {
  FaceId latin = -1;
  for (const SystemFace& candidate : kLatinCandidates) {
    // Skips a missing candidate quietly; LoadFaceFile would log it as an error.
    if (!std::filesystem::exists(candidate.path)) continue;
    latin = LoadFaceFile(candidate.path, candidate.index);
    if (latin >= 0) break;
  }
  FaceId jp = -1, kr = -1, sc = -1, tc = -1;
  if (std::filesystem::exists(kCjkCollection)) {
    jp = LoadFaceFile(kCjkCollection, kCjkJP);
    kr = LoadFaceFile(kCjkCollection, kCjkKR);
    sc = LoadFaceFile(kCjkCollection, kCjkSC);
    tc = LoadFaceFile(kCjkCollection, kCjkTC);
  }
  if (latin < 0) Log::Warning("FontLibrary: no Noto Sans or DejaVu Sans installed (fonts-noto-core)");
  if (jp < 0) Log::Warning(fmt::format("FontLibrary: no CJK faces in '{}' (fonts-noto-cjk)", kCjkCollection));
  // Faces that did not load are still -1 here and DefineFont drops them. With only DejaVu Sans
  // installed and no earlier faces, latin is 0, all five fonts become {0} and the method returns
  // 1.
  DefineFont(kFontSans, {latin, kr, jp, sc, tc});
  DefineFont(kFontSansKR, {kr, latin, jp, sc, tc});
  DefineFont(kFontSansJP, {jp, latin, kr, sc, tc});
  DefineFont(kFontSansSC, {sc, latin, tc, jp, kr});
  DefineFont(kFontSansTC, {tc, latin, sc, jp, kr});
  int loaded = 0;
  for (FaceId id : {latin, jp, kr, sc, tc}) loaded += id >= 0 ? 1 : 0;
  if (loaded == 0) Log::Error("FontLibrary: no system font could be loaded; text draws nothing");
  return loaded;
}

FontFace* FontLibrary::Face(FaceId id) const {
  // The negative test comes first because -1 cast to size_t would be a huge index.
  if (id < 0 || static_cast<size_t>(id) >= _impl->faces.size()) return nullptr;
  return _impl->faces[static_cast<size_t>(id)].get();
}

size_t FontLibrary::FaceCount() const {
  return _impl->faces.size();
}

bool FontLibrary::FaceHasGlyph(FaceId id, char32_t c) const {
  const FontFace* face = Face(id);
  return face && face->HasGlyph(c);
}

const std::string& FontLibrary::FaceLabel(FaceId id) const {
  static const std::string none = "(none)";
  const FontFace* face = Face(id);
  return face ? face->Label() : none;
}

}  // namespace Engine
