// The rules that keep a stage picture fair and fit for everyone, one by one: the clip filter
// turns away writing, brands, weapons and unsuitable subjects by folder, keyword and source; a
// drawing cut by a straight line is told from one with a flat base; the look signature finds a
// copy, a mirror and a recolour but not another drawing; a drawing that reaches past its page is
// rendered whole and crisp at the size asked; the stage screen's buttons and bar land where the
// screen document puts them, for every shape, and keep pieces out; the generator's look-alike
// call refuses a picture holding a copy or a mirrored copy of a piece, and names the place.
#include <gtest/gtest.h>

#include <cmath>

#include <fmt/format.h>

#include "contentgen/ClipArt.h"
#include "contentgen/ClipFilter.h"
#include "contentgen/Files.h"
#include "contentgen/LookAlikes.h"
#include "contentgen/SceneArt.h"
#include "contentgen/StageScreen.h"

namespace Contentgen {
namespace {

std::string Svg(const std::string& body, const std::string& meta = "") {
  return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:dc='http://purl.org/dc/elements/1.1/' "
         "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#' width='100' height='80'>" +
         meta + body + "</svg>";
}
const std::string kShape = "<ellipse cx='50' cy='40' rx='45' ry='35' fill='#c33'/>";

TEST(ClipFilter, KeepsOutWritingBrandsWeaponsAndUnsuitableSubjects) {
  struct Case {
    const char* path;
    std::string source;
    bool rejected;
  };
  const Case cases[] = {
      {"food/fruit/apple.svg", Svg(kShape, "<dc:title>An Apple</dc:title><rdf:li>fruit</rdf:li>"), false},
      {"animals/mammals/cat.svg", Svg(kShape), false},
      {"food/fruit/label.svg", Svg(kShape + "<text x='10' y='20'>Fresh</text>"), true},
      {"toys/blocks.svg", Svg(kShape + "<g id='text4021'><path d='M0 0h5v5z'/></g>"), true},
      {"toys/sign.svg", Svg("<path style='font-family:Sans' d='M0 0h5v5z'/>"), true},
      {"food/photo.svg", Svg("<image href='data:image/png;base64,AAAA' width='10' height='10'/>"), true},
      {"food/cola.svg", Svg(kShape, "<rdf:li>coca</rdf:li><rdf:li>cola</rdf:li>"), true},
      {"tools/weapons/sword.svg", Svg(kShape), true},
      {"tools/hammer.svg", Svg(kShape, "<dc:title>Toy gun</dc:title>"), true},
      {"people/clothing/pantyhose/leg.svg", Svg(kShape), true},
      {"animals/pinup_girl.svg", Svg(kShape), true},
      {"food/beverages/alcohol/beer.svg", Svg(kShape), true},
      {"transportation/vehicles/jibe.svg", Svg(kShape, "<dc:title>Jibe Diagram (Sailing)</dc:title>"), true},
      {"recreation/music/clock_tower.svg", Svg(kShape), true},
      {"food/desserts/cake.svg", Svg(kShape, "<desc>You can see a sign of spring on it.</desc>"), false},
  };
  for (const auto& c : cases) {
    auto why = RejectReason(c.path, c.source);
    EXPECT_EQ(why.has_value(), c.rejected) << c.path << ": " << why.value_or("kept");
  }
}

// A disc of diameter d; cut through its middle on the left, or cut flat at the bottom (a base).
Image Disc(int d, bool cutLeft, bool flatBottom) {
  const int w = cutLeft ? d / 2 : d, h = flatBottom ? d * 85 / 100 : d;
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = x + 0.5 + (cutLeft ? d / 2.0 : 0) - d / 2.0, dy = y + 0.5 - d / 2.0;
      if (dx * dx + dy * dy <= d * d / 4.0) img.At(x, y) = 0xff3366ccu;
    }
  return img;
}

TEST(ClipFilter, TellsACutDrawingFromAFlatBase) {
  EXPECT_FALSE(LooksCutStraight(Disc(60, false, false)));
  EXPECT_FALSE(LooksCutStraight(Disc(60, false, true))) << "things stand on flat bases";
  EXPECT_TRUE(LooksCutStraight(Disc(60, true, false))) << "a half disc cut along its left side";
}

TEST(ClipFilter, OneDrawingCopiedMirroredOrRecolouredLooksTheSame) {
  // An asymmetric drawing: a big blob with a small one on its right.
  Image a(80, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) {
      const double d1 = std::hypot(x - 30, y - 30), d2 = std::hypot(x - 66, y - 16);
      if (d1 < 26) a.At(x, y) = 0xff2050a0u;
      if (d2 < 10) a.At(x, y) = 0xffe0c020u;
    }
  Image recolour = a;
  for (int i = 0; i < 80 * 60; ++i)
    if (recolour.Data()[i])
      recolour.Data()[i] = recolour.Data()[i] == 0xff2050a0u ? 0xff3a6ab4u : 0xffd0b030u;
  Image other(80, 60);  // another drawing of the same size: a ring
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) {
      const double d = std::hypot(x - 40, y - 30);
      if (d < 28 && d > 16) other.At(x, y) = 0xff2050a0u;
    }
  const LookSignature sa = SignatureOf(a);
  EXPECT_LT(LookDistance(sa, SignatureOf(a)), 1e-9);
  EXPECT_LT(LookDistance(sa, SignatureOf(Mirrored(a))), kSameLook);
  EXPECT_LT(LookDistance(sa, SignatureOf(recolour)), kSameLook);
  EXPECT_GT(LookDistance(sa, SignatureOf(other)), kSameLook);
  EXPECT_GT(LookDistance(sa, SignatureOf(Scaled(a, 0.5).Crop({0, 0, 40, 20}))), kSameLook)
      << "other proportions";
}

