// The stage view's fit and zoom under the manual clock: the fitting table for the shapes the
// picture was drawn for and outside them (where every piece must lie in view and clear of the
// buttons and the bar), the covers and the moved hint button, a resize followed live, the zoom
// limits, its easing about the fingers or the pointer, its reset, and a drag that is no tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "stage/FitToScreen.h"
#include "stage/PieceItem.h"
#include "stage/PinchableScrollRect.h"
#include "stage/StageElements.h"
#include "StageFixture.h"

namespace WenloSoft::Testing {
namespace {

using Engine::InputEvent;
using Engine::Vector2;

struct ScreenBox {
  float left, top, right, bottom;
  bool Overlaps(const ScreenBox& o, float slack = 0.5f) const {
    return left < o.right - slack && o.left < right - slack && top < o.bottom - slack && o.top < bottom - slack;
  }
};

ScreenBox BoxOf(const Engine::GameObject& element) {
  ScreenBox b{1e9f, 1e9f, -1e9f, -1e9f};
  for (const Vector2& w : element.rectTransform().GetWorldCorners()) {
    const Vector2 s = Engine::Canvas::WorldToScreen(element, w);
    b.left = std::min(b.left, s.x);
    b.right = std::max(b.right, s.x);
    b.top = std::min(b.top, s.y);
    b.bottom = std::max(b.bottom, s.y);
  }
  return b;
}

TEST(StageFitTable, ShapesOfTheLayoutCoverTheScreenAndOthersFitWhole) {
  struct Case {
    float w, h;
    bool horizontal, vertical;
    float k, scale;
  };
  // The canvas keeps 768 units of height (the stage canvas matches the height).
  const Case cases[] = {
      {1024, 768, false, false, 1, 1},                     // 4:3: full height, cut at the sides
      {2048, 1536, false, false, 1, 1},                    // just at 4:3: no flag
      {1920, 1080, false, false, 1, 1365.333f / 1250},     // 16:9: full width
      {1560, 720, false, false, 1, 1664.0f / 1250},        // 13:6: full width
      {2400, 1080, true, false, 2.1666667f / 2.2222222f, 672.0f / 768},  // wider: fitted above the bar
      {2560, 1080, true, false, 2.1666667f / 2.3703704f, 672.0f / 768},
      {1024, 1024, false, true, 0.75f, 768.0f / 1250},     // square: fitted to the width
      {800, 1600, false, true, 0.5f / 1.3333334f, 384.0f / 1250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const Vector2 canvas{768 * c.w / c.h, 768};
    const StageFit f = FitToScreen::Compute({c.w, c.h}, canvas);
    EXPECT_EQ(f.horizontal, c.horizontal);
    EXPECT_EQ(f.vertical, c.vertical);
    EXPECT_NEAR(f.k, c.k, 1e-4);
    EXPECT_NEAR(f.scale, c.scale, 1e-4);
    const float pw = FitToScreen::PICTURE_WIDTH * f.scale, ph = FitToScreen::PICTURE_HEIGHT * f.scale;
    if (!c.horizontal && !c.vertical) {
      // The picture covers the whole canvas, centred.
      EXPECT_GE(pw, canvas.x - 0.01f);
      EXPECT_GE(ph, canvas.y - 0.01f);
      EXPECT_EQ(f.centre, Vector2(0, 0));
    } else {
      // Whole, inside the canvas, above the bar band.
      EXPECT_LE(pw, canvas.x + 0.01f);
      EXPECT_GE(f.centre.y - ph / 2, -canvas.y / 2 + FitToScreen::BAR_BAND - 0.01f);
      EXPECT_LE(f.centre.y + ph / 2, canvas.y / 2 + 0.01f);
    }
  }
}

struct StageFitScene : StageScene {
  IngameManager* OpenAt(int w, int h, int level = 4) {
    app->SetScreenSize(w, h);
    IngameManager* m = Open(level);
    EXPECT_TRUE(m);
    EXPECT_EQ(StageAutomation::State(), StageAutomation::StageState::Playing) << StageAutomation::SetupError();
    return m;
  }
  int Misses(IngameManager& m) {
    int n = 0;
    for (const auto& child : m.checkObejctTrans->children())
      if (child->name() == "miss" && child->activeInHierarchy()) ++n;
    return n;
  }
  void Fingers(InputEvent::Type type, Vector2 a, Vector2 b) {
    app->GetInput().Push(InputEvent::Touch(type, 0, a));
    app->GetInput().Push(InputEvent::Touch(type, 1, b));
    Frames(1);
  }
};

TEST_F(StageFitScene, OutsideTheLayoutShapesEveryPieceIsInViewAndClearOfTheButtonsAndBar) {
  // Picture 902's pieces sit in its corners: top-left (under the pause button in the layout),
  // along the top edge and near the bottom-right (under the hint button and the bar).
  const std::pair<int, int> screens[] = {{800, 800}, {1024, 1024}, {2560, 1080}, {3200, 1000}};
  for (auto [w, h] : screens) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    IngameManager* m = OpenAt(w, h);
    ASSERT_TRUE(m && m->_fitToScreen);
    EXPECT_TRUE(m->_fitToScreen->isChangeHorizontal() || m->_fitToScreen->isChangeVertical());
    const ScreenBox screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
    const ScreenBox picture = BoxOf(*m->orignal_image);
    EXPECT_GE(picture.left, -0.5f);
    EXPECT_GE(picture.top, -0.5f);
    EXPECT_LE(picture.right, screen.right + 0.5f);
    EXPECT_LE(picture.bottom, screen.bottom + 0.5f);
    const ScreenBox pause = BoxOf(*m->pause_btn), hint = BoxOf(*m->hint_btn), bar = BoxOf(*m->_goHideBg);
    for (const ScreenBox& control : {pause, hint, bar}) EXPECT_FALSE(picture.Overlaps(control));
    // The covers meet the picture's edges and hide the rest.
    EXPECT_NEAR(BoxOf(*m->_ingameBlackCover->transLeft()).right, picture.left, 0.5f);
    EXPECT_NEAR(BoxOf(*m->_ingameBlackCover->transRight()).left, picture.right, 0.5f);
    EXPECT_NEAR(BoxOf(*m->_ingameBlackCover->transTop()).bottom, picture.top, 0.5f);
    EXPECT_NEAR(BoxOf(*m->_ingameBlackCover->transBottom()).top, picture.bottom, 0.5f);
    // Each piece is found by a tap at its centre.
    const int pieces = m->RemainWrongCount();
    ASSERT_GT(pieces, 0);
    const auto point = StageAutomation::PieceScreenPoint(1);
    ASSERT_TRUE(point);
    Tap(*point);
    EXPECT_EQ(m->RemainWrongCount(), pieces - 1);
  }
}

TEST_F(StageFitScene, InTheLayoutShapesTheButtonsAndBarKeepTheirPlacesAndTheCoversAreOffScreen) {
  const std::pair<int, int> screens[] = {{1024, 768}, {1280, 720}, {1560, 720}};
  for (auto [w, h] : screens) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    IngameManager* m = OpenAt(w, h);
    ASSERT_TRUE(m);
    const ScreenBox picture = BoxOf(*m->orignal_image);
    EXPECT_LE(picture.left, 0.5f);
    EXPECT_LE(picture.top, 0.5f);
    EXPECT_GE(picture.right, w - 0.5f);
    EXPECT_GE(picture.bottom, h - 0.5f);
    EXPECT_EQ(m->pause_btn->rectTransform().anchoredPosition(), m->_vecPauseOriginal);
    EXPECT_EQ(m->hint_btn->rectTransform().anchoredPosition(), m->_vecHintOriginal);
    EXPECT_LE(BoxOf(*m->_ingameBlackCover->transLeft()).right, 0.5f);
    EXPECT_GE(BoxOf(*m->_ingameBlackCover->transRight()).left, w - 0.5f);
    EXPECT_EQ(m->GetOriginalImageLeftPosition(), 0);
  }
}

TEST_F(StageFitScene, AResizeDuringPlayFitsAgainAndMovesTheHintButton) {
  IngameManager* m = OpenAt(1280, 720);
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->_fitToScreen->isChangeVertical());
  app->SetScreenSize(800, 800);
  Frames(1);
  EXPECT_TRUE(m->_fitToScreen->isChangeVertical());
  const ScreenBox picture = BoxOf(*m->orignal_image);
  EXPECT_GE(picture.left, -0.5f);
  EXPECT_LE(picture.right, 800.5f);
  EXPECT_FALSE(picture.Overlaps(BoxOf(*m->hint_btn)));
  EXPECT_FALSE(picture.Overlaps(BoxOf(*m->pause_btn)));
  app->SetScreenSize(1280, 720);
  Frames(1);
  EXPECT_EQ(m->hint_btn->rectTransform().anchoredPosition(), m->_vecHintOriginal);
}

