// Image modes as tables of cases: simple, sliced corners and edges, linear and radial fills.
#include "platform/render/ImageGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine {
namespace {

// The area the mesh covers (sum of |triangle areas|), in pixels.
float CoveredArea(const Mesh& mesh) {
  // Half the cross product of two edges gives a triangle's area, and the absolute value makes its
  // winding irrelevant. Overlapping triangles are counted twice, so comparing with the expected
  // area reveals overlaps as well as gaps.
  float area = 0;
  // Written as i + 2 < size because size() - 2 would wrap around for an empty mesh.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const DrawVertex& a = mesh.vertices[mesh.indices[i]];
    const DrawVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const DrawVertex& c = mesh.vertices[mesh.indices[i + 2]];
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

// Whether a screen point lies inside some triangle of the mesh.
bool Covers(const Mesh& mesh, float x, float y) {
  // Each d value tells on which side of one edge the point lies. Inside a triangle the three never
  // have opposite signs, whichever way it winds. Zero counts as neither sign, so a point exactly
  // on an edge is covered.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const DrawVertex& a = mesh.vertices[mesh.indices[i]];
    const DrawVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const DrawVertex& c = mesh.vertices[mesh.indices[i + 2]];
    const float d1 = (x - b.x) * (a.y - b.y) - (a.x - b.x) * (y - b.y);
    const float d2 = (x - c.x) * (b.y - c.y) - (b.x - c.x) * (y - c.y);
    const float d3 = (x - a.x) * (c.y - a.y) - (c.x - a.x) * (y - a.y);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    if (!(negative && positive)) return true;
  }
  return false;
}

// The vertex at a screen position (sliced meshes share positions between cells).
const DrawVertex* VertexAt(const Mesh& mesh, float x, float y) {
  // Returns the first match within a thousandth of a pixel, or null, so callers check the pointer
  // before reading through it. The pointer goes into the mesh's vertex array and does not outlast
  // a change to it.
  for (const DrawVertex& v : mesh.vertices) {
    if (std::abs(v.x - x) < 1e-3f && std::abs(v.y - y) < 1e-3f) return &v;
  }
  return nullptr;
}

// Spans x 100..300 and y 50..250. The unequal, non-zero offsets make a builder that forgets the
// origin or swaps the axes fail.
const PixelRect kRect{100, 50, 200, 200};

TEST(ImageGeometryTest, SimpleMapsCornersAndPacksColour) {
  // The arguments are the sheet size, then the sprite's x, y, width and height in texels. Here u
  // runs from 64/256 to 128/256 and v from 32/128 to 64/128.
  SpriteFrame sprite = SpriteFrame::FromSheet(256, 128, 64, 32, 64, 32);
  Mesh mesh;
  BuildSimpleImage(mesh, kRect, sprite, {1, 0, 0, 0.5f});
  ASSERT_EQ(mesh.vertices.size(), 4u);
  ASSERT_EQ(mesh.indices.size(), 6u);
  const DrawVertex* topLeft = VertexAt(mesh, 100, 50);
  const DrawVertex* bottomRight = VertexAt(mesh, 300, 250);
  ASSERT_TRUE(topLeft && bottomRight);
  EXPECT_FLOAT_EQ(topLeft->u, 0.25f);
  EXPECT_FLOAT_EQ(topLeft->v, 0.25f);
  EXPECT_FLOAT_EQ(bottomRight->u, 0.5f);
  EXPECT_FLOAT_EQ(bottomRight->v, 0.5f);
  // An alpha of 0.5 is 127.5 out of 255 and rounds up to 0x80.
  EXPECT_EQ(topLeft->color, 0x800000ffu);  // bytes r, g, b, a = ff 00 00 80
}

TEST(ImageGeometryTest, PreserveAspectCentresTheSprite) {
  SpriteFrame sprite = SpriteFrame::FromSheet(100, 50, 0, 0, 100, 50);
  Mesh mesh;
  // The 2:1 sprite is limited by the width of 200, so it is 100 high. The 100 pixels left over are
  // split evenly, which puts it at y 100..200.
  BuildSimpleImage(mesh, kRect, sprite, {}, true);
  EXPECT_TRUE(VertexAt(mesh, 100, 100));  // 200 x 100, centred vertically
  EXPECT_TRUE(VertexAt(mesh, 300, 200));
}

// Each rectangle starts at 0, 0, so the inner lines are the scaled borders measured from its
// edges. In the first case the right line is 300 - 12 = 288 and the bottom one 100 - 20 = 80.
struct SlicedCase {
  const char* name;
  PixelRect rect;
  float borderScale;
  // Expected inner grid lines (x of the left/right borders, y of the top/bottom borders).
  float innerLeft, innerRight, innerTop, innerBottom;
  size_t cells;  // shrunk borders meet, leaving no middle row or column
};

TEST(ImageGeometryTest, SlicedKeepsCornersAndShrinksBordersThatDoNotFit) {
  // A 64 x 64 sprite with borders left 10, bottom 20, right 12, top 8.
  const SpriteFrame sprite = SpriteFrame::FromSheet(128, 128, 64, 0, 64, 64, 10, 20, 12, 8);
  // Borders that do not fit shrink in proportion. At a width of 11, left 10 and right 12 are
  // halved to 5 and 6 and meet at x 5; at a height of 14, top 8 and bottom 20 become 4 and 10 and
  // meet at y 4. The middle column or row is then gone, leaving 2 x 3 cells.
  const SlicedCase cases[] = {
      {"large", {0, 0, 300, 100}, 1, 10, 288, 8, 80, 9},
      {"scaled by the canvas", {0, 0, 300, 100}, 2, 20, 276, 16, 60, 9},
      {"narrower than both borders", {0, 0, 11, 100}, 1, 5, 5, 8, 80, 6},
      {"lower than both borders", {0, 0, 300, 14}, 1, 10, 288, 4, 4, 6},
  };
  for (const SlicedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh mesh;
    BuildSlicedImage(mesh, c.rect, sprite, {}, true, c.borderScale);
    EXPECT_EQ(mesh.indices.size(), c.cells * 6u);
    // The cells must tile the rectangle exactly, even when the borders have been shrunk.
    EXPECT_NEAR(CoveredArea(mesh), c.rect.width * c.rect.height, 0.01f);
    const DrawVertex* innerTopLeft = VertexAt(mesh, c.innerLeft, c.innerTop);
    const DrawVertex* innerBottomRight = VertexAt(mesh, c.innerRight, c.innerBottom);
    ASSERT_TRUE(innerTopLeft && innerBottomRight);
    // VertexAt returns the first match, whose texture coordinate may belong to the cell on either
    // side of the seam.
    if (c.cells != 9) continue;  // where borders meet two vertices share a position
    // The texture side of the corners never changes: the border texels stay the border texels.
    EXPECT_FLOAT_EQ(innerTopLeft->u, (64.0f + 10) / 128);
    EXPECT_FLOAT_EQ(innerTopLeft->v, 8.0f / 128);
    // The sprite's right edge is at texel 64 + 64 = 128, and the border takes 12 off it.
    EXPECT_FLOAT_EQ(innerBottomRight->u, (128.0f - 12) / 128);
    EXPECT_FLOAT_EQ(innerBottomRight->v, (64.0f - 20) / 128);
  }
}

TEST(ImageGeometryTest, SlicedWithoutCentreOrBordersAndZeroBorders) {
  const SpriteFrame framed = SpriteFrame::FromSheet(64, 64, 0, 0, 64, 64, 8, 8, 8, 8);
  Mesh hollow;
  // Passing false leaves out the middle cell, so eight of the nine remain.
  BuildSlicedImage(hollow, kRect, framed, {}, false);
  EXPECT_EQ(hollow.indices.size(), 8u * 6u);
  // The centre of the rectangle is a hole, while the next probe, 4 pixels in from the left edge,
  // falls in the border.
  EXPECT_FALSE(Covers(hollow, 200, 150));
  EXPECT_TRUE(Covers(hollow, 104, 150));

  const SpriteFrame leftOnly = SpriteFrame::FromSheet(64, 64, 0, 0, 64, 64, 8, 0, 0, 0);
  Mesh twoColumns;
  // Only the left border has a width, so the grid is one row of two cells: the border and the
  // rest.
  BuildSlicedImage(twoColumns, kRect, leftOnly, {});
  EXPECT_EQ(twoColumns.indices.size(), 2u * 6u);  // zero-width cells are left out

  const SpriteFrame plain = SpriteFrame::FromSheet(64, 64, 0, 0, 64, 64);
  Mesh simple;
  BuildSlicedImage(simple, kRect, plain, {});
  // Without any borders the result is one quad, as for a simple image.
  EXPECT_EQ(simple.indices.size(), 6u);
}

// Probes that expect false must keep clear of the fill's edges, because Covers counts a point on
// an edge as inside.
struct FillCase {
  const char* name;
  FillSettings fill;
  float area;                                    // fraction of the rectangle
  std::vector<std::pair<Vector2, bool>> probes;  // points as fractions of the rectangle, y down
};

TEST(ImageGeometryTest, FillsCoverTheirAmount) {
  // A quarter turn clockwise from the bottom sweeps the bottom-left quadrant, and three quarters
  // clockwise from the left leave out that same quadrant. Cases with no probes check the area
  // alone. Comparisons with NaN are false, so an ordinary clamp can let it through; that case
  // expects an empty mesh.
  const FillCase cases[] = {
      {"horizontal 0", {FillMethod::Horizontal, FillOrigin::Left, true, 0}, 0, {}},
      {"horizontal from the left",
       {FillMethod::Horizontal, FillOrigin::Left, true, 0.3f},
       0.3f,
       {{{0.1f, 0.5f}, true}, {{0.5f, 0.5f}, false}}},
      {"horizontal from the right",
       {FillMethod::Horizontal, FillOrigin::Right, true, 0.3f},
       0.3f,
       {{{0.1f, 0.5f}, false}, {{0.9f, 0.5f}, true}}},
      {"vertical from the bottom",
       {FillMethod::Vertical, FillOrigin::Bottom, true, 0.25f},
       0.25f,
       {{{0.5f, 0.9f}, true}, {{0.5f, 0.5f}, false}}},
      {"vertical from the top",
       {FillMethod::Vertical, FillOrigin::Top, true, 0.25f},
       0.25f,
       {{{0.5f, 0.1f}, true}, {{0.5f, 0.9f}, false}}},
      {"radial 0", {FillMethod::Radial360, FillOrigin::Bottom, true, 0}, 0, {}},
      // Clockwise from the bottom, as the player sees it: bottom, then left, then top.
      {"radial 0.25 clockwise from the bottom",
       {FillMethod::Radial360, FillOrigin::Bottom, true, 0.25f},
       0.25f,
       {{{0.25f, 0.75f}, true}, {{0.75f, 0.75f}, false}, {{0.25f, 0.25f}, false}}},
      {"radial 0.25 counter-clockwise from the bottom",
       {FillMethod::Radial360, FillOrigin::Bottom, false, 0.25f},
       0.25f,
       {{{0.75f, 0.75f}, true}, {{0.25f, 0.75f}, false}}},
      {"radial 0.5 clockwise from the top",
       {FillMethod::Radial360, FillOrigin::Top, true, 0.5f},
       0.5f,
       {{{0.75f, 0.3f}, true}, {{0.75f, 0.7f}, true}, {{0.25f, 0.5f}, false}}},
      {"radial 0.75 clockwise from the left",
       {FillMethod::Radial360, FillOrigin::Left, true, 0.75f},
       0.75f,
       {{{0.25f, 0.25f}, true}, {{0.75f, 0.75f}, true}, {{0.25f, 0.75f}, false}}},
      {"radial 1",
       {FillMethod::Radial360, FillOrigin::Right, true, 1},
       1,
       {{{0.05f, 0.05f}, true}, {{0.95f, 0.95f}, true}}},
      {"amount above 1 clamps", {FillMethod::Radial360, FillOrigin::Bottom, true, 3}, 1, {}},
      {"not a number draws nothing", {FillMethod::Radial360, FillOrigin::Bottom, true, std::nanf("")}, 0, {}},
  };
  const SpriteFrame sprite = SpriteFrame::FromSheet(64, 64, 0, 0, 64, 64);
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh mesh;
    BuildFilledImage(mesh, kRect, sprite, {}, c.fill);
    // An amount of 0.3 should cover 12000 of the 40000 square pixels; the tolerance of one square
    // pixel allows for float rounding.
    EXPECT_NEAR(CoveredArea(mesh), c.area * kRect.width * kRect.height, 1.0f);
    for (const auto& [p, inside] : c.probes) {
      // Turns the fractions into screen points: 0.25, 0.75 becomes 150, 200.
      EXPECT_EQ(Covers(mesh, kRect.x + p.x * kRect.width, kRect.y + p.y * kRect.height), inside)
          << "probe " << p.x << ", " << p.y;
    }
  }
}

