// Text layout without a GPU: face fallback per language, wrapping, alignment, truncation, best
// fit and the measures the UI aligner uses. Uses the installed Noto fonts; skips without them.
#include "platform/render/TextLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/core/Log.h"
#include "platform/render/Utf8.h"

namespace Engine {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fonts = new FontLibrary();
    systemFaces = fonts->LoadSystemFonts();
  }
  static void TearDownTestSuite() {
    delete fonts;
    fonts = nullptr;
  }
  void SetUp() override {
    if (systemFaces < 5) GTEST_SKIP() << "needs fonts-noto-core (or fonts-dejavu-core) and fonts-noto-cjk";
  }
  static TextSettings Box(float width, float height, float size = 20) {
    TextSettings s;
    s.fontSize = size;
    s.boxWidth = width;
    s.boxHeight = height;
    return s;
  }
  // The label of the face that draws the character starting at a byte offset.
  static std::string FaceAt(const TextLayout& layout, uint32_t byteOffset) {
    for (const LaidOutGlyph& g : layout.glyphs) {
      if (g.byteOffset == byteOffset) return fonts->FaceLabel(g.face);
    }
    return "(no glyph)";
  }
  static inline FontLibrary* fonts = nullptr;
  static inline int systemFaces = 0;
};

TEST_F(TextLayoutTest, EveryLanguageFindsAFaceWithItsGlyphs) {
  struct Case {
    const char* language;
    std::string_view font;
    const char* text;
    const char* faceContains;  // part of the chosen face's label
  };
  const Case cases[] = {
      {"kor", kFontSans, "숨은 그림 찾기", "#1"},
      {"jp", kFontSansJP, "かくれんぼの絵", "CJK-Regular.ttc"},
      {"zh_hans", kFontSansSC, "寻找隐藏的物品", "#2"},
      {"zh_hant", kFontSansTC, "尋找隱藏的物品", "#3"},
      {"ru", kFontSans, "Найди предметы", "NotoSans-Regular"},
      {"vi", kFontSans, "Tìm đồ vật ẩn giấu", "NotoSans-Regular"},
      {"tr", kFontSans, "Gizli eşyaları bul: İğne", "NotoSans-Regular"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    const TextLayout layout = LayoutText(*fonts, c.font, c.text, Box(0, 0));
    ASSERT_FALSE(layout.IsEmpty());
    for (const LaidOutGlyph& g : layout.glyphs) {
      EXPECT_NE(g.glyph, 0u) << "missing glyph at byte " << g.byteOffset;
      EXPECT_NE(fonts->FaceLabel(g.face).find(c.faceContains), std::string::npos) << fonts->FaceLabel(g.face);
    }
  }
}

TEST_F(TextLayoutTest, MixedTextTakesAFacePerWord) {
  // Turkish İ and ğ are not in the CJK faces: the Turkish word goes to Noto Sans as a whole
  // (not "İ" from one face and "stanbul" from another) while the Japanese stays Japanese.
  const std::string text = "東京 İğneada 숨은";
  const TextLayout layout = LayoutText(*fonts, kFontSansJP, text, Box(0, 0));
  for (const LaidOutGlyph& g : layout.glyphs) EXPECT_NE(g.glyph, 0u);
  EXPECT_NE(FaceAt(layout, 0).find("ttc"), std::string::npos);
  const auto turkish = static_cast<uint32_t>(text.find("İ"));
  EXPECT_NE(FaceAt(layout, turkish).find("NotoSans-Regular"), std::string::npos);
  EXPECT_EQ(FaceAt(layout, turkish + 4), FaceAt(layout, turkish));  // the "n" after "İğ"
  EXPECT_NE(FaceAt(layout, static_cast<uint32_t>(text.find("숨"))).find("ttc"), std::string::npos);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndKeepsLinesInsideTheBox) {
  const std::string text = "The quick brown fox jumps over the lazy dog";
  const float oneLine = LayoutText(*fonts, kFontSans, text, Box(0, 0)).Width();
  const TextLayout wrapped = LayoutText(*fonts, kFontSans, text, Box(oneLine * 0.4f, 0));
  ASSERT_GE(wrapped.lines.size(), 3u);
  std::string rebuilt;
  for (const TextLine& line : wrapped.lines) {
    EXPECT_LE(line.width, oneLine * 0.4f + 0.5f);
    ASSERT_GT(line.glyphCount, 0u);
    // Every line after the first starts a word.
    const uint32_t start = wrapped.glyphs[line.firstGlyph].byteOffset;
    EXPECT_TRUE(start == 0 || text[start - 1] == ' ') << "line starts inside a word at " << start;
  }
  // Lines stack by the line height, and spacing scales it.
  EXPECT_NEAR(wrapped.lines[1].baseline - wrapped.lines[0].baseline, wrapped.lineHeight, 1e-3f);
  TextSettings spaced = Box(oneLine * 0.4f, 0);
  spaced.lineSpacing = 1.5f;
  const TextLayout airy = LayoutText(*fonts, kFontSans, text, spaced);
  EXPECT_NEAR(airy.lineHeight, wrapped.lineHeight * 1.5f, 1e-3f);
  // Overflow keeps one line whatever the box.
  TextSettings overflow = Box(50, 0);
  overflow.horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(LayoutText(*fonts, kFontSans, text, overflow).lines.size(), 1u);
}

TEST_F(TextLayoutTest, BreaksCjkBetweenCharactersButNotBeforeClosingMarks) {
  const std::string text = "これは、とても長い日本語の文章です。折り返しを確認します。";
  const TextLayout layout = LayoutText(*fonts, kFontSansJP, text, Box(100, 0));
  ASSERT_GE(layout.lines.size(), 3u);
  for (const TextLine& line : layout.lines) {
    const uint32_t start = layout.glyphs[line.firstGlyph].byteOffset;
    EXPECT_NE(text.substr(start, 3), "、");
    EXPECT_NE(text.substr(start, 3), "。");
    EXPECT_LE(line.width, 100.5f);
  }
  // A word longer than the box breaks inside itself rather than overflowing.
  const TextLayout longWord = LayoutText(*fonts, kFontSans, "Supercalifragilistic", Box(60, 0));
  EXPECT_GE(longWord.lines.size(), 2u);
  for (const TextLine& line : longWord.lines) EXPECT_LE(line.width, 60.5f);
}

TEST_F(TextLayoutTest, AlignsInsideTheBox) {
  struct Case {
    TextAnchor anchor;
    float left;  // expected line start as a fraction of the free width
    float top;   // expected block top as a fraction of the free height
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0},      {TextAnchor::UpperCenter, 0.5f, 0},
      {TextAnchor::MiddleRight, 1, 0.5f}, {TextAnchor::MiddleCenter, 0.5f, 0.5f},
      {TextAnchor::LowerLeft, 0, 1},      {TextAnchor::LowerRight, 1, 1},
  };
  for (const Case& c : cases) {
    TextSettings s = Box(300, 200);
    s.alignment = c.anchor;
    const TextLayout layout = LayoutText(*fonts, kFontSans, "Hi", s);
    ASSERT_EQ(layout.lines.size(), 1u);
    const float lineLeft = layout.glyphs[0].x;
    const float blockTop = layout.lines[0].baseline - layout.ascent;
    EXPECT_NEAR(lineLeft, (300 - layout.lines[0].width) * c.left, 1.0f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(blockTop, (200 - layout.Height()) * c.top, 0.01f) << static_cast<int>(c.anchor);
  }
}

TEST_F(TextLayoutTest, TruncatesLinesThatDoNotFitAndOverflowKeepsThem) {
  const std::string text = "one\ntwo\nthree\nfour";
  const TextLayout all = LayoutText(*fonts, kFontSans, text, Box(0, 0));
  ASSERT_EQ(all.lines.size(), 4u);
  TextSettings twoLines = Box(300, all.ascent + all.lineHeight + all.descent + 0.1f);
  const TextLayout cut = LayoutText(*fonts, kFontSans, text, twoLines);
  EXPECT_EQ(cut.lines.size(), 2u);
  EXPECT_TRUE(cut.truncated);
  EXPECT_EQ(cut.glyphs.size(), 6u);  // "one" and "two"
  twoLines.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(LayoutText(*fonts, kFontSans, text, twoLines).lines.size(), 4u);
  // Too low for even one line: nothing is drawn.
  EXPECT_TRUE(LayoutText(*fonts, kFontSans, text, Box(300, 5)).IsEmpty());
}

TEST_F(TextLayoutTest, MeasuresWidthsForTheAligner) {
  // The character widths add up to the unwrapped width (no trailing space here), and a
  // trailing space counts as a laid-out character but not as line width.
  const TextLayout word = LayoutText(*fonts, kFontSans, "Level 12", Box(0, 0));
  EXPECT_NEAR(word.CharacterWidthSum(), word.Width(), 0.01f);
  const TextLayout trailing = LayoutText(*fonts, kFontSans, "Level 12 ", Box(0, 0));
  EXPECT_NEAR(trailing.Width(), word.Width(), 0.01f);
  EXPECT_GT(trailing.CharacterWidthSum(), word.CharacterWidthSum());
  // Twice the size, twice the width (layout is unhinted and scales linearly).
  const TextLayout big = LayoutText(*fonts, kFontSans, "Level 12", Box(0, 0, 40));
  EXPECT_NEAR(big.Width(), word.Width() * 2, 0.05f);

  const TextSize preferred = PreferredTextSize(*fonts, kFontSans, "aaa bbb ccc", Box(40, 10));
  const TextLayout unwrapped = LayoutText(*fonts, kFontSans, "aaa bbb ccc", Box(0, 0));
  EXPECT_NEAR(preferred.width, unwrapped.Width(), 0.01f);
  EXPECT_GT(preferred.height, unwrapped.Height() * 2);  // wrapped to 40 px it takes several lines
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
  TextSettings s = Box(200, 60);
  s.bestFit = true;
  s.bestFitMinSize = 8;
  s.bestFitMaxSize = 60;
  const std::string text = "A sentence that needs to shrink to fit";
  const TextLayout fitted = LayoutText(*fonts, kFontSans, text, s);
  EXPECT_LT(fitted.fontSize, 60);
  EXPECT_LE(fitted.Height(), 60.5f);
  EXPECT_FALSE(fitted.truncated);
  TextSettings bigger = s;
  bigger.bestFit = false;
  bigger.fontSize = fitted.fontSize + 1;
  bigger.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_GT(LayoutText(*fonts, kFontSans, text, bigger).Height(), 60.5f);
}

TEST_F(TextLayoutTest, MalformedUtf8AndUnknownFontsAreHarmless) {
  const std::string bad = std::string("ok") + "\xC3" + "\xFF" + "\xE2\x82";
  const TextLayout layout = LayoutText(*fonts, kFontSans, bad, Box(0, 0));
  EXPECT_EQ(layout.glyphs.size(), 2u + 4u);  // a replacement character per bad byte
  EXPECT_TRUE(LayoutText(*fonts, "NoSuchFont", "text", Box(100, 100)).IsEmpty());
  EXPECT_TRUE(LayoutText(*fonts, kFontSans, "", Box(100, 100)).IsEmpty());
}

TEST(Utf8Test, DecodesAndReplacesMalformedSequences) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  const Case cases[] = {
      {"a\xC3\xA9", U"aé"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xE2\x82", U"\uFFFD\uFFFD"},                      // cut short at the end
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    const DecodedText decoded = DecodeUtf8(c.bytes);
    EXPECT_EQ(std::u32string(decoded.codepoints.begin(), decoded.codepoints.end()), c.expected);
  }
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9z").byteOffsets, (std::vector<uint32_t>{0, 1, 3}));
}

TEST(FontLibraryTest, MissingAndCorruptFilesLogTheFileAndTheReason) {
  LogCapture log;
  FontLibrary fonts;
  EXPECT_EQ(fonts.LoadFaceFile("/nonexistent/font.ttf"), -1);
  const std::string corrupt = std::string(TUFFLE_BINARY_DIR) + "/corrupt-font.ttf";
  {
    std::ofstream out(corrupt, std::ios::binary);
    out << "this is not a font at all, just some bytes";
  }
  EXPECT_EQ(fonts.LoadFaceFile(corrupt), -1);
  EXPECT_EQ(fonts.LoadFaceBytes({}, 0, "empty asset"), -1);
  // Files are mapped, not read: an empty file and a folder must be refused before mapping.
  const std::string empty = std::string(TUFFLE_BINARY_DIR) + "/empty-font.ttf";
  std::ofstream(empty, std::ios::binary | std::ios::trunc).close();
  EXPECT_EQ(fonts.LoadFaceFile(empty), -1);
  EXPECT_EQ(fonts.LoadFaceFile(TUFFLE_BINARY_DIR), -1);
  const auto errors = log.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_NE(errors[0].find("/nonexistent/font.ttf"), std::string::npos);
  EXPECT_NE(errors[1].find("corrupt-font.ttf"), std::string::npos);
  EXPECT_NE(errors[2].find("empty asset"), std::string::npos);
  EXPECT_NE(errors[3].find("empty-font.ttf': cannot load: empty file"), std::string::npos) << errors[3];
  EXPECT_NE(errors[4].find("not a regular file"), std::string::npos) << errors[4];
  // A font made of nothing usable lays out empty; the game goes on.
  fonts.DefineFont("Broken", {-1, 7});
  EXPECT_TRUE(fonts.HasFont("Broken"));
  EXPECT_TRUE(LayoutText(fonts, "Broken", "text", {}).IsEmpty());
}

}  // namespace
}  // namespace Engine