TEST_F(StageFitScene, APinchZoomsWithinItsLimitsAboutTheFingersAndResetsBackToOne) {
  IngameManager* m = OpenAt(1280, 720);
  ASSERT_TRUE(m && m->_pinchable);
  PinchableScrollRect& view = *m->_pinchable;
  Engine::GameObject& content = *view.contentRect()->gameObject();
  const Vector2 centre{500, 300};
  Vector2 pictureAtCentre;
  ASSERT_TRUE(Engine::Canvas::ScreenToLocal(m->orignal_image->rectTransform(), centre, &pictureAtCentre));
  // The fingers spread to three times their distance: the zoom stops at its largest.
  Fingers(InputEvent::Type::TouchDown, centre - Vector2(100, 0), centre + Vector2(100, 0));
  for (int i = 1; i <= 20; ++i) {
    const float d = 100 + 10.0f * i;
    Fingers(InputEvent::Type::TouchMove, centre - Vector2(d, 0), centre + Vector2(d, 0));
    EXPECT_LE(view._currentZoom, view._maxZoom + 1e-5f);
    EXPECT_TRUE(view.blockPan);
  }
  EXPECT_FLOAT_EQ(view._currentZoom, 1.5f);
  Fingers(InputEvent::Type::TouchUp, centre - Vector2(300, 0), centre + Vector2(300, 0));
  Frames(60);
  EXPECT_NEAR(content.rectTransform().localScale().x, 1.5f, 0.002f);
  EXPECT_FALSE(view.blockPan);
  // The picture point between the fingers stayed under them.
  const Vector2 now = Engine::Canvas::LocalToScreen(m->orignal_image->rectTransform(), pictureAtCentre);
  EXPECT_NEAR(now.x, centre.x, 1.5f);
  EXPECT_NEAR(now.y, centre.y, 1.5f);
  // Fingers closing go no smaller than 1.
  Fingers(InputEvent::Type::TouchDown, centre - Vector2(300, 0), centre + Vector2(300, 0));
  for (int i = 1; i <= 28; ++i)
    Fingers(InputEvent::Type::TouchMove, centre - Vector2(300 - 10.0f * i, 0), centre + Vector2(300 - 10.0f * i, 0));
  EXPECT_FLOAT_EQ(view._currentZoom, 1.0f);
  Fingers(InputEvent::Type::TouchUp, centre, centre);
  // Zoomed in again, the hint's zoom back eases to 1 over the following frames, calling the
  // pinch callback while it moves.
  int calls = 0;
  view.AddListener([&calls] { ++calls; });
  view._currentZoom = 1.5f;
  Frames(60);
  calls = 0;
  m->ImageScaleToOriginal();
  EXPECT_FLOAT_EQ(view._currentZoom, 1.0f);
  EXPECT_GT(content.rectTransform().localScale().x, 1.0f);
  Frames(60);
  EXPECT_NEAR(content.rectTransform().localScale().x, 1.0f, 0.001f);
  EXPECT_GT(calls, 10);
  // The picture still covers the screen.
  const ScreenBox picture = BoxOf(*m->orignal_image);
  EXPECT_LE(picture.left, 0.5f);
  EXPECT_GE(picture.right, 1279.5f);
}

