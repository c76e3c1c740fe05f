// The fonts of the game: font faces loaded from files or from bytes (a font asset of an
// archive), and fonts — a name and faces in fallback order. Text asks for a font by name; each
// run of characters takes the first face of the font that has all its glyphs, so mixed text
// (Korean with Latin, Turkish İ inside Japanese) draws. The game's font manager maps languages to
// font names; LoadSystemFonts() supplies the installed Noto/DejaVu families under stable names.
// Main thread only. A file that is missing or corrupt logs one line with the file and the reason;
// its face is left out and text in a font without faces lays out empty (draws nothing).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class FontFace;
using FaceId = int;  // -1 = none

// Names defined by LoadSystemFonts(), each a fallback chain over every installed face:
inline constexpr std::string_view kFontSans = "Sans";  // Latin/Cyrillic/Vietnamese first, then Korean, CJK
inline constexpr std::string_view kFontSansKR = "Sans-KR";  // Korean face first
inline constexpr std::string_view kFontSansJP = "Sans-JP";  // Japanese forms first
inline constexpr std::string_view kFontSansSC = "Sans-SC";  // Simplified Chinese forms first
inline constexpr std::string_view kFontSansTC = "Sans-TC";  // Traditional Chinese forms first

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Loads one face of a font file (faceIndex picks a face of a .ttc collection). Answers -1 and
  // logs the file and the reason when the file is missing, unreadable or not a font.
  FaceId LoadFaceFile(const std::string& path, int faceIndex = 0);
  // The same from bytes in memory (a font asset); label names it in log lines.
  FaceId LoadFaceBytes(std::vector<uint8_t> bytes, int faceIndex, std::string_view label);

  // Defines (or redefines) a font as faces in fallback order; invalid ids are dropped. A font
  // with no valid face is still defined and lays out empty.
  void DefineFont(std::string_view name, const std::vector<FaceId>& faces);
  bool HasFont(std::string_view name) const;
  // The faces of a font in fallback order; empty for an unknown font.
  const std::vector<FaceId>& FontFaces(std::string_view name) const;

  // Loads the installed Noto Sans (or DejaVu Sans) and Noto Sans CJK faces and defines the
  // kFontSans* fonts. Answers how many faces loaded (0: text draws nothing, logged).
  int LoadSystemFonts();

  FontFace* Face(FaceId id) const;
  size_t FaceCount() const;
  // Whether the face has a glyph for the character.
  bool FaceHasGlyph(FaceId id, char32_t c) const;
  const std::string& FaceLabel(FaceId id) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
