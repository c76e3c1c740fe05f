// RectTransform geometry and the screen/canvas/local conversions, as tables of cases.
#include <gtest/gtest.h>

#include "platform/scene/Canvas.h"
#include "platform/scene/SceneManager.h"

namespace Engine {
namespace {

// Compares each axis within 1e-3, since the values come out of float products and rotations.
// Failures are reported at these lines, not at the caller's, so the text in what has to tell which
// check it was.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

struct RectFixture : ::testing::Test {
  ScopedApp app;
  // A 400 x 200 parent with its pivot at its top-left corner.
  GameObject* parent = nullptr;
  // With the pivot at the top left, the parent's local space runs from x = 0 to 400 and from y = 0
  // down to -200; the expected positions below are read in that space.
  void SetUp() override {
    parent = GameObject::Create("parent");
    parent->rectTransform().SetPivot({0, 1});
    parent->rectTransform().SetSizeDelta({400, 200});
  }
};

struct ChildCase {
  const char* name;
  // The order matters: the cases fill these members by position, and five vectors of the same type
  // in a row give the compiler nothing to catch a swap with.
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Vector2 expectedLocal;   // pivot in the parent's local space (origin: parent's top-left)
  Vector2 expectedSize;
};

TEST_F(RectFixture, ChildPlacementFromAnchorsAndPivots) {
  // Size is the anchor span times the parent size plus sizeDelta; the pivot sits at its own
  // fraction of the anchor span plus anchoredPosition. For the margins case: 400 - 20 = 380 by 200
  // - 40 = 160, with the pivot at (200, -100). For the bottom-right case: (400 - 5, -200 + 5) =
  // (395, -195).
  const std::vector<ChildCase> cases = {
      {"top-left anchored, (x, -y) sits x right and y down", {0, 1}, {0, 1}, {0, 1}, {30, -50}, {10, 10}, {30, -50}, {10, 10}},
      {"centre anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}, {200, -100}, {10, 10}},
      {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {200, -100}, {380, 160}},
      {"bottom-right anchor, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {50, 20}, {395, -195}, {50, 20}},
      {"horizontal stretch, pivot left", {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {10, 0}, {-20, 30}, {10, -100}, {380, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The children pile up under one parent; the expected values depend on the parent's rect and
    // the child's own settings, not on siblings.
    GameObject* child = GameObject::Create("child", parent);
    RectTransform& rt = child->rectTransform();
    rt.SetAnchorMin(c.anchorMin);
    rt.SetAnchorMax(c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetAnchoredPosition(c.anchoredPosition);
    rt.SetSizeDelta(c.sizeDelta);
    ExpectNear(rt.localPosition().XY(), c.expectedLocal, "localPosition");
    ExpectNear(rt.size(), c.expectedSize, "size");
    Rect r = rt.rect();
    // rect() is measured from the child's own pivot, so its minimum is minus the pivot fraction
    // times the size: (-190, -80) in the margins case.
    ExpectNear(r.min(), {-c.pivot.x * c.expectedSize.x, -c.pivot.y * c.expectedSize.y}, "rect min");
    // Setting the local position back gives the same anchored position.
    rt.SetLocalPosition(rt.localPosition());
    // Setting a local position has to subtract the anchor point again: (395, -195) less (400,
    // -200) gives back (-5, 5).
    ExpectNear(rt.anchoredPosition(), c.anchoredPosition, "round trip");
  }
}

TEST_F(RectFixture, ScaleAndRotationApplyAboutThePivot) {
  GameObject* child = GameObject::Create("child", parent);
  RectTransform& rt = child->rectTransform();
  rt.SetAnchorMin({0, 1});
  rt.SetAnchorMax({0, 1});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta({100, 50});
  rt.SetAnchoredPosition({100, -100});
  rt.SetLocalScale({2, 2, 1});
  auto corners = rt.GetWorldCorners();
  // The parent is a root at the origin: its local space is world space.
  ExpectNear(corners[0], {0, -150}, "bottom-left");
  ExpectNear(corners[2], {200, -50}, "top-right");
  ExpectNear(rt.position().XY(), {100, -100}, "the pivot does not move when scaled");
  rt.SetLocalScale({1, 1, 1});
  rt.SetLocalRotation(90);
  // Read again, because corners still holds the points from before the turn.
  corners = rt.GetWorldCorners();
  // Positive angles turn counter-clockwise: the offset (-50, -25) from the pivot becomes (25,
  // -50), and (100, -100) plus that is (125, -150).
  ExpectNear(corners[0], {125, -150}, "bottom-left after a quarter turn");
  ExpectNear(rt.InverseTransformPoint(rt.TransformPoint({12, -7})), {12, -7}, "inverse");
}

TEST_F(RectFixture, SetParentKeepsWorldPositionOrLocalValues) {
  GameObject* other = GameObject::Create("other");
  other->rectTransform().SetAnchoredPosition({1000, 0});
  other->rectTransform().SetLocalScale({2, 2, 1});
  GameObject* child = GameObject::Create("child", parent);
  child->rectTransform().SetAnchoredPosition({10, 20});
  // Taken before the move, as the reference the new world position is held against.
  Vector3 world = child->rectTransform().position();
  child->SetParent(other, true);
  ExpectNear(child->rectTransform().position().XY(), world.XY(), "world position stays");
  // The new parent is scaled by 2, so keeping world scale 1 means the local scale was rewritten to
  // 0.5.
  ExpectNear(child->rectTransform().lossyScale(), {1, 1}, "world scale stays");
  child->SetParent(parent, false);
  // With false nothing is recomputed, so the 0.5 left by the previous move stays and now applies
  // under an unscaled parent.
  ExpectNear(child->rectTransform().localScale().XY(), {0.5f, 0.5f}, "local values kept");
  // The child is back under this parent, so the move would close a loop in the tree. It is refused
  // through the return value.
  EXPECT_FALSE(parent->SetParent(child)) << "a parent cannot move under its own child";
}

struct ScreenCase {
  const char* name;
  int screenW, screenH;
  Vector2 reference;
  // 0 follows the width ratio, 1 the height ratio, and values between blend the two.
  float match;
  // Screen pixels per canvas unit.
  float expectedFactor;
  Vector2 screenPoint;
  Vector2 expectedCanvas;
};

TEST(Canvas, ScreenCanvasAndLocalConversions) {
  // Screen points start at the top left with y down; canvas points start at the centre with y up.
  // In the half match case the ratios are 1000/500 = 2 and 1000/2000 = 0.5, and their geometric
  // blend is 1, where a plain average would give 1.25. The point (750, 250) then becomes (750 -
  // 500, 500 - 250) = (250, 250).
  const std::vector<ScreenCase> cases = {
      {"reference size", 1280, 720, {1280, 720}, 0, 1, {0, 0}, {-640, 360}},
      {"double width, match width", 2560, 1440, {1280, 720}, 0, 2, {2560, 1440}, {640, -360}},
      {"wide screen, match height", 2400, 1080, {1250, 768}, 1, 1080.0f / 768, {1200, 540}, {0, 0}},
      {"tall screen, match width", 1024, 1024, {1250, 768}, 0, 1024.0f / 1250, {0, 1024}, {-625, -625}},
      {"half match", 1000, 1000, {500, 2000}, 0.5f, 1, {750, 250}, {250, 250}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ApplicationOptions options;
    options.screenWidth = c.screenW;
    options.screenHeight = c.screenH;
    // The screen size is fixed when the app is made, so each case gets an app of its own, which
    // ends with the pass.
    ScopedApp app(std::move(options));
    GameObject* root = GameObject::Create("Canvas");
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->referenceResolution = c.reference;
    scaler->matchWidthOrHeight = c.match;
    Canvas* canvas = root->AddComponent<Canvas>();
    // No frame has been ticked, so factor and size must already be right once the components are
    // added.
    EXPECT_NEAR(canvas->scaleFactor(), c.expectedFactor, 1e-4);
    ExpectNear(canvas->canvasSize(), {c.screenW / c.expectedFactor, c.screenH / c.expectedFactor}, "canvas size");
    ExpectNear(root->rectTransform().size(), canvas->canvasSize(), "the canvas rect follows the screen");
    ExpectNear(canvas->ScreenToCanvas(c.screenPoint), c.expectedCanvas, "screen to canvas");
    ExpectNear(canvas->CanvasToScreen(c.expectedCanvas), c.screenPoint, "canvas to screen");

    // An element at the canvas's top-left corner, pivot top-left, scaled by 2.
    GameObject* panel = GameObject::Create("panel", root);
    RectTransform& rt = panel->rectTransform();
    rt.SetAnchorMin({0, 1});
    rt.SetAnchorMax({0, 1});
    rt.SetPivot({0, 1});
    rt.SetSizeDelta({100, 50});
    rt.SetLocalScale({2, 2, 1});
    Vector2 local;
    // The result comes through the pointer, so the assertion stops the test before an unfilled
    // value is compared.
    ASSERT_TRUE(Canvas::ScreenToLocal(rt, {0, 0}, &local));
    ExpectNear(local, {0, 0}, "the screen's top-left corner is the panel's pivot");
    // Multiplying by the factor turns canvas units into pixels, which lets the same panel numbers
    // serve all the screen sizes. With a factor of 2, the point below is pixel (40, 20): 20 by 10
    // units, halved by the panel's scale to (10, -5).
    float f = c.expectedFactor;
    ASSERT_TRUE(Canvas::ScreenToLocal(rt, {20 * f, 10 * f}, &local));
    ExpectNear(local, {10, -5}, "right and down on screen is +x, -y locally, halved by the scale");
    ExpectNear(Canvas::LocalToScreen(rt, {10, -5}), {20 * f, 10 * f}, "back to screen");
    // Scaled by 2, the panel covers 200 x 100 units from the corner: 199 by 99 is just inside, 201
    // just outside.
    EXPECT_TRUE(Canvas::ContainsScreenPoint(rt, {199 * f, 99 * f}));
    EXPECT_FALSE(Canvas::ContainsScreenPoint(rt, {201 * f, 10 * f}));
    ExpectNear(Canvas::CenterOnScreen(rt), {100 * f, 50 * f}, "centre on screen");
  }
}

TEST(Canvas, FollowsAScreenSizeChange) {
  ScopedApp app;
  GameObject* root = GameObject::Create("Canvas");
  // The match value is left at its default; it has no influence here, since 640/1280 and 360/720
  // are both 0.5.
  root->AddComponent<CanvasScaler>()->referenceResolution = {1280, 720};
  Canvas* canvas = root->AddComponent<Canvas>();
  app->Tick();
  app->SetScreenSize(640, 360);
  // The canvas is checked after a further frame, not directly after the size change.
  app->Tick();
  EXPECT_NEAR(canvas->scaleFactor(), 0.5f, 1e-5);
  ExpectNear(root->rectTransform().size(), {1280, 720}, "same canvas units at half the pixels");
}

}  // namespace
}  // namespace Engine