TEST_F(StageFitScene, TheWheelZoomsAtThePointerInSteps) {
  IngameManager* m = OpenAt(1280, 720);
  ASSERT_TRUE(m);
  PinchableScrollRect& view = *m->_pinchable;
  const Vector2 at{900, 200};
  Vector2 pictureAt;
  ASSERT_TRUE(Engine::Canvas::ScreenToLocal(m->orignal_image->rectTransform(), at, &pictureAt));
  // A desktop wheel: no button held.
  InputEvent wheel = InputEvent::Mouse(InputEvent::Type::Wheel, Engine::PointerButton::Left, at);
  wheel.wheel = 2;
  app->GetInput().Push(wheel);
  Frames(1);
  EXPECT_NEAR(view._currentZoom, 1 + 2 * view._mouseWheelSensitivity, 1e-5);
  Frames(60);
  const Vector2 now = Engine::Canvas::LocalToScreen(m->orignal_image->rectTransform(), pictureAt);
  EXPECT_NEAR(now.x, at.x, 1.5f);
  EXPECT_NEAR(now.y, at.y, 1.5f);
  for (int i = 0; i < 10; ++i) {
    app->GetInput().Push(wheel);
    Frames(1);
  }
  EXPECT_FLOAT_EQ(view._currentZoom, view._maxZoom);
  wheel.wheel = -50;
  app->GetInput().Push(wheel);
  Frames(1);
  EXPECT_FLOAT_EQ(view._currentZoom, view._minZoom);
  // After a zoom back (the hint's) a notch still zooms by the screen's step, not to the limit.
  const float step = view._mouseWheelSensitivity;
  ASSERT_LT(step, 0.5f);
  m->ImageScaleToOriginal();
  wheel.wheel = 1;
  app->GetInput().Push(wheel);
  Frames(1);
  EXPECT_NEAR(view._currentZoom, 1 + step, 1e-5);
}

