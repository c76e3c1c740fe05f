/*
 * Lays out a label's text for measuring and for drawing. Settings packs the fields into the
 * layout's input, and Layout keeps the result in one of two caches: _measure at scale 1 for the
 * width queries, _draw at screen scale for Draw, so neither use evicts the other's layout. The
 * preferred sizes bypass both caches and are measured on each call. Without a FontLibrary in Ui()
 * the measurements fall back to estimates and Draw does nothing.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/render/FontLibrary.h"
#include "platform/render/TextDrawer.h"
#include "platform/render/Utf8.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiServices.h"

namespace Engine {

namespace {
// Decides whether a cached layout can be reused. A field added to TextSettings has to be compared
// here too, or a change to it alone would keep the stale layout.
bool SameSettings(const TextSettings& a, const TextSettings& b) {
  return a.fontSize == b.fontSize && a.lineSpacing == b.lineSpacing && a.alignment == b.alignment &&
         a.horizontalOverflow == b.horizontalOverflow && a.verticalOverflow == b.verticalOverflow &&
         a.bestFit == b.bestFit && a.bestFitMinSize == b.bestFitMinSize &&
         a.bestFitMaxSize == b.bestFitMaxSize && a.boxWidth == b.boxWidth && a.boxHeight == b.boxHeight;
}

// Without fonts: half the font size per character, one line per newline.
float EstimateWidth(std::string_view text, float fontSize) {
  // Decoded first so that a multi-byte character counts once. "ab\ncde" at size 20 has a longest
  // line of 3, giving 3 * 20 * 0.5 = 30.
  const DecodedText decoded = DecodeUtf8(text);
  size_t longest = 0, current = 0;
  for (char32_t c : decoded.codepoints) {
    if (c == U'\n') {
      current = 0;
      continue;
    }
    longest = std::max(longest, ++current);
  }
  return static_cast<float>(longest) * fontSize * 0.5f;
}
}  // namespace

// Scales the font sizes but takes the box as given, so callers pass a box already in scaled units.
TextSettings Text::Settings(float scale, float boxWidth, float boxHeight) const {
  TextSettings s;
  s.fontSize = static_cast<float>(fontSize) * scale;
  s.lineSpacing = lineSpacing;
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.bestFit = resizeTextForBestFit;
  s.bestFitMinSize = static_cast<float>(resizeTextMinSize) * scale;
  s.bestFitMaxSize = static_cast<float>(resizeTextMaxSize) * scale;
  s.boxWidth = boxWidth;
  s.boxHeight = boxHeight;
  return s;
}

bool Text::Layout(Cache& cache, const TextSettings& settings) const {
  const FontLibrary* fonts = Ui().fonts;
  if (!fonts) return false;
  if (cache.valid && cache.text == text && cache.font == font && SameSettings(cache.settings, settings))
    return true;
  cache.text = text;
  cache.font = font;
  cache.settings = settings;
  cache.layout = LayoutText(*fonts, font, text, settings);
  cache.valid = true;
  return true;
}

// The pointer leads into _measure, so a later call after a change overwrites what it shows.
const TextLayout* Text::GetLayout() const {
  if (!gameObject()) return nullptr;
  const Vector2 size = rectTransform().size();
  if (!Layout(_measure, Settings(1, size.x, size.y))) return nullptr;
  return &_measure.layout;
}

float Text::laidOutWidth() const {
  if (const TextLayout* l = GetLayout()) return l->Width();
  return EstimateWidth(text, static_cast<float>(fontSize));
}

float Text::CharacterWidthSum() const {
  if (const TextLayout* l = GetLayout()) return l->CharacterWidthSum();
  return static_cast<float>(DecodeUtf8(text).codepoints.size()) * static_cast<float>(fontSize) * 0.5f;
}

float Text::preferredWidth() const {
  if (const FontLibrary* fonts = Ui().fonts) {
    TextSettings s = Settings(1, 0, 0);
    // The box is empty here, so best fit is turned off and the answer is for fontSize itself.
    s.bestFit = false;
    return PreferredTextSize(*fonts, font, text, s).width;
  }
  return EstimateWidth(text, static_cast<float>(fontSize));
}

float Text::preferredHeight() const {
  const float width = gameObject() ? rectTransform().size().x : 0;
  if (const FontLibrary* fonts = Ui().fonts) {
    TextSettings s = Settings(1, width, 0);
    s.bestFit = false;
    return PreferredTextSize(*fonts, font, text, s).height;
  }
  int lines = 1;
  // Counting starts at one because text without a newline still fills a line. "a\nb" at size 10
  // and spacing 1 gives 2 * 10 * 1.2 = 24.
  for (char c : text) lines += c == '\n';
  return static_cast<float>(lines) * static_cast<float>(fontSize) * lineSpacing * 1.2f;
}

void Text::Draw(UiDrawContext& ctx) {
  TextDrawer* drawer = Ui().textDrawer;
  if (!drawer || text.empty() || !ctx.list) return;
  // Lay out at screen size so glyphs rasterize sharp at the canvas scale.
  const float scale = ctx.pixelScale > 0 ? ctx.pixelScale : 1;
  // Font and box grow together: at scale 2, size 14 in a box 100 wide is laid out as size 28 in
  // 200.
  if (!Layout(_draw, Settings(scale, ctx.localRect.width * scale, ctx.localRect.height * scale))) return;
  const Vector2 topLeft = ctx.ToScreen(ctx.localRect.x, ctx.localRect.y);
  drawer->Draw(*ctx.list, _draw.layout, topLeft, ctx.color);
}

}  // namespace Engine
