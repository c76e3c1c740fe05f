// The stage without a mouse, under the manual clock: the keyboard's (and the controller's)
// cursor over the picture finds and misses, zooms at the cursor and pans; the hint and pause
// keys; and the focus moving on from the picture to the hint and pause buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "StageFixture.h"
#include "platform/scene/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "stage/PinchableScrollRect.h"
#include "stage/StageCursor.h"

namespace WenloSoft::Testing {
namespace {

using Engine::InputEvent;
using Engine::Key;
using Engine::Vector2;

struct KeyboardStage : StageScene {
  void Press(Key k) {
    app->GetInput().Push(InputEvent::KeyEvent(InputEvent::Type::KeyDown, k));
    Frames(1);
    app->GetInput().Push(InputEvent::KeyEvent(InputEvent::Type::KeyUp, k));
    Frames(1);
  }
  void Hold(Key k, int frames) {
    app->GetInput().Push(InputEvent::KeyEvent(InputEvent::Type::KeyDown, k));
    Frames(frames);
    app->GetInput().Push(InputEvent::KeyEvent(InputEvent::Type::KeyUp, k));
    Frames(1);
  }
  // A controller trigger pulled all the way for some frames, then let go.
  void Pull(Engine::Axis trigger, int frames) {
    app->GetInput().Push(InputEvent::AxisEvent(trigger, 1));
    Frames(frames);
    app->GetInput().Push(InputEvent::AxisEvent(trigger, 0));
    Frames(1);
  }
  // Moves the cursor with the arrow keys to within a frame's travel of a screen point.
  void Aim(Vector2 target) {
    StageCursor* cursor = StageCursor::current();
    ASSERT_TRUE(cursor && cursor->hasFocus());
    const float step = cursor->pixelsPerSecond() / 60;
    const Vector2 d = target - cursor->position();
    if (std::fabs(d.x) >= step)
      Hold(d.x > 0 ? Key::Right : Key::Left, static_cast<int>(std::lround(std::fabs(d.x) / step)));
    if (std::fabs(d.y) >= step)
      Hold(d.y > 0 ? Key::Down : Key::Up, static_cast<int>(std::lround(std::fabs(d.y) / step)));
    EXPECT_NEAR(cursor->position().x, target.x, step);
    EXPECT_NEAR(cursor->position().y, target.y, step);
  }
  std::string Focus() const {
    const Engine::EventSystem* events = Engine::EventSystem::current();
    const Engine::Selectable* s = events ? events->selected() : nullptr;
    return s ? s->gameObject()->name() : "none";
  }
  static float BoxRight(const Engine::GameObject& element) {
    float right = -1e9f;
    for (const Vector2& w : element.rectTransform().GetWorldCorners())
      right = std::max(right, Engine::Canvas::WorldToScreen(element, w).x);
    return right;
  }
  int Misses(IngameManager& m) {
    int n = 0;
    for (const auto& child : m.checkObejctTrans->children())
      if (child->name() == "miss" && child->activeInHierarchy()) ++n;
    return n;
  }
};

TEST_F(KeyboardStage, TheCursorFindsAPieceAndMarksAMissWhereItStands) {
  IngameManager* m = Open(4);
  ASSERT_TRUE(m);
  StageCursor* cursor = StageCursor::current();
  ASSERT_TRUE(cursor);
  EXPECT_FALSE(cursor->hasFocus());
  Press(Key::Right);  // the first press gives the focus to the picture's cursor
  EXPECT_EQ(Focus(), "_pinchable");
  EXPECT_EQ(cursor->position(), Vector2(640, 360)) << "it starts at the centre and did not move";
  Engine::GameObject* image = cursor->gameObject()->FindChild("_cursor");
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->activeSelf());
  const int pieces = m->RemainWrongCount();
  Aim(*StageAutomation::PieceScreenPoint(1));
  Press(Key::Enter);
  Frames(1);
  EXPECT_EQ(m->RemainWrongCount(), pieces - 1);
  EXPECT_EQ(Misses(*m), 0);
  Aim(*StageAutomation::MissScreenPoint());
  Press(Key::PadA);
  Frames(2);
  EXPECT_EQ(m->RemainWrongCount(), pieces - 1);
  EXPECT_EQ(Misses(*m), 1);
  EXPECT_EQ(Focus(), "_pinchable") << "the cursor's own taps keep the focus";
  // The cursor stays on the screen however long a key is held.
  Hold(Key::Left, 600);
  EXPECT_GE(cursor->position().x, 0);
  // A mouse press elsewhere ends the focus and hides the cursor.
  app->GetInput().Push(
      InputEvent::Mouse(InputEvent::Type::MouseDown, Engine::PointerButton::Left, {1250, 20}));
  app->GetInput().Push(InputEvent::Mouse(InputEvent::Type::MouseUp, Engine::PointerButton::Left, {1250, 20}));
  Frames(3);
  EXPECT_EQ(Focus(), "none");
  EXPECT_FALSE(image->activeSelf());
}

TEST_F(KeyboardStage, TheDpadAndTheLeftStickMoveTheCursorAtTheirSpeed) {
  ASSERT_TRUE(Open(4));
  StageCursor* cursor = StageCursor::current();
  ASSERT_TRUE(cursor);
  Press(Key::PadDown);
  ASSERT_TRUE(cursor->hasFocus());
  const float half = cursor->pixelsPerSecond() / 2;  // travel in the 30 frames of each case
  struct Case {
    const char* what;
    Key key;  // Key::Count: the stick instead
    Engine::Axis axis;
    float value;
    Vector2 travel;
  };
  const Case cases[] = {{"d-pad right", Key::PadRight, Engine::Axis::LeftX, 0, {half, 0}},
                        {"d-pad up", Key::PadUp, Engine::Axis::LeftX, 0, {0, -half}},
                        {"stick half left", Key::Count, Engine::Axis::LeftX, -0.5f, {-half / 2, 0}},
                        {"stick down", Key::Count, Engine::Axis::LeftY, 1, {0, half}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vector2 from = cursor->position();
    if (c.key != Key::Count) {
      Hold(c.key, 30);
    } else {
      app->GetInput().Push(InputEvent::AxisEvent(c.axis, c.value));
      Frames(30);
      app->GetInput().Push(InputEvent::AxisEvent(c.axis, 0));
      Frames(1);
    }
    EXPECT_NEAR(cursor->position().x - from.x, c.travel.x, 0.5f);
    EXPECT_NEAR(cursor->position().y - from.y, c.travel.y, 0.5f);
  }
  EXPECT_EQ(Focus(), "_pinchable") << "the moves stay with the cursor";
}

TEST_F(KeyboardStage, PlusAndMinusZoomAtTheCursorAndTheWasdKeysPan) {
  IngameManager* m = Open(4);
  ASSERT_TRUE(m && m->_pinchable);
  PinchableScrollRect& view = *m->_pinchable;
  Press(Key::Tab);
  ASSERT_EQ(Focus(), "_pinchable");
  Aim({900, 250});
  Vector2 pictureAt;
  ASSERT_TRUE(Engine::Canvas::ScreenToLocal(m->orignal_image->rectTransform(),
                                            StageCursor::current()->position(), &pictureAt));
  Press(Key::Plus);
  Press(Key::PadRightShoulder);
  Pull(Engine::Axis::RightTrigger, 5);  // held on: still one notch
  const float notch = 1 + view._mouseWheelSensitivity;
  EXPECT_NEAR(view._currentZoom, notch * notch * notch, 1e-4);
  Frames(60);
  // The picture point under the cursor stayed under it.
  const Vector2 now = Engine::Canvas::LocalToScreen(m->orignal_image->rectTransform(), pictureAt);
  EXPECT_NEAR(now.x, StageCursor::current()->position().x, 2);
  EXPECT_NEAR(now.y, StageCursor::current()->position().y, 2);
  // Looking right moves the picture left, within its bounds.
  const float before = view.contentRect()->anchoredPosition().x;
  Hold(Key::D, 10);
  EXPECT_LT(view.contentRect()->anchoredPosition().x, before);
  Hold(Key::D, 600);
  EXPECT_LE(BoxRight(*m->orignal_image), 1280.5f) << "not past the picture's edge";
  EXPECT_GE(BoxRight(*m->orignal_image), 1279.5f);
  Press(Key::Minus);
  Pull(Engine::Axis::LeftTrigger, 1);
  EXPECT_NEAR(view._currentZoom, notch * notch * notch * (2 - notch) * (2 - notch), 1e-4);
  Press(Key::PadLeftShoulder);
  EXPECT_NEAR(view._currentZoom, 1, 1e-4) << "not below the smallest zoom";
}

TEST_F(KeyboardStage, TheHintAndPauseKeysAndTheFocusOnTheButtons) {
  UsePausePopup();
  IngameManager* m = Open(4);
  ASSERT_TRUE(m);
  Press(Key::H);
  Frames(12);
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "tf_hint"), 1);
  EXPECT_TRUE(m->isHintAni);
  Press(Key::P);
  ASSERT_EQ(pauses.size(), 1u);
  EXPECT_TRUE(m->isPause);
  Press(Key::PadStart);
  EXPECT_EQ(pauses.size(), 1u) << "no second pause while one is open";
  pauses[0]();
  Press(Key::PadStart);
  EXPECT_EQ(pauses.size(), 2u);
  pauses[1]();
  // Tab goes from the picture to the buttons and round; Enter presses the one focused.
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    Press(Key::Tab);
    seen.push_back(Focus());
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "_pinchable"), 1);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "pause_btn"), 1);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "hint_btn"), 1);
  while (Focus() != "pause_btn") Press(Key::Tab);
  Press(Key::Enter);
  EXPECT_EQ(pauses.size(), 3u);
  EXPECT_EQ(m->RemainWrongCount(), static_cast<int>(m->pieceSpriteList().size()))
      << "no piece was focused or found";
}

}  // namespace
}  // namespace WenloSoft::Testing