TEST(ClipArt, RendersTheWholeDrawingFromItsSourceAtTheSizeAsked) {
  const std::string dir = ::testing::TempDir() + "/contentgen_render";
  MakeDirs(dir);
  // A red bar that reaches past the page on both sides, over a blue disc.
  const std::string path = dir + "/bar.svg";
  WriteText(path,
            "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
            "<circle cx='50' cy='50' r='30' fill='#22c'/><rect x='-20' y='40' width='140' height='20' "
            "fill='#c22'/></svg>");
  std::string why;
  Clip clip;
  Image preview = ClipLibrary::Rasterise(path, 100, &why, 3.0, &clip);
  ASSERT_FALSE(preview.Empty()) << why;
  EXPECT_EQ(preview.Width(), 140) << "the parts past the page are drawn, not cut along its edge";
  ASSERT_TRUE(clip.source);
  clip.image = preview;
  ClipLibrary lib;
  const Image rendered = lib.Render(clip, 560, 400, false);
  const Image scaled = Scaled(preview, 4.0);
  ASSERT_EQ(scaled.Width(), 560);
  // Rendered at the size shown, an edge is one partly covered pixel across; a preview scaled up
  // four times smears it over several.
  auto soft = [](const Image& img) {
    int n = 0;
    for (int i = 0; i < img.Width() * img.Height(); ++i) {
      const int a = Image::Alpha(img.Data()[i]);
      n += a > 20 && a < 235;
    }
    return n;
  };
  EXPECT_LT(soft(rendered) * 2, soft(scaled))
      << soft(rendered) << " soft pixels rendered, " << soft(scaled) << " scaled";
  EXPECT_EQ(Image::Alpha(rendered.At(2, 200)), 255) << "the bar's end past the page is drawn";
}

// A plain picture with a drawing (a ring with a dot off its centre) at (x, y).
void DrawMark(Image& img, int x, int y) {
  for (int j = 0; j < 40; ++j)
    for (int i = 0; i < 40; ++i) {
      const double d = std::hypot(i - 20, j - 20), e = std::hypot(i - 27, j - 12);
      if ((d < 18 && d > 11) || e < 5) img.At(x + i, y + j) = 0xff302820u;
    }
}

