// Text drawn into generated pictures (title pictures, UI labels, lobby art) with the Noto
// fonts through FreeType and cairo. The face is chosen per language slot and per string: the
// CJK collection's Korean, Japanese, Simplified or Traditional face for those languages, Noto
// Sans for the rest (the CJK faces lack Turkish and Vietnamese letters). One Fonts object per
// thread: its faces are not shared between threads (the FreeType library behind them is).
#pragma once

#include <cairo.h>

#include <map>
#include <string>

#include "contentgen/Image.h"

typedef struct FT_LibraryRec_* FT_Library;

namespace Contentgen {

enum class Script { Latin, Korean, Japanese, ChineseSimplified, ChineseTraditional };

class Fonts {
 public:
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // False when no usable font file was found (text is then skipped with a log line).
  bool Available() const { return _ok; }
  // Sets the cairo font for a script; bold or regular. Answers false when the face is missing.
  bool Use(cairo_t* cr, Script script, bool bold, double size);
  // Draws text centred at (cx, baseline y) with a soft outline for legibility over art.
  void DrawCentered(cairo_t* cr, const std::string& text, Script script, bool bold, double size, double cx, double y,
                    const Color& fill, const Color& outline, double outlineWidth);
  // Width of the text at a size.
  double Measure(cairo_t* cr, const std::string& text, Script script, bool bold, double size);

 private:
  cairo_font_face_t* Face(Script script, bool bold);
  FT_Library _lib = nullptr;
  bool _ok = false;
  std::map<int, cairo_font_face_t*> _faces;
};

}  // namespace Contentgen
