// Per-frame input state from queued events, the scripted source's timelines, and the SDL
// translation.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInput.h"

namespace Engine {
namespace {

constexpr double kFrame = 1.0 / 60;
using Type = InputEvent::Type;

struct Scripted : ::testing::Test {
  Input input;
  ScriptedInput script;
  void SetUp() override { input.AddSource(&script); }
  void Frame() { input.BeginFrame(kFrame); }
};

TEST_F(Scripted, TapIsDownInOneFrameAndUpInTheNext) {
  script.Tap({100, 200});
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0)->phase, TouchPhase::Began);
  EXPECT_TRUE(input.GetMouseButtonDown(PointerButton::Left)) << "the first finger drives the mouse";
  EXPECT_EQ(input.mousePosition(), Vector2(100, 200));
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0)->phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetMouseButtonUp(PointerButton::Left));
  EXPECT_FALSE(input.GetMouseButton(PointerButton::Left));
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.anyPressed() || input.anyReleased());
  EXPECT_FALSE(script.Busy());
}

TEST_F(Scripted, DragMovesFrameByFrameAndReleasesAtTheEnd) {
  // 0.1 s = 6 frames at 60 fps: down, 6 moves (1/6 ... 6/6 of the way), up.
  script.Drag({0, 0}, {60, 120}, 0.1);
  Frame();
  EXPECT_EQ(input.GetTouch(0)->phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0)->position, Vector2(0, 0));
  for (int i = 1; i <= 6; ++i) {
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    const Touch& t = *input.GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved) << "frame " << i;
    EXPECT_NEAR(t.position.x, 10.0f * i, 1e-3) << "frame " << i;
    EXPECT_NEAR(t.position.y, 20.0f * i, 1e-3) << "frame " << i;
    EXPECT_NEAR(t.deltaPosition.x, 10.0f, 1e-3);
  }
  Frame();
  EXPECT_EQ(input.GetTouch(0)->phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0)->position, Vector2(60, 120));
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(Scripted, PinchSpreadsTwoFingersAroundTheCentre) {
  script.Pinch({500, 400}, 2.0f, 0.05);  // 3 frames
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(Vector2::Distance(input.GetTouch(0)->position, input.GetTouch(1)->position), ScriptedInput::pinchStartDistance);
  float last = ScriptedInput::pinchStartDistance;
  for (int i = 0; i < 3; ++i) {
    Frame();
    ASSERT_EQ(input.touchCount(), 2);
    float d = Vector2::Distance(input.GetTouch(0)->position, input.GetTouch(1)->position);
    EXPECT_GT(d, last);
    last = d;
    Vector2 mid = (input.GetTouch(0)->position + input.GetTouch(1)->position) / 2;
    EXPECT_NEAR(mid.x, 500, 1e-3);
    EXPECT_NEAR(mid.y, 400, 1e-3);
  }
  EXPECT_NEAR(last, 2 * ScriptedInput::pinchStartDistance, 1e-3);
  Frame();
  EXPECT_EQ(input.GetTouch(0)->phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(1)->phase, TouchPhase::Ended);
}

TEST_F(Scripted, WheelHoldsTheRightButtonInTheSameFrame) {
  script.Wheel({300, 310}, -2);
  Frame();
  EXPECT_TRUE(input.GetMouseButton(PointerButton::Right));
  EXPECT_EQ(input.mouseWheel(), -2);
  EXPECT_EQ(input.mousePosition(), Vector2(300, 310));
  EXPECT_EQ(input.touchCount(), 0);
  Frame();
  EXPECT_FALSE(input.GetMouseButton(PointerButton::Right));
  EXPECT_TRUE(input.GetMouseButtonUp(PointerButton::Right));
  EXPECT_EQ(input.mouseWheel(), 0);
}

TEST_F(Scripted, BackKeyIsDownForOneFrameAndCanBeConsumed) {
  script.Back();
  Frame();
  EXPECT_TRUE(input.backKeyDown());
  EXPECT_FALSE(input.backKeyConsumed());
  input.ConsumeBackKey();
  EXPECT_TRUE(input.backKeyConsumed());
  Frame();
  EXPECT_FALSE(input.backKeyDown());
  EXPECT_FALSE(input.backKeyConsumed());
}

TEST_F(Scripted, ActionsPlayOneAfterAnother) {
  script.Tap({1, 1});
  script.Tap({2, 2});
  std::vector<Vector2> downs;
  for (int i = 0; i < 6; ++i) {
    Frame();
    if (input.anyPressed()) downs.push_back(input.mousePosition());
  }
  EXPECT_EQ(downs, (std::vector<Vector2>{{1, 1}, {2, 2}}));
}

