// The geometry of the colour reveal: segment crossings, the room around a find, and the
// texture placement that keeps the coloured picture over the plain one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "stage/MathHelper.h"
#include "stage/StageTypes.h"

namespace WenloSoft {
namespace {

using Engine::Vector2;

TEST(RectOverlaps, InteriorsMeetEdgesDoNot) {
  const struct {
    PieceRect a, b;
    bool overlaps;
  } cases[] = {
      {{0, 0, 100, 100}, {50, 50, 100, 100}, true},
      {{0, 0, 100, 100}, {100, 0, 50, 50}, false},   // touching on the right edge
      {{0, 0, 100, 100}, {0, 100, 50, 50}, false},   // touching on the bottom edge
      {{0, 0, 100, 100}, {10, 10, 5, 5}, true},      // contained
      {{0, 0, 100, 100}, {200, 200, 5, 5}, false},
      {{0, 0, 100, 100}, {99, 99, 5, 5}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RectOverlaps(c.a, c.b), c.overlaps);
    EXPECT_EQ(RectOverlaps(c.b, c.a), c.overlaps);
  }
}

TEST(LineLine, CrossingsIncludeTheEnds) {
  auto hit = MathHelper::lineLine({0, 0}, {10, 10}, {0, 10}, {10, 0});
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->x, 5);
  EXPECT_FLOAT_EQ(hit->y, 5);
  EXPECT_TRUE(MathHelper::lineLine({0, 0}, {10, 0}, {10, -5}, {10, 5}));   // an end on the other segment
  EXPECT_FALSE(MathHelper::lineLine({0, 0}, {9, 0}, {10, -5}, {10, 5}));   // short of it
  EXPECT_FALSE(MathHelper::lineLine({0, 0}, {10, 0}, {0, 1}, {10, 1}));    // parallel
  EXPECT_FALSE(MathHelper::lineLine({0, 0}, {10, 0}, {2, 0}, {8, 0}));     // collinear counts as parallel
}

TEST(LineRectIntersection, AnswersTheCrossingNearestTheStart) {
  // From the left into a 20 x 20 box centred at (50, 0): the left edge at x 40 is nearest.
  auto hit = MathHelper::LineRectIntersection({0, 0}, {50, 0}, {50, 0}, {20, 20});
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->x, 40);
  // Through the whole box: still the near edge.
  hit = MathHelper::LineRectIntersection({0, 0}, {100, 0}, {50, 0}, {20, 20});
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->x, 40);
  // A start inside the box reaching its centre crosses nothing.
  EXPECT_FALSE(MathHelper::LineRectIntersection({45, 0}, {50, 0}, {50, 0}, {20, 20}));
}

TEST(MaskSize, FollowsTheRoomAroundTheFind) {
  const MaskSizeSettings defaults;
  // Nobody near: the random factor itself.
  EXPECT_FLOAT_EQ(MaskSizeFor({0, 0}, {}, 0.9f, defaults), 0.9f);
  // A neighbour whose touch target (60 x 60) starts 60 units away: 60 x r / 150.
  EXPECT_FLOAT_EQ(MaskSizeFor({0, 0}, {{{90, 0}, {60, 60}}}, 0.8f, defaults), 60 * 0.8f / 150);
  // The nearest of two counts; a margin shrinks the room.
  EXPECT_FLOAT_EQ(MaskSizeFor({0, 0}, {{{200, 0}, {60, 60}}, {{0, 120}, {60, 60}}}, 1, defaults), 90.0f / 150);
  MaskSizeSettings margin;
  margin.heart_boundary = 10;
  EXPECT_FLOAT_EQ(MaskSizeFor({0, 0}, {{{90, 0}, {60, 60}}}, 1, margin), 50.0f / 150);
  // A far neighbour gives more than the reference room, up to the cap of 200 / 150.
  EXPECT_FLOAT_EQ(MaskSizeFor({0, 0}, {{{1000, 0}, {60, 60}}}, 1, defaults), 200.0f / 150);
  // A neighbour whose enlarged target holds the find does not count.
  EXPECT_FLOAT_EQ(MaskSizeFor({0, 0}, {{{10, 0}, {60, 60}}}, 1, defaults), 1.0f);
}

