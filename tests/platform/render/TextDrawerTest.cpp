// The glyph cache behind text drawing, on the null backend: atlas packing, page growth, the
// reset at the start of a frame over budget, and the quads it appends.
#include "platform/render/TextDrawer.h"

#include <gtest/gtest.h>

#include <set>

namespace Engine {
namespace {

TEST(GlyphShelfPackerTest, PacksRowsWithPaddingAndReportsAFullPage) {
  GlyphShelfPacker packer(32);
  int x = 0, y = 0;
  ASSERT_TRUE(packer.Pack(10, 8, x, y));
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  ASSERT_TRUE(packer.Pack(10, 4, x, y));
  EXPECT_EQ(x, 13);  // 1 px of padding on each side
  ASSERT_TRUE(packer.Pack(10, 4, x, y));
  EXPECT_EQ(y, 11);                        // no room left on the first shelf (10 tall with padding)
  EXPECT_FALSE(packer.Pack(40, 2, x, y));  // wider than the page
  ASSERT_TRUE(packer.Pack(30, 10, x, y));
  EXPECT_FALSE(packer.Pack(30, 10, x, y));  // the page is full
  packer.Reset();
  EXPECT_TRUE(packer.Pack(30, 10, x, y));
}

class TextDrawerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (fonts.LoadSystemFonts() < 2) GTEST_SKIP() << "needs fonts-noto-core and fonts-noto-cjk";
    renderer = CreateNullRenderer();
  }
  FontLibrary fonts;
  std::unique_ptr<Renderer> renderer;
};

TEST_F(TextDrawerTest, GrowsPagesAndStartsAgainWhenOverBudget) {
  TextDrawer text(fonts, *renderer, 64, 1);  // tiny pages, a budget of one
  TextSettings settings;
  settings.fontSize = 30;
  const TextLayout layout = LayoutText(fonts, kFontSans, "ABCDEFGH 숨은그림", settings);
  DrawList list;
  text.Draw(list, layout, {10, 10}, {});
  EXPECT_GT(text.PageCount(), 1);
  // Every quad samples inside its page, and every page it uses exists.
  std::set<TextureId> pages;
  for (int p = 0; p < text.PageCount(); ++p) pages.insert(text.PageTexture(p));
  for (const DrawCommand& c : list.Commands()) EXPECT_TRUE(pages.count(c.state.texture));
  for (const DrawVertex& v : list.Vertices()) {
    EXPECT_GE(v.u, 0);
    EXPECT_LE(v.u, 1);
    EXPECT_GE(v.v, 0);
    EXPECT_LE(v.v, 1);
  }
  EXPECT_EQ(list.Vertices().size(), 4u * 12u);  // one quad a glyph, none for the space

  text.BeginFrame();  // over budget: one clean page, nothing cached
  EXPECT_EQ(text.PageCount(), 1);
  EXPECT_EQ(text.CachedGlyphs(), 0u);
  DrawList again;
  text.Draw(again, layout, {10, 10}, {});
  EXPECT_EQ(again.Vertices().size(), list.Vertices().size());
  for (size_t i = 0; i < again.Vertices().size(); ++i) {
    EXPECT_FLOAT_EQ(again.Vertices()[i].x, list.Vertices()[i].x);  // the same picture
  }
}

TEST_F(TextDrawerTest, PlacesGlyphsOnThePixelGridAtTheLayoutPositions) {
  TextDrawer text(fonts, *renderer);
  TextSettings settings;
  settings.fontSize = 20;
  const TextLayout layout = LayoutText(fonts, kFontSans, "Il", settings);
  DrawList list;
  text.Draw(list, layout, {100.3f, 50.6f}, {1, 0, 0, 1});
  ASSERT_EQ(list.Vertices().size(), 8u);
  const DrawVertex& first = list.Vertices()[0];
  EXPECT_FLOAT_EQ(first.x, std::round(first.x));
  EXPECT_NEAR(first.x, 100.3f + layout.glyphs[0].x, 3.0f);
  EXPECT_LT(first.y, 50.6f + layout.lines[0].baseline);  // the top of "I" is above its baseline
  EXPECT_EQ(first.color, PackColor({1, 0, 0, 1}));
  EXPECT_EQ(list.Commands().size(), 1u);  // one page, one draw
  // Transparent text adds nothing.
  DrawList none;
  text.Draw(none, layout, {0, 0}, {1, 1, 1, 0});
  EXPECT_TRUE(none.Commands().empty());
}

}  // namespace
}  // namespace Engine