TEST_F(StageFitScene, ZoomedOnAVeryWideScreenEveryEdgeOfThePictureCanBePannedIntoView) {
  IngameManager* m = OpenAt(2560, 1080);
  ASSERT_TRUE(m);
  const ScreenBox frame = BoxOf(*m->orignal_image);
  // The wheel near the picture's left edge: the point under the pointer stays there.
  const Vector2 at{frame.left + 60, 300};
  Vector2 pictureAt;
  ASSERT_TRUE(Engine::Canvas::ScreenToLocal(m->orignal_image->rectTransform(), at, &pictureAt));
  InputEvent wheel = InputEvent::Mouse(InputEvent::Type::Wheel, Engine::PointerButton::Left, at);
  wheel.wheel = 5;
  app->GetInput().Push(wheel);
  Frames(90);
  ASSERT_NEAR(m->_pinchable->contentScale(), 1.5f, 0.002f);
  const Vector2 now = Engine::Canvas::LocalToScreen(m->orignal_image->rectTransform(), pictureAt);
  EXPECT_NEAR(now.x, at.x, 1.5f);
  EXPECT_NEAR(now.y, at.y, 1.5f);
  // Panned as far as it goes each way, the picture's edge meets the frame (the covers' edge).
  auto& input = app->GetInput();
  for (float dx : {2000.0f, -2000.0f}) {
    const Vector2 start{(frame.left + frame.right) / 2, 300};
    input.Push(InputEvent::Touch(InputEvent::Type::TouchDown, 0, start));
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
      input.Push(InputEvent::Touch(InputEvent::Type::TouchMove, 0, start + Vector2(dx * i / 10, 0)));
      Frames(1);
    }
    input.Push(InputEvent::Touch(InputEvent::Type::TouchUp, 0, start + Vector2(dx, 0)));
    Frames(30);
    const ScreenBox picture = BoxOf(*m->orignal_image);
    if (dx > 0)
      EXPECT_NEAR(picture.left, frame.left, 1.0f);
    else
      EXPECT_NEAR(picture.right, frame.right, 1.0f);
  }
}

TEST_F(StageFitScene, ADragOnThePicturePansAndCountsNoMissWhileAStillPressIsATap) {
  // With a finger and with the left mouse button (the desktop drag).
  for (bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "finger");
    IngameManager* m = OpenAt(1280, 720);
    ASSERT_TRUE(m);
    PinchableScrollRect& view = *m->_pinchable;
    view._currentZoom = 1.5f;
    Frames(90);
    Engine::RectTransform& content = *view.contentRect();
    const Vector2 before = content.anchoredPosition();
    // An empty spot of the zoomed picture, away from the pieces.
    const Vector2 spot{640, 360};
    for (const PieceItem* piece : m->orignalPieceItems)
      ASSERT_FALSE(BoxOf(*piece->touchTarget()).Overlaps({spot.x - 150, spot.y - 120, spot.x + 150, spot.y + 120}))
          << "the fixture's picture has a piece at the spot";
    auto& input = app->GetInput();
    auto send = [&](InputEvent::Type touch, InputEvent::Type button, Vector2 at) {
      input.Push(mouse ? InputEvent::Mouse(button, Engine::PointerButton::Left, at) : InputEvent::Touch(touch, 0, at));
      Frames(1);
    };
    using T = InputEvent::Type;
    send(T::TouchDown, T::MouseDown, spot);
    for (int i = 1; i <= 10; ++i) send(T::TouchMove, T::MouseMove, spot + Vector2(8.0f * i, 6.0f * i));
    send(T::TouchUp, T::MouseUp, spot + Vector2(80, 60));
    Frames(3);
    EXPECT_EQ(Misses(*m), 0);
    EXPECT_NE(content.anchoredPosition(), before);
    // A press that moves less than the drag threshold is still a tap: a miss.
    send(T::TouchDown, T::MouseDown, spot);
    send(T::TouchMove, T::MouseMove, spot + Vector2(3, 2));
    send(T::TouchUp, T::MouseUp, spot + Vector2(3, 2));
    Frames(3);
    EXPECT_EQ(Misses(*m), 1);
  }
}

}  // namespace
}  // namespace WenloSoft::Testing