TEST(MaskTextureMatrix, MapsThePicturesScreenRectangleOntoTheTexture) {
  // The view is 1280 x 720; the picture is 1000 x 600 on it, its centre moved by (100, -40).
  const Vector2 view{1280, 720};
  const Vector2 picture{1000, 600};
  const Vector2 offset{100, -40};
  const TextureMatrix m = MaskTextureMatrix(view, picture, offset);
  auto uv = [&](Vector2 viewPoint) {  // a point of the view, origin bottom-left
    return Vector2{viewPoint.x / view.x * m.scale.x + m.offset.x, viewPoint.y / view.y * m.scale.y + m.offset.y};
  };
  const Vector2 centre{view.x / 2 + offset.x, view.y / 2 + offset.y};
  const Vector2 bottomLeft = uv(centre - picture / 2);
  const Vector2 topRight = uv(centre + picture / 2);
  EXPECT_NEAR(bottomLeft.x, 0, 1e-5);
  EXPECT_NEAR(bottomLeft.y, 0, 1e-5);
  EXPECT_NEAR(topRight.x, 1, 1e-5);
  EXPECT_NEAR(topRight.y, 1, 1e-5);
}

TEST(DiscsCoverRect, AnswersTrueOnlyWhenNoPointIsLeftOut) {
  const Engine::Rect picture{0, 0, 400, 200};
  const struct {
    std::vector<CoverDisc> discs;
    bool covers;
  } cases[] = {
      {{}, false},
      {{{{200, 100}, 230}}, true},                      // half diagonal 223.6: all in
      {{{{200, 100}, 215}}, false},                     // the corners stay out
      {{{{100, 100}, 150}, {{300, 100}, 150}}, true},   // two halves that overlap
      {{{{100, 100}, 120}, {{300, 100}, 120}}, false},  // the halves leave the corners out
      {{{{0, 0}, 2000}}, true},                         // far larger than the picture
      {{{{200, 100}, 500}, {{0, 0}, 0}}, true},         // an empty disc changes nothing
      {{{{-400, 100}, 600}}, false},                    // reaches only the left part
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(DiscsCoverRect(picture, cases[i].discs), cases[i].covers) << "case " << i;
}

TEST(MaskCoverRadius, IsTheDiscTheShapeColoursWhole) {
  // A 64 x 64 texture whose right half is a 32 x 32 shape: alpha 255 within 12 pixels of its
  // centre, 40 (below the threshold) out to 14 pixels, 0 beyond. Drawn at 160 x 160 units, one
  // pixel is 5 units.
  const int w = 64, h = 64;
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 32; x < 64; ++x) {
      const float d = std::hypot(x - 32 + 0.5f - 16, y + 0.5f - 16);
      rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] = d <= 12 ? 255 : d <= 14 ? 40 : 0;
    }
  const float r = MaskCoverRadius(rgba, w, h, 32, 0, 64, 32, {160, 160}, 0.16f);
  // The nearest pixel under the threshold lies just past 12 pixels (60 units); less one pixel's
  // diagonal for the sampling.
  EXPECT_GT(r, 60 - 5 * std::sqrt(2.0f) - 1);
  EXPECT_LT(r, 60);
  // A lower threshold lets the faint ring count.
  EXPECT_GT(MaskCoverRadius(rgba, w, h, 32, 0, 64, 32, {160, 160}, 0.1f), 70 - 5 * std::sqrt(2.0f) - 1);
  // A shape filling its rectangle is bounded by the rectangle's edge.
  std::vector<uint8_t> full(static_cast<size_t>(w) * h * 4, 255);
  EXPECT_NEAR(MaskCoverRadius(full, w, h, 0, 0, 64, 64, {128, 128}, 0.16f), 64 - 2 * std::sqrt(2.0f), 1e-3);
  // Pixels that do not hold the rectangle give nothing.
  EXPECT_EQ(MaskCoverRadius(full, w, h, 0, 0, 65, 64, {128, 128}, 0.16f), 0);
  EXPECT_EQ(MaskCoverRadius(std::span<const uint8_t>(full).first(100), w, h, 0, 0, 64, 64, {128, 128}, 0.16f),
            0);
}

}  // namespace
}  // namespace WenloSoft