TEST(Input, AFingerDownAndUpInOneFrameIsSeenOverTwoFrames) {
  Input input;
  input.Push(InputEvent::Touch(Type::TouchDown, 0, {5, 5}));
  input.Push(InputEvent::Touch(Type::TouchUp, 0, {6, 6}));
  input.Push(InputEvent::Touch(Type::TouchDown, 0, {7, 7}));
  input.BeginFrame(kFrame);
  EXPECT_EQ(input.GetTouch(0)->phase, TouchPhase::Began);
  EXPECT_EQ(input.events().size(), 1u);
  input.BeginFrame(kFrame);
  EXPECT_EQ(input.GetTouch(0)->phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0)->position, Vector2(6, 6));
  input.BeginFrame(kFrame);
  EXPECT_EQ(input.GetTouch(0)->phase, TouchPhase::Began) << "the second press keeps its order";
  EXPECT_EQ(input.GetTouch(0)->position, Vector2(7, 7));
}

TEST(Input, MultiTouchOffTracksOnlyTheFirstFinger) {
  Input input;
  input.SetMultiTouchEnabled(false);
  input.Push(InputEvent::Touch(Type::TouchDown, 0, {1, 1}));
  input.Push(InputEvent::Touch(Type::TouchDown, 1, {2, 2}));
  input.BeginFrame(kFrame);
  EXPECT_EQ(input.touchCount(), 1);
  input.Push(InputEvent::Touch(Type::TouchMove, 1, {3, 3}));
  input.Push(InputEvent::Touch(Type::TouchUp, 1, {3, 3}));
  input.BeginFrame(kFrame);
  EXPECT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0)->fingerId, 0);
  EXPECT_EQ(input.GetTouch(0)->phase, TouchPhase::Stationary);
}

TEST(Input, IdleFramesKeepTouchesStationary) {
  Input input;
  input.Push(InputEvent::Touch(Type::TouchDown, 3, {1, 1}));
  input.BeginFrame(kFrame);
  input.BeginFrame(kFrame);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0)->phase, TouchPhase::Stationary);
  EXPECT_EQ(input.GetTouch(0)->deltaPosition, Vector2(0, 0));
  EXPECT_TRUE(input.GetMouseButton(PointerButton::Left));
  EXPECT_FALSE(input.GetMouseButtonDown(PointerButton::Left));
}

TEST(SdlInput, TranslatesMouseFingersWheelAndBackKeys) {
  Input input;
  SdlInputTranslator sdl;
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 987654321;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.5f;
  EXPECT_TRUE(sdl.Translate(e, input, 800, 600));
  SDL_Event synthetic{};  // the mouse press SDL makes from the same touch
  synthetic.type = SDL_MOUSEBUTTONDOWN;
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  synthetic.button.button = SDL_BUTTON_LEFT;
  EXPECT_FALSE(sdl.Translate(synthetic, input, 800, 600));
  input.BeginFrame(kFrame);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0)->fingerId, 0) << "SDL finger ids become small numbers";
  EXPECT_EQ(input.GetTouch(0)->position, Vector2(200, 300));

  SDL_Event up{};
  up.type = SDL_FINGERUP;
  up.tfinger.fingerId = 987654321;
  up.tfinger.x = 0.25f;
  up.tfinger.y = 0.5f;
  EXPECT_TRUE(sdl.Translate(up, input, 800, 600));
  SDL_Event stray = up;  // a release of a finger never seen going down
  stray.tfinger.fingerId = 5;
  EXPECT_FALSE(sdl.Translate(stray, input, 800, 600));

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
#if SDL_VERSION_ATLEAST(2, 0, 18)
  wheel.wheel.preciseY = 1.0f;
#endif
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_TRUE(sdl.Translate(wheel, input, 800, 600));

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_AC_BACK;
  EXPECT_TRUE(sdl.Translate(key, input, 800, 600));
  key.key.repeat = 1;
  EXPECT_FALSE(sdl.Translate(key, input, 800, 600)) << "key repeats are not new presses";
  SDL_Event other{};
  other.type = SDL_KEYDOWN;
  other.key.keysym.sym = SDLK_a;
  EXPECT_FALSE(sdl.Translate(other, input, 800, 600));

  input.BeginFrame(kFrame);
  EXPECT_EQ(input.GetTouch(0)->phase, TouchPhase::Ended);
  EXPECT_EQ(input.mouseWheel(), -1) << "a flipped wheel is turned back";
  EXPECT_TRUE(input.backKeyDown());
}

}  // namespace
}  // namespace Engine