TEST(ImageGeometryTest, RadialFillTexturesFollowPositions) {
  // Every vertex's texture coordinate is where it sits in the rectangle (no stretching).
  const SpriteFrame sprite = SpriteFrame::FromSheet(100, 100, 0, 0, 100, 100);
  Mesh mesh;
  // An amount of 0.6 stops between a corner and the middle of an edge, so the last vertex needs a
  // texture coordinate worked out for that spot.
  BuildFilledImage(mesh, {0, 0, 100, 100}, sprite, {}, {FillMethod::Radial360, FillOrigin::Top, false, 0.6f});
  // An empty mesh would let the loop below pass without checking anything.
  ASSERT_FALSE(mesh.IsEmpty());
  for (const DrawVertex& v : mesh.vertices) {
    // The sprite fills its whole sheet and the rectangle starts at 0, 0, so position divided by
    // 100 is the expected coordinate on both axes.
    EXPECT_NEAR(v.u, v.x / 100, 1e-5f);
    EXPECT_NEAR(v.v, v.y / 100, 1e-5f);
  }
}

TEST(ImageGeometryTest, TransformsTurnAndScaleAboutAPoint) {
  struct Case {
    const char* name;
    ScreenTransform transform;
    Vector2 in, out;
  };
  const Vector2 pivot{100, 100};
  // With y pointing down, a positive angle takes the offset 10, 0 to 0, 10. Scaling works on the
  // offset from the pivot: 20, -20 becomes 19, -10, hence 119, 90. In the last case After applies
  // its argument first: 110 is scaled to 120, then turned to 80.
  const Case cases[] = {
      {"a quarter turn is clockwise on screen", ScreenTransform::Rotation(pivot, 90), {110, 100}, {100, 110}},
      {"the pivot stays", ScreenTransform::Rotation(pivot, 37), pivot, pivot},
      {"scale about the pivot", ScreenTransform::Scaling(pivot, 0.95f, 0.5f), {120, 80}, {119, 90}},
      {"scale then turn",
       ScreenTransform::Rotation(pivot, 180).After(ScreenTransform::Scaling(pivot, 2, 2)),
       {110, 100},
       {80, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector2 p = c.transform.Apply(c.in);
    EXPECT_NEAR(p.x, c.out.x, 1e-3f);
    EXPECT_NEAR(p.y, c.out.y, 1e-3f);
  }
  Mesh mesh;
  BuildSimpleImage(mesh, {0, 0, 10, 10}, SpriteFrame::FromSheet(1, 1, 0, 0, 1, 1), {});
  // The builders append, so this image takes vertices 4 to 7. It is centred on the pivot and
  // therefore turns in place.
  BuildSimpleImage(mesh, {90, 90, 20, 20}, SpriteFrame::FromSheet(1, 1, 0, 0, 1, 1), {});
  // The 4 is the first vertex to change; those before it keep their positions.
  TransformVertices(mesh, 4, ScreenTransform::Rotation(pivot, 45));
  EXPECT_FLOAT_EQ(mesh.vertices[0].x, 0);  // the first image is left alone
  // A rotation keeps areas, so the total is still 10 x 10 plus 20 x 20.
  EXPECT_NEAR(CoveredArea(mesh), 100 + 400, 0.01f);
  EXPECT_NEAR(mesh.vertices[4].x, 100, 1e-3f);  // the top-left corner turned to the top
  // The corner is 10 * sqrt(2), about 14.14 pixels, from the pivot, so it ends straight above it
  // at y 85.86.
  EXPECT_NEAR(mesh.vertices[4].y, 100 - 10 * std::sqrt(2.0f), 1e-3f);
}

TEST(ImageGeometryTest, EmptyRectangleDrawsNothing) {
  const SpriteFrame sprite = SpriteFrame::FromSheet(64, 64, 0, 0, 64, 64, 8, 8, 8, 8);
  // One mesh is shared by all three builders, so geometry from any of them makes the final check
  // fail. They get a zero width, a negative height and a rectangle with no size at all.
  Mesh mesh;
  BuildSimpleImage(mesh, {0, 0, 0, 10}, sprite, {});
  BuildSlicedImage(mesh, {0, 0, 10, -1}, sprite, {});
  BuildFilledImage(mesh, {0, 0, 0, 0}, sprite, {}, {});
  EXPECT_TRUE(mesh.IsEmpty());
}

}  // namespace
}  // namespace Engine
