/*
 * Turns UTF-8 text into positioned glyphs in stages: choose a face for each code point, shape each
 * same-face run with HarfBuzz, break the glyphs into lines, then truncate and align the block.
 * LayoutAtSize does this for one fixed size, paragraph by paragraph; best fit calls it repeatedly
 * to find a size, then once more for the result. Code point indices count from the paragraph's
 * start and become byte offsets only when a glyph is placed. Pens start at the left edge and the
 * baseline, and the position in the box is added last, once line widths are known.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FontFace.h"
#include "platform/render/Utf8.h"

namespace Engine {

namespace {

constexpr float kFitSlack = 0.5f;  // half a pixel of rounding never forces a wrap or a cut

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000;
}

// Characters that allow a line break beside them without a space. Hangul syllables (from 0xAC00)
// lie outside these ranges, so a run of them breaks only at spaces.
bool IsCjkBreakable(char32_t c) {
  return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

bool NoBreakBefore(char32_t c) {
  static constexpr std::u32string_view kClosing =
      U"、。，．！？：；」』）〉》】〕〗〙ー・ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々,.!?:;)]}%";
  return kClosing.find(c) != std::u32string_view::npos;
}

bool NoBreakAfter(char32_t c) {
  static constexpr std::u32string_view kOpening = U"「『（〈《【〔〖〘([{";
  return kOpening.find(c) != std::u32string_view::npos;
}

// A glyph of a shaped paragraph, in logical order, sizes in pixels.
struct ShapedGlyph {
  FaceId face;
  uint32_t glyph;
  float advance;
  float xOffset;
  float yOffset;
  uint32_t cp;  // index of its code point in the paragraph
};

// Picks a face for every code point: each word takes the first face of the font that has all
// its glyphs; a word no single face covers goes character by character, staying with the
// current face while it can; spaces follow the word before them.
std::vector<FaceId> AssignFaces(const FontLibrary& fonts, const std::vector<FaceId>& chain,
                                const std::u32string_view cps) {
  // -1 marks a code point with no face yet; after the word loop only spaces still carry it. The
  // chain must not be empty, since firstWith falls back to its front; LayoutAtSize checks that
  // first.
  std::vector<FaceId> faces(cps.size(), -1);
  auto firstWith = [&](char32_t c) {
    for (FaceId id : chain) {
      if (fonts.FaceHasGlyph(id, c)) return id;
    }
    return chain.front();  // no face has it: the first face draws its "missing" box
  };
  size_t i = 0;
  while (i < cps.size()) {
    if (IsSpace(cps[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < cps.size() && !IsSpace(cps[end])) ++end;
    FaceId whole = -1;
    for (FaceId id : chain) {
      bool all = true;
      for (size_t k = i; k < end && all; ++k) all = fonts.FaceHasGlyph(id, cps[k]);
      if (all) {
        whole = id;
        break;
      }
    }
    FaceId current = -1;
    for (size_t k = i; k < end; ++k) {
      if (whole >= 0) {
        faces[k] = whole;
        continue;
      }
      // Staying with the current face keeps runs long. If face A has only "a" and "b", and face B
      // only "あ" and "b", then "aあb" gets A, B, B: the "b" does not go back to A.
      if (current < 0 || !fonts.FaceHasGlyph(current, cps[k])) current = firstWith(cps[k]);
      faces[k] = current;
    }
    i = end;
  }
  // Spaces are settled in a second pass, left to right, so each can copy the face before it. That
  // keeps a space in its word's shaping run whenever the face has a glyph for it.
  for (size_t k = 0; k < cps.size(); ++k) {
    if (faces[k] >= 0) continue;
    FaceId before = k > 0 ? faces[k - 1] : -1;
    if (before < 0) {  // leading spaces: the next word's face
      for (size_t j = k + 1; j < cps.size() && before < 0; ++j) before = IsSpace(cps[j]) ? -1 : faces[j];
    }
    faces[k] = before >= 0 && fonts.FaceHasGlyph(before, cps[k]) ? before : firstWith(cps[k]);
  }
  return faces;
}

std::vector<ShapedGlyph> ShapeParagraph(const FontLibrary& fonts, const std::vector<FaceId>& chain,
                                        std::u32string_view cps, float size, hb_buffer_t* buffer) {
  std::vector<ShapedGlyph> out;
  if (cps.empty()) return out;
  const std::vector<FaceId> faces = AssignFaces(fonts, chain, cps);
  std::u32string text(cps);
  // Only the copy sent to shaping changes, so a tab draws and advances as one space; the indices
  // still match the caller's code points.
  for (char32_t& c : text) {
    if (c == U'\t') c = U' ';
  }
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start + 1;
    while (end < text.size() && faces[end] == faces[start]) ++end;
    FontFace* face = fonts.Face(faces[start]);
    // Font units to pixels: at size 20 with 1000 units per em, an advance of 600 becomes 12
    // pixels.
    const float scale = size / face->UnitsPerEm();
    hb_buffer_clear_contents(buffer);
    // The whole paragraph is passed with the run as a range inside it, so HarfBuzz sees the
    // neighbouring text and its cluster values are paragraph indices, which ShapedGlyph::cp needs.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned int>(start), static_cast<int>(end - start));
    // The guess fills in script and language, and the direction is then forced. Left to right also
    // keeps cluster indices rising, as the grouping by cp in Layouter expects.
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);  // the game's languages all run left to right
    hb_shape(face->ShapingFont(), buffer, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned int g = 0; g < count; ++g) {
      out.push_back({faces[start], info[g].codepoint, static_cast<float>(pos[g].x_advance) * scale,
                     static_cast<float>(pos[g].x_offset) * scale, static_cast<float>(pos[g].y_offset) * scale,
                     info[g].cluster});
    }
    start = end;
  }
  return out;
}

// Break opportunities: breakBefore[i] allows a line to start at code point i.
std::vector<bool> BreakOpportunities(std::u32string_view cps) {
  // Entry 0 stays false because a line already starts there, and no line may start at a space. "ab
  // cd" allows a break only at 3; "日本。" allows one at 1 but not at 2, as the full stop may not
  // open a line.
  std::vector<bool> breakBefore(cps.size(), false);
  for (size_t i = 1; i < cps.size(); ++i) {
    const char32_t prev = cps[i - 1];
    const char32_t cur = cps[i];
    if (IsSpace(cur)) continue;
    if (IsSpace(prev))
      breakBefore[i] = true;
    else if ((IsCjkBreakable(prev) || IsCjkBreakable(cur)) && !NoBreakBefore(cur) && !NoBreakAfter(prev))
      breakBefore[i] = true;
  }
  return breakBefore;
}

// A glyph and its pen position on the line. The pointer leads into Layouter::shaped and is valid
// only until the next paragraph is shaped.
struct Placed {
  const ShapedGlyph* glyph;
  float penX;
};

// The pen also counts trailing spaces, which the width leaves out, so they do not shift centred or
// right-aligned text.
struct LineBuild {
  std::vector<Placed> placed;
  float pen = 0;
  float width = 0;  // up to the end of the last non-space glyph
};

struct Layouter {
  const FontLibrary& fonts;
  const std::vector<FaceId>& chain;
  float size;
  float maxWidth;  // <= 0: no wrapping
  hb_buffer_t* buffer;
  std::vector<LineBuild> lines;
  std::vector<std::vector<uint32_t>> lineOffsets;  // byte offsets per placed glyph
  std::vector<ShapedGlyph> shaped;                 // the current paragraph's glyphs; placements point into it

  void Paragraph(const DecodedText& decoded, size_t from, size_t to) {
    const std::u32string_view cps(decoded.codepoints.data() + from, to - from);
    shaped = ShapeParagraph(fonts, chain, cps, size, buffer);
    const std::vector<bool> breakBefore = BreakOpportunities(cps);
    // Every paragraph opens a line, even an empty one, so blank lines in the text keep their
    // height.
    lines.emplace_back();
    lineOffsets.emplace_back();
    size_t g = 0;
    while (g < shaped.size()) {
      // One segment: from a break opportunity to the next, trailing spaces included.
      size_t end = g + 1;
      // A segment ends only where the cluster changes: the glyphs of one character stay together,
      // and a break that falls inside a ligature is passed over.
      while (end < shaped.size() && !(shaped[end].cp != shaped[end - 1].cp && breakBefore[shaped[end].cp]))
        ++end;
      // Only the visible part has to fit, so trailing spaces may hang past the edge. With a width
      // of 100 and the pen at 60, a word of 38 plus a space of 5 stays on the line; the pen moves
      // to 103 and the next word wraps.
      float total = 0, visible = 0;
      for (size_t k = g; k < end; ++k) {
        total += shaped[k].advance;
        if (!IsSpace(cps[shaped[k].cp])) visible = total;
      }
      LineBuild* line = &lines.back();
      const bool wraps = maxWidth > 0;
      if (wraps && !line->placed.empty() && line->pen + visible > maxWidth + kFitSlack) line = NewLine();
      // Tested after the wrap above, so a word too wide for the box starts on a line of its own
      // before it is split.
      if (wraps && visible > maxWidth + kFitSlack) {
        PlaceByCluster(cps, g, end, decoded, from);
      } else {
        for (size_t k = g; k < end; ++k) Place(*line, shaped[k], cps, decoded, from);
      }
      g = end;
    }
  }

  // Adding a line can move the vector's storage, so callers must go on with the returned pointer,
  // not one taken earlier. Both vectors grow together because they share line indices.
  LineBuild* NewLine() {
    lines.emplace_back();
    lineOffsets.emplace_back();
    return &lines.back();
  }

  void Place(LineBuild& line, const ShapedGlyph& glyph, std::u32string_view cps, const DecodedText& decoded,
             size_t from) {
    line.placed.push_back({&glyph, line.pen});
    line.pen += glyph.advance;
    if (!IsSpace(cps[glyph.cp])) line.width = line.pen;
    lineOffsets.back().push_back(decoded.byteOffsets[from + glyph.cp]);
  }

  // A word wider than the box: as many characters a line as fit, at least one.
  void PlaceByCluster(std::u32string_view cps, size_t g, size_t end, const DecodedText& decoded,
                      size_t from) {
    while (g < end) {
      size_t clusterEnd = g + 1;
      while (clusterEnd < end && shaped[clusterEnd].cp == shaped[g].cp) ++clusterEnd;
      float w = 0;
      for (size_t k = g; k < clusterEnd; ++k) w += shaped[k].advance;
      LineBuild* line = &lines.back();
      // An empty line takes its cluster whatever the width, so the loop always moves on. With
      // clusters 10 wide and a box of 25, two go on each line, as 30 exceeds 25.5. Spaces never
      // start a new line here.
      if (!line->placed.empty() && !IsSpace(cps[shaped[g].cp]) && line->pen + w > maxWidth + kFitSlack) {
        line = NewLine();
      }
      for (size_t k = g; k < clusterEnd; ++k) Place(*line, shaped[k], cps, decoded, from);
      g = clusterEnd;
    }
  }
};

TextLayout LayoutAtSize(const FontLibrary& fonts, const std::vector<FaceId>& chain,
                        const DecodedText& decoded, const TextSettings& settings, float size, bool wrap,
                        bool truncate) {
  TextLayout layout;
  layout.fontSize = size;
  if (chain.empty() || decoded.codepoints.empty() || !(size > 0)) return layout;
  const FontFace* primary = fonts.Face(chain.front());
  layout.ascent = primary->Ascender() * size;
  // Negated so that a descender given as a negative distance below the baseline becomes a positive
  // height.
  layout.descent = -primary->Descender() * size;
  layout.lineHeight = (layout.ascent + layout.descent + primary->LineGap() * size) * settings.lineSpacing;

  hb_buffer_t* buffer = hb_buffer_create();
  Layouter layouter{fonts, chain, size, wrap ? settings.boxWidth : 0, buffer, {}, {}, {}};
  size_t start = 0;
  const auto& cps = decoded.codepoints;
  // Runs one step past the end so that the last paragraph is laid out without a closing newline.
  // Text ending in a newline therefore gets an empty last line: "a\n" makes two.
  for (size_t i = 0; i <= cps.size(); ++i) {
    const bool end = i == cps.size();
    if (!end && cps[i] != U'\n') continue;
    size_t stop = i;
    if (stop > start && cps[stop - 1] == U'\r') --stop;  // CR LF ends a line like LF
    layouter.Paragraph(decoded, start, stop);
    // Copy this paragraph's placements out before the next paragraph's glyphs replace them.
    start = i + 1;
    // The lines already copied give the starting index, so only those this paragraph added are
    // visited.
    for (size_t l = layout.lines.size(); l < layouter.lines.size(); ++l) {
      TextLine line;
      line.width = layouter.lines[l].width;
      line.firstGlyph = static_cast<uint32_t>(layout.glyphs.size());
      line.glyphCount = static_cast<uint32_t>(layouter.lines[l].placed.size());
      for (size_t p = 0; p < layouter.lines[l].placed.size(); ++p) {
        const Placed& placed = layouter.lines[l].placed[p];
        LaidOutGlyph glyph;
        glyph.face = placed.glyph->face;
        glyph.glyph = placed.glyph->glyph;
        glyph.x = placed.penX + placed.glyph->xOffset;
        glyph.y = -placed.glyph->yOffset;  // relative to the baseline until aligned
        glyph.advance = placed.glyph->advance;
        glyph.byteOffset = layouter.lineOffsets[l][p];
        layout.glyphs.push_back(glyph);
      }
      layout.lines.push_back(line);
      layouter.lines[l].placed.clear();  // its pointers die with this paragraph's glyphs
    }
  }
  hb_buffer_destroy(buffer);

  // Vertical: drop lines that do not fit the box, then align the block.
  const float boxHeight = settings.boxHeight;
  if (truncate && boxHeight > 0) {
    size_t keepLines = 0;
    // Counts the lines whose full height fits. With ascent 16, descent 4, line height 22 and a box
    // of 45, the heights are 20, 42 and 64, so two lines stay.
    while (keepLines < layout.lines.size() &&
           layout.ascent + static_cast<float>(keepLines) * layout.lineHeight + layout.descent <=
               boxHeight + kFitSlack) {
      ++keepLines;
    }
    if (keepLines < layout.lines.size()) {
      layout.truncated = true;
      // Glyphs are stored line by line, so the end of the last kept line is where the glyph list
      // is cut.
      const uint32_t glyphsKept =
          keepLines == 0 ? 0
                         : layout.lines[keepLines - 1].firstGlyph + layout.lines[keepLines - 1].glyphCount;
      layout.lines.resize(keepLines);
      layout.glyphs.resize(glyphsKept);
    }
  }
  // The alignment value is read as row × 3 + column: 5 is row 1, column 2, giving a vertical
  // factor of 0.5 and a horizontal one of 1.
  const int anchor = static_cast<int>(settings.alignment);
  const float hFactor = static_cast<float>(anchor % 3) * 0.5f;
  const float vFactor = static_cast<float>(anchor / 3) * 0.5f;
  const float blockHeight = layout.Height();
  // A block taller than its box gives a negative top unless aligned to the top: a box of 40 and a
  // block of 60, centred, start at -10 and spill equally on both sides.
  const float top = boxHeight > 0 ? (boxHeight - blockHeight) * vFactor : 0;
  // With no box width, lines are aligned against the widest of them.
  const float boxWidth = settings.boxWidth > 0 ? settings.boxWidth : layout.Width();
  for (size_t l = 0; l < layout.lines.size(); ++l) {
    TextLine& line = layout.lines[l];
    line.baseline = top + layout.ascent + static_cast<float>(l) * layout.lineHeight;
    const float left = (boxWidth - line.width) * hFactor;
    for (uint32_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
      layout.glyphs[g].x += left;
      layout.glyphs[g].y += line.baseline;
    }
  }
  return layout;
}

bool Fits(const TextLayout& layout, const TextSettings& settings) {
  return layout.Height() <= settings.boxHeight + kFitSlack && layout.Width() <= settings.boxWidth + kFitSlack;
}

}  // namespace

float TextLayout::Width() const {
  float widest = 0;
  for (const TextLine& line : lines) widest = std::max(widest, line.width);
  return widest;
}

float TextLayout::Height() const {
  if (lines.empty()) return 0;
  // Line height counts only between baselines, so line spacing does not change the height of a
  // single line.
  return ascent + static_cast<float>(lines.size() - 1) * lineHeight + descent;
}

// Adds the advances over all lines, spaces included, unlike Width, which takes the widest line
// without its trailing spaces.
float TextLayout::CharacterWidthSum() const {
  float sum = 0;
  for (const LaidOutGlyph& glyph : glyphs) sum += glyph.advance;
  return sum;
}

TextLayout LayoutText(const FontLibrary& fonts, std::string_view font, std::string_view text,
                      const TextSettings& settings) {
  const std::vector<FaceId>& chain = fonts.FontFaces(font);
  const DecodedText decoded = DecodeUtf8(text);
  const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
  const bool truncate = settings.verticalOverflow == VerticalWrapMode::Truncate;
  float size = std::clamp(settings.fontSize, 0.0f, 1024.0f);
  if (settings.bestFit && settings.boxWidth > 0 && settings.boxHeight > 0 && !chain.empty()) {
    // Largest whole size that fits, by bisection over [min, max].
    int low = static_cast<int>(std::max(1.0f, std::floor(settings.bestFitMinSize)));
    int high = std::max(low, static_cast<int>(std::floor(std::min(settings.bestFitMaxSize, 1024.0f))));
    // Stays at the minimum when no size fits, so the text may then overflow or be truncated in the
    // final layout.
    int best = low;
    // With sizes 10 to 14 and 13 the largest that fits: 12 fits, 13 fits, 14 does not, and the
    // loop ends with best at 13.
    while (low <= high) {
      const int mid = (low + high) / 2;
      // Laid out without truncation, since dropping lines would hide the overflow in height that
      // Fits has to see.
      if (Fits(LayoutAtSize(fonts, chain, decoded, settings, static_cast<float>(mid), wrap, false),
               settings)) {
        best = mid;
        low = mid + 1;
      } else {
        high = mid - 1;
      }
    }
    size = static_cast<float>(best);
  }
  return LayoutAtSize(fonts, chain, decoded, settings, size, wrap, truncate);
}

// Lays the text out twice: the width comes from unwrapped lines, the height from the caller's own
// wrapping at its box width. Best fit is off, so both use the font size as given.
TextSize PreferredTextSize(const FontLibrary& fonts, std::string_view font, std::string_view text,
                           const TextSettings& settings) {
  TextSettings unbounded = settings;
  unbounded.bestFit = false;
  unbounded.verticalOverflow = VerticalWrapMode::Overflow;
  unbounded.horizontalOverflow = HorizontalWrapMode::Overflow;
  TextSize size;
  size.width = LayoutText(fonts, font, text, unbounded).Width();
  unbounded.horizontalOverflow = settings.horizontalOverflow;
  size.height = LayoutText(fonts, font, text, unbounded).Height();
  return size;
}

}  // namespace Engine