TEST(LookAlikes, AComposedPictureWithACopyOfAPieceIsRefused) {
  StageArt art;
  art.plain = Image(400, 240);
  Fill(art.plain, Color::Hex(0xd8d0c0));
  DrawMark(art.plain, 40, 60);
  PieceArt piece;
  piece.rect = {40, 60, 40, 40};
  Image mask(40, 40);
  Fill(mask, Color{0, 0, 0, 1});
  piece.sprite = CutSprite(art.plain, piece.rect, mask);
  art.pieces.push_back(piece);
  EXPECT_TRUE(LookAlikesIn(art).empty()) << "one drawing, no decoy";
  Image copy = art.plain;
  DrawMark(copy, 300, 150);
  std::swap(art.plain, copy);
  auto found = LookAlikesIn(art);
  ASSERT_FALSE(found.empty());
  EXPECT_NE(found[0].find("looks like 300,150"), std::string::npos) << found[0];
  std::swap(art.plain, copy);
  Image mirrored = art.plain;
  const Image flipped = Mirrored(art.plain.Crop(piece.rect));
  for (int j = 0; j < 40; ++j)
    for (int i = 0; i < 40; ++i) mirrored.At(200 + i, 20 + j) = flipped.At(i, j);
  art.plain = mirrored;
  found = LookAlikesIn(art);
  ASSERT_FALSE(found.empty());
  EXPECT_NE(found[0].find("looks like 200,20 mirrored"), std::string::npos) << found[0];
}

TEST(StageScreen, ButtonsAndBarLandWhereTheDocumentPutsThem) {
  auto text = ReadText(std::string(TUFFLE_SOURCE_DIR) + "/content/Resource/ingame/03_Ingame.prefab");
  ASSERT_TRUE(text);
  std::string error;
  auto layout = ReadStageScreenLayout(*text, 1250, 768, &error);
  ASSERT_TRUE(layout) << error;
  auto find = [&](const std::string& element, const std::string& shape) -> Rect {
    for (const auto& a : layout->keepOut)
      if (a.element == element && a.shape == shape) return a.rect;
    ADD_FAILURE() << element << " at " << shape << " is not among the areas";
    return {};
  };
  // 4:3 at scale 1: the canvas is 1024 x 768 over the middle of the picture (113 cut each side).
  // The hint button (96 x 96, 70 from the right, centre 160 above the bottom) and the bar (96 high).
  EXPECT_EQ(find("hint_btn", "1024x768 (4:3), at layout size").x, 1137 - 118);
  EXPECT_EQ(find("hint_btn", "1024x768 (4:3), at layout size").y, 768 - 208);
  EXPECT_EQ(find("hint_btn", "1024x768 (4:3), at layout size").w, 96);
  EXPECT_EQ(find("_goHideBg", "1024x768 (4:3), at layout size").y, 768 - 96);
  EXPECT_EQ(find("pause_btn", "1024x768 (4:3), at layout size").x, 113 + 22);
  // 13:6 fitted: the picture is scaled by 1664 / 1250 and its top and bottom are cut.
  const Rect bar = find("_goHideBg", "1664x768 (13:6), fitted");
  EXPECT_NEAR(bar.y, (672 + (768 * 1664.0 / 1250 - 768) / 2) * 1250 / 1664, 1.0);
  EXPECT_GE(layout->visible.x, 113);
  EXPECT_LE(layout->visible.Right(), 1137);
  EXPECT_GE(layout->visible.y, 95);
  // Level 18's piece under the hint button (centre 1182, 590) would be refused now.
  EXPECT_FALSE(layout->Allows({1182 - 40, 590 - 40, 80, 80}));
  EXPECT_TRUE(layout->Allows({600, 400, 80, 80}));
  for (const char* bad :
       {"", "[1, 2]", "{\"roots\": [{\"name\": \"Canvas\"}]}",
        "{\"roots\": [{\"name\": \"Canvas\", \"components\": [{\"type\": \"Canvas\"}]}]}"}) {
    error.clear();
    EXPECT_FALSE(ReadStageScreenLayout(bad, 1250, 768, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

}  // namespace
}  // namespace Contentgen
