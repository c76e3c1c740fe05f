// The look-alike search shared by tuffle-pack check and the content generator, on hand-made
// pictures: a piece drawn once, and the same picture with a copy, a mirrored copy, a recolour or
// another drawing planted elsewhere.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "common/PictureChecks.h"
#include "common/StageScreenView.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace PictureChecks {
namespace {

struct Rgba {
  uint8_t r, g, b, a;
};

// An RGBA image with a drawing helper.
struct Canvas {
  int w, h;
  std::vector<uint8_t> px;
  Canvas(int w_, int h_, const std::function<Rgba(int, int)>& fill) : w(w_), h(h_), px(size_t(w_) * h_ * 4) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Set(x, y, fill(x, y));
  }
  void Set(int x, int y, Rgba c) {
    uint8_t* p = &px[(size_t(y) * w + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
  }
  Rgba Get(int x, int y) const {
    const uint8_t* p = &px[(size_t(y) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  ImageView View() const { return ImageView{px, w, 0, 0, w, h}; }
  // Draws a sprite over the image at (x, y) (straight alpha), mirrored left to right on request,
  // with each colour passed through recolour.
  void Draw(
      const Canvas& sprite, int x, int y, bool mirror = false,
      const std::function<Rgba(Rgba)>& recolour = [](Rgba c) { return c; }) {
    for (int j = 0; j < sprite.h; ++j)
      for (int i = 0; i < sprite.w; ++i) {
        Rgba s = recolour(sprite.Get(mirror ? sprite.w - 1 - i : i, j));
        const double a = s.a / 255.0;
        Rgba d = Get(x + i, y + j);
        auto mix = [&](uint8_t top, uint8_t under) {
          return uint8_t(std::lround(a * top + (1 - a) * under));
        };
        Set(x + i, y + j, {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), 255});
      }
  }
};

// Busy ground: soft diagonal bands with fine grain.
Rgba Ground(int x, int y) {
  const uint8_t g = uint8_t(110 + 25 * std::sin((x + y) * 0.05) + (x * 7 + y * 13) % 9);
  return {g, g, uint8_t(g + 6), 255};
}

// An asymmetric drawing: a dark outlined blob with a bright flag on its right and stripes on its
// left, so that its mirror image differs from it. Drawn to scale, like vector art rendered at
// another size.
Canvas Drawing(int size) {
  return Canvas(size, size, [size](int x, int y) -> Rgba {
    const double u = (x + 0.5) / size - 0.5, v = (y + 0.5) / size - 0.5;  // -0.5 .. 0.5
    const double r = std::hypot(u, v), edge = 0.5 - 1.0 / size;
    if (r > edge) return {0, 0, 0, 0};
    if (r > edge - 0.07) return {30, 30, 30, 255};
    if (u > 0.125 && v < 0) return {235, 225, 200, 255};
    if (u < 0) return int((u + 0.5) * 16) % 2 ? Rgba{70, 80, 90, 255} : Rgba{170, 160, 150, 255};
    return {120, 140, 100, 255};
  });
}

// Another drawing of the same size and outline: rings instead of a flag and stripes.
Canvas OtherDrawing(int size) {
  return Canvas(size, size, [size](int x, int y) -> Rgba {
    const double r = std::hypot((x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5), edge = 0.5 - 1.0 / size;
    if (r > edge) return {0, 0, 0, 0};
    if (r > edge - 0.07) return {30, 30, 30, 255};
    return int(r * 12) % 2 ? Rgba{200, 200, 200, 255} : Rgba{90, 90, 90, 255};
  });
}

// A flat disc: nothing inside but one grey, found only by its silhouette against the ground.
Canvas FlatDisc(int size) {
  return Canvas(size, size, [size](int x, int y) -> Rgba {
    const double r = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0);
    return r > size / 2.0 - 1 ? Rgba{0, 0, 0, 0} : Rgba{225, 225, 225, 255};
  });
}

// The copy's place lies off every halving grid, the hardest case for a coarse-to-fine search.
constexpr int kW = 400, kH = 240, kPieceX = 40, kPieceY = 60, kCopyX = 273, kCopyY = 135;

struct Case {
  const char* name;
  Canvas (*sprite)(int);
  int size;
  // What is planted at kCopyX, kCopyY: nothing, the drawing, mirrored, recoloured, another one,
  // the drawing made twice or 1.41 times as large (both searched when asked for).
  enum Plant { None, Copy, Mirror, Recolour, Other, Double, Larger } plant;
  bool found;  // a look-alike is answered at the planted place
  // ... as a plain or a mirrored match, or either for a drawing that is its own mirror image
  enum Orientation { Plain, Mirrored, Either } orientation;
};

TEST(LookAlikeSearch, FindsCopiesMirrorsAndRecoloursElsewhere) {
  const Case cases[] = {
      {"a picture with the piece alone", Drawing, 48, Case::None, false, Case::Plain},
      {"a copy of the piece elsewhere", Drawing, 48, Case::Copy, true, Case::Plain},
      {"a mirrored copy", Drawing, 48, Case::Mirror, true, Case::Mirrored},
      {"a near-identical recolour (darker, less contrast, warmer)", Drawing, 48, Case::Recolour, true,
       Case::Plain},
      {"another drawing of the same outline", Drawing, 48, Case::Other, false, Case::Plain},
      {"a small piece and its copy", Drawing, 30, Case::Copy, true, Case::Plain},
      {"the drawing made twice as large", Drawing, 44, Case::Double, true, Case::Plain},
      {"the drawing made 1.41 times as large", Drawing, 50, Case::Larger, true, Case::Plain},
      {"a large piece and its mirrored copy", Drawing, 96, Case::Mirror, true, Case::Mirrored},
      {"a flat disc and its copy, told by the silhouette", FlatDisc, 40, Case::Copy, true, Case::Either},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Canvas sprite = c.sprite(c.size);
    Canvas plain(kW, kH, Ground);
    plain.Draw(sprite, kPieceX, kPieceY);
    switch (c.plant) {
      case Case::None:
        break;
      case Case::Copy:
        plain.Draw(sprite, kCopyX, kCopyY);
        break;
      case Case::Mirror:
        plain.Draw(sprite, kCopyX, kCopyY, true);
        break;
      case Case::Recolour:
        plain.Draw(sprite, kCopyX, kCopyY, false, [](Rgba s) {
          auto f = [](uint8_t v, int shift) { return uint8_t(std::clamp(int(v * 0.85) + shift, 0, 255)); };
          return Rgba{f(s.r, 12), f(s.g, 4), f(s.b, -4), s.a};
        });
        break;
      case Case::Other:
        plain.Draw(OtherDrawing(c.size), kCopyX, kCopyY);
        break;
      case Case::Double:
        plain.Draw(c.sprite(2 * c.size), kCopyX, kCopyY);
        break;
      case Case::Larger:
        plain.Draw(c.sprite(int(std::lround(c.size * 1.4142))), kCopyX, kCopyY);
        break;
    }
    LookAlikeOptions options;
    if (c.plant == Case::Double || c.plant == Case::Larger) options.scales = {1.0, 1.4142, 2.0};
    const auto found = FindLookAlikes(plain.View(), sprite.View(), kPieceX, kPieceY, options);
    if (!c.found) {
      for (const auto& f : found)
        ADD_FAILURE() << "unexpected match at " << f.x << "," << f.y << " d " << f.distance;
      continue;
    }
    ASSERT_EQ(found.size(), 1u);
    const double scale = c.plant == Case::Double ? 2 : c.plant == Case::Larger ? 1.4142 : 1;
    // A larger copy is placed to within a pixel of the coarser level it is matched at.
    const int near = scale == 1 ? 1 : 3;
    EXPECT_NEAR(found[0].x, kCopyX, near);
    EXPECT_NEAR(found[0].y, kCopyY, near);
    EXPECT_NEAR(found[0].width, c.size * scale, c.size * 0.25);
    if (c.orientation != Case::Either) {
      EXPECT_EQ(found[0].mirrored, c.orientation == Case::Mirrored);
    }
    EXPECT_LT(found[0].distance, scale == 1 ? kLookAlikeThreshold : kScaledLookAlikeThreshold);
  }
}

// The piece's own place and places mostly over it are never answered, even for a drawing that
// is its own mirror image; a copy touching the piece's rectangle is.
TEST(LookAlikeSearch, LeavesThePieceItselfOut) {
  const Canvas disc = FlatDisc(40);
  Canvas plain(kW, kH, Ground);
  plain.Draw(disc, kPieceX, kPieceY);
  EXPECT_TRUE(FindLookAlikes(plain.View(), disc.View(), kPieceX, kPieceY).empty());
  plain.Draw(disc, kPieceX + 40, kPieceY);
  const auto found = FindLookAlikes(plain.View(), disc.View(), kPieceX, kPieceY);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].x, kPieceX + 40);
}

TEST(LookAlikeSearch, AnswersNothingForWhatCannotBeJudged) {
  Canvas plain(kW, kH, Ground);
  const Canvas clear(40, 40, [](int, int) { return Rgba{200, 200, 200, 0}; });
  EXPECT_TRUE(FindLookAlikes(plain.View(), clear.View(), 10, 10).empty()) << "a sprite that shows nothing";
  ImageView beyond = plain.View();
  beyond.height = kH + 1;
  EXPECT_TRUE(FindLookAlikes(beyond, Drawing(40).View(), 10, 10).empty()) << "a view larger than its pixels";
  const Canvas big = Drawing(kH + 20);
  EXPECT_TRUE(FindLookAlikes(plain.View(), big.View(), 0, 0).empty()) << "a sprite taller than the picture";
  // A piece reaching past the picture's edge is searched with what lies inside.
  Canvas edge(kW, kH, Ground);
  const Canvas drawing = Drawing(48);
  edge.Draw(drawing, kCopyX, kCopyY);
  EXPECT_EQ(FindLookAlikes(edge.View(), drawing.View(), -10, -10).size(), 1u);
}

// ---- the stage screen's views of a picture, from the game's own stage screen document ----

std::string GameStageScreen() {
  std::ifstream in(std::filesystem::path(TUFFLE_SOURCE_DIR) / "content" / "Resource" / "ingame" /
                   "03_Ingame.prefab");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const StageScreenView* ViewNamed(const std::vector<StageScreenView>& views, const std::string& shape) {
  for (const auto& v : views)
    if (v.shape == shape) return &v;
  ADD_FAILURE() << "no view " << shape;
  return nullptr;
}

const PictureBox* CoverNamed(const StageScreenView& view, const std::string& element) {
  for (const auto& c : view.covers)
    if (c.element == element) return &c.box;
  return nullptr;
}

TEST(StageScreenViews, PlaceTheButtonsAndBarOverThePicture) {
  std::string error;
  auto views = ReadStageScreenViews(GameStageScreen(), 1250, 768, &error);
  ASSERT_TRUE(views) << error;
  // 4:3 to 13:6, each at layout size and fitted.
  EXPECT_EQ(views->size(), 2u * (5 + 23));
  struct Expected {
    const char* shape;
    PictureBox visible, hint, bar;
  };
  // At 1024x768 the 1250-wide picture loses 113 units each side; the hint button stands 70 and
  // 160 units from the screen's bottom right corner. Fitted at 16:9 the picture grows by 1.0923
  // and the buttons shrink against it.
  const Expected cases[] = {
      {"1024x768 (4:3), at layout size", {113, 0, 1137, 768}, {1019, 560, 1115, 656}, {113, 672, 1137, 768}},
      {"1024x768 (4:3), fitted", {113, 0, 1137, 768}, {1019, 560, 1115, 656}, {113, 672, 1137, 768}},
      {"1365x768 (16:9), fitted",
       {0, 32.4, 1250, 735.6},
       {1141.9, 545.1, 1229.8, 633.0},
       {0, 647.7, 1250, 735.6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    const StageScreenView* view = ViewNamed(*views, c.shape);
    ASSERT_TRUE(view);
    const PictureBox* hint = CoverNamed(*view, "hint_btn");
    const PictureBox* bar = CoverNamed(*view, "_goHideBg");
    ASSERT_TRUE(hint && bar);
    for (auto [got, want] : {std::pair{view->visible, c.visible}, {*hint, c.hint}, {*bar, c.bar}}) {
      EXPECT_NEAR(got.x0, want.x0, 0.5);
      EXPECT_NEAR(got.y0, want.y0, 0.5);
      EXPECT_NEAR(got.x1, want.x1, 0.5);
      EXPECT_NEAR(got.y1, want.y1, 0.5);
    }
    EXPECT_TRUE(CoverNamed(*view, "pause_btn"));
    // The picture's own button and the templates' are not covers.
    EXPECT_FALSE(CoverNamed(*view, "orignal_image_hide"));
    EXPECT_FALSE(CoverNamed(*view, "btn"));
  }
  // The piece of level 18 that sat under the hint button (centre 1182,590) does at 16:9.
  EXPECT_TRUE(CoverNamed(*ViewNamed(*views, "1365x768 (16:9), fitted"), "hint_btn")->Contains(1182, 590));
}

TEST(StageScreenViews, RefuseWhatIsNotAStageScreen) {
  const char* bad[] = {"not json", R"({"roots":[{"name":"Canvas"}]})",
                       R"({"roots":[{"name":"Canvas","components":[{"type":"Canvas"}]}]})"};
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(ReadStageScreenViews(text, 1250, 768, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
}  // namespace PictureChecks
