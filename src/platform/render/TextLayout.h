// Text layout without a GPU: shaping (HarfBuzz) with per-run face fallback, wrapping to a width,
// alignment (upper/middle/lower × left/center/right), line spacing, best fit, horizontal and
// vertical overflow, and the measures the UI needs (laid-out width, preferred size, the sum of
// laid-out character widths). The UI's Text component keeps a TextLayout and lays out again
// only when its text, font, size or rectangle change; TextDrawer turns a layout into quads.
//
// Coordinates are pixels in the text's box: origin at its top-left, y down; glyph positions are
// pen positions on the baseline. A box width of 0 or less never wraps; a box height of 0 or less
// never truncates. Lines break after spaces, between CJK ideographs and kana (never before
// closing punctuation such as 。 or 」 nor after opening punctuation), at explicit newlines,
// and inside a word only when the word alone is wider than the box.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/render/FontLibrary.h"
#include "platform/render/RenderTypes.h"

namespace Engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
  float fontSize = 14;  // em size in pixels
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // Best fit: the largest whole size from bestFitMaxSize down to bestFitMinSize at which the
  // text fits the box (wrapping as set); the minimum when none fits. Needs a box.
  bool bestFit = false;
  float bestFitMinSize = 10;
  float bestFitMaxSize = 40;
  float boxWidth = 0;
  float boxHeight = 0;
};

struct LaidOutGlyph {
  FaceId face = -1;
  uint32_t glyph = 0;
  float x = 0;  // pen position on the baseline, box pixels
  float y = 0;
  float advance = 0;
  uint32_t byteOffset = 0;  // where its character starts in the source text
};

struct TextLine {
  float width = 0;     // without trailing spaces
  float baseline = 0;  // box pixels
  uint32_t firstGlyph = 0;
  uint32_t glyphCount = 0;
};

struct TextLayout {
  std::vector<LaidOutGlyph> glyphs;  // visible lines only
  std::vector<TextLine> lines;       // visible lines only
  float fontSize = 0;                // the size used (best fit may change it)
  float lineHeight = 0;
  float ascent = 0;        // pixels above the baseline of the first face
  float descent = 0;       // pixels below it (positive)
  bool truncated = false;  // lines were dropped for the box height

  // The widest visible line.
  float Width() const;
  // From the top of the first line to the bottom of the last.
  float Height() const;
  // The sum of the advances of every laid-out character (what a picture-plus-text aligner adds).
  float CharacterWidthSum() const;
  bool IsEmpty() const { return glyphs.empty(); }
};

TextLayout LayoutText(const FontLibrary& fonts, std::string_view font, std::string_view text,
                      const TextSettings& settings);

// The size the text would like: the width of its longest line unwrapped, and the height of the
// text wrapped to the box width (as layout groups and size fitters ask).
struct TextSize {
  float width = 0;
  float height = 0;
};
TextSize PreferredTextSize(const FontLibrary& fonts, std::string_view font, std::string_view text,
                           const TextSettings& settings);

}  // namespace Engine
