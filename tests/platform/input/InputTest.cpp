// Per-frame input state from queued events (fingers, buttons, keys, axes), the scripted
// source's timelines, and the SDL translation (mouse, fingers, keyboard, game controllers).
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInput.h"

namespace Engine {
namespace {

// The length of one simulated frame in seconds. The script's timelines advance by it, so the frame
// counts in these tests rest on 60 frames a second.
constexpr double kFrame = 1.0 / 60;
using Type = InputEvent::Type;

// The script is a source of the input: each Frame lets it play the events now due, and the input
// turns them into the state of that frame. No test here depends on real time.
struct Scripted : ::testing::Test {
  Input input;
  ScriptedInput script;
  void SetUp() override { input.AddSource(&script); }
  void Frame() { input.BeginFrame(kFrame); }
};

// A tap takes two frames, so that a game looking once a frame sees both the press and the release.
TEST_F(Scripted, TapIsDownInOneFrameAndUpInTheNext) {
  script.Tap({100, 200});
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0)->phase, TouchPhase::Began);
  EXPECT_TRUE(input.GetMouseButtonDown(PointerButton::Left)) << "the first finger drives the mouse";
  EXPECT_EQ(input.mousePosition(), Vector2(100, 200));
  Frame();
  // The finger that was lifted stays in the list for the frame of its release, with phase Ended,
  // and is gone in the next.
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0)->phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetMouseButtonUp(PointerButton::Left));
  // In the frame of the release the button already counts as not held; only the "up" query is
  // true.
  EXPECT_FALSE(input.GetMouseButton(PointerButton::Left));
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.anyPressed() || input.anyReleased());
  // The script is no longer busy once its last event has been played.
  EXPECT_FALSE(script.Busy());
}

TEST_F(Scripted, DragMovesFrameByFrameAndReleasesAtTheEnd) {
  // 0.1 s = 6 frames at 60 fps: down, 6 moves (1/6 ... 6/6 of the way), up.
  script.Drag({0, 0}, {60, 120}, 0.1);
  Frame();
  EXPECT_EQ(input.GetTouch(0)->phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0)->position, Vector2(0, 0));
  // Each of the six frames moves the finger by a sixth of the way, 60 / 6 = 10 across and 120 / 6
  // = 20 down. The tolerance allows for rounding in the float steps.
  for (int i = 1; i <= 6; ++i) {
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    const Touch& t = *input.GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved) << "frame " << i;
    EXPECT_NEAR(t.position.x, 10.0f * i, 1e-3) << "frame " << i;
    EXPECT_NEAR(t.position.y, 20.0f * i, 1e-3) << "frame " << i;
    EXPECT_NEAR(t.deltaPosition.x, 10.0f, 1e-3);
  }
  // The release has a frame of its own after the last move and leaves the finger exactly at the
  // end point.
  Frame();
  EXPECT_EQ(input.GetTouch(0)->phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0)->position, Vector2(60, 120));
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(Scripted, PinchSpreadsTwoFingersAroundTheCentre) {
  script.Pinch({500, 400}, 2.0f, 0.05);  // 3 frames
  // The first frame only puts both fingers down at the starting distance; the spreading begins in
  // the next.
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(Vector2::Distance(input.GetTouch(0)->position, input.GetTouch(1)->position), ScriptedInput::pinchStartDistance);
  float last = ScriptedInput::pinchStartDistance;
  for (int i = 0; i < 3; ++i) {
    Frame();
    ASSERT_EQ(input.touchCount(), 2);
    float d = Vector2::Distance(input.GetTouch(0)->position, input.GetTouch(1)->position);
    // The distance has to grow in each frame while the midpoint rests on the centre, so the
    // fingers move by equal amounts in opposite directions.
    EXPECT_GT(d, last);
    last = d;
    Vector2 mid = (input.GetTouch(0)->position + input.GetTouch(1)->position) / 2;
    EXPECT_NEAR(mid.x, 500, 1e-3);
    EXPECT_NEAR(mid.y, 400, 1e-3);
  }
  // Scale 2 means the fingers end twice as far apart as they began.
  EXPECT_NEAR(last, 2 * ScriptedInput::pinchStartDistance, 1e-3);
  Frame();
  EXPECT_EQ(input.GetTouch(0)->phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(1)->phase, TouchPhase::Ended);
}

TEST_F(Scripted, WheelHoldsTheRightButtonInTheSameFrame) {
  script.Wheel({300, 310}, -2);
  Frame();
  // The button and the wheel amount must be visible in one frame, for code that reads the wheel
  // only while the right button is held.
  EXPECT_TRUE(input.GetMouseButton(PointerButton::Right));
  EXPECT_EQ(input.mouseWheel(), -2);
  EXPECT_EQ(input.mousePosition(), Vector2(300, 310));
  // The right button moves the mouse position but makes no touch.
  EXPECT_EQ(input.touchCount(), 0);
  Frame();
  EXPECT_FALSE(input.GetMouseButton(PointerButton::Right));
  EXPECT_TRUE(input.GetMouseButtonUp(PointerButton::Right));
  // The wheel amount belongs to one frame and falls back to 0 by itself, while the button needs
  // its release event.
  EXPECT_EQ(input.mouseWheel(), 0);
}

TEST_F(Scripted, BackKeyIsDownForOneFrameAndCanBeConsumed) {
  script.Back();
  Frame();
  EXPECT_TRUE(input.backKeyDown());
  EXPECT_FALSE(input.backKeyConsumed());
  // Consuming only sets a mark for others who ask in this frame; the next BeginFrame clears it
  // together with the key.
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
  // Each tap needs a frame for its press and one for its release, so six frames leave room for
  // both. Only frames with a press are recorded, which gives one position for each tap, in the
  // order queued.
  for (int i = 0; i < 6; ++i) {
    Frame();
    if (input.anyPressed()) downs.push_back(input.mousePosition());
  }
  EXPECT_EQ(downs, (std::vector<Vector2>{{1, 1}, {2, 2}}));
}

// A finger changes between down and up at most once a frame. When a second change arrives, it
// waits for the next frame and later events keep their order, so these three events take three
// frames.
TEST(Input, AFingerDownAndUpInOneFrameIsSeenOverTwoFrames) {
  Input input;
  input.Push(InputEvent::Touch(Type::TouchDown, 0, {5, 5}));
  input.Push(InputEvent::Touch(Type::TouchUp, 0, {6, 6}));
  input.Push(InputEvent::Touch(Type::TouchDown, 0, {7, 7}));
  input.BeginFrame(kFrame);
  EXPECT_EQ(input.GetTouch(0)->phase, TouchPhase::Began);
  // The list holds only the events applied in this frame, not those still waiting.
  EXPECT_EQ(input.events().size(), 1u);
  input.BeginFrame(kFrame);
  EXPECT_EQ(input.GetTouch(0)->phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0)->position, Vector2(6, 6));
  input.BeginFrame(kFrame);
  EXPECT_EQ(input.GetTouch(0)->phase, TouchPhase::Began) << "the second press keeps its order";
  EXPECT_EQ(input.GetTouch(0)->position, Vector2(7, 7));
}

// With multi-touch off, a finger that goes down while another is held is ignored for its whole
// life: its move and its release must not reach the first finger, which stays Stationary.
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
  // The finger number is 3 on purpose: the left button follows the first finger to go down,
  // whatever its number.
  input.Push(InputEvent::Touch(Type::TouchDown, 3, {1, 1}));
  input.BeginFrame(kFrame);
  input.BeginFrame(kFrame);
  ASSERT_EQ(input.touchCount(), 1);
  // A held finger sends no events, so BeginFrame itself has to turn Began into Stationary and
  // clear the movement.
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
  // SDL gives finger positions as fractions of the window, so 0.25 of 800 and 0.5 of 600 make
  // (200, 300).
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.5f;
  EXPECT_TRUE(sdl.Translate(e, input, 800, 600));
  SDL_Event synthetic{};  // the mouse press SDL makes from the same touch
  synthetic.type = SDL_MOUSEBUTTONDOWN;
  // This id marks mouse events that SDL derives from a touch. They are dropped, or one finger
  // would be counted twice; false means that nothing was passed on.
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
  // An id without a press has no small number to release, so the event is dropped.
  SDL_Event stray = up;  // a release of a finger never seen going down
  stray.tfinger.fingerId = 5;
  EXPECT_FALSE(sdl.Translate(stray, input, 800, 600));

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
#if SDL_VERSION_ATLEAST(2, 0, 18)
  // Newer SDL versions also carry the wheel amount as a fraction; both fields are filled so they
  // agree whichever one is read.
  wheel.wheel.preciseY = 1.0f;
#endif
  // Flipped means the system has reversed the direction, so the translator changes the sign: 1
  // arrives as -1.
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
  other.key.keysym.sym = SDLK_F5;  // a key the game does not read
  EXPECT_FALSE(sdl.Translate(other, input, 800, 600));

  // One frame takes in the finger's release, the wheel and the back key together, since none of
  // them holds back another.
  input.BeginFrame(kFrame);
  EXPECT_EQ(input.GetTouch(0)->phase, TouchPhase::Ended);
  EXPECT_EQ(input.mouseWheel(), -1) << "a flipped wheel is turned back";
  EXPECT_TRUE(input.backKeyDown());
}

// Keys follow the same rule as fingers: a key changes at most once a frame. Enter's release
// therefore waits for the second frame, while Left goes down in the first.
TEST(Input, KeysAreDownHeldAndUpFrameByFrameAndChangeOnceAFrame) {
  Input input;
  input.Push(InputEvent::KeyEvent(Type::KeyDown, Key::Enter));
  input.Push(InputEvent::KeyEvent(Type::KeyUp, Key::Enter));  // released within the same frame
  input.Push(InputEvent::KeyEvent(Type::KeyDown, Key::Left));
  input.BeginFrame(kFrame);
  EXPECT_TRUE(input.GetKeyDown(Key::Enter));
  EXPECT_TRUE(input.GetKey(Key::Enter));
  EXPECT_TRUE(input.GetKeyDown(Key::Left)) << "another key is not held back by the first";
  EXPECT_TRUE(input.anyKeyDown());
  input.BeginFrame(kFrame);
  EXPECT_FALSE(input.GetKeyDown(Key::Enter));
  EXPECT_TRUE(input.GetKeyUp(Key::Enter)) << "the release is seen in the next frame";
  EXPECT_FALSE(input.GetKey(Key::Enter));
  EXPECT_TRUE(input.GetKey(Key::Left));
  EXPECT_FALSE(input.anyKeyDown());
  // A second down of a held key (a repeat) is no new press; a stray up changes nothing.
  input.Push(InputEvent::KeyEvent(Type::KeyDown, Key::Left));
  input.Push(InputEvent::KeyEvent(Type::KeyUp, Key::Tab));
  input.BeginFrame(kFrame);
  EXPECT_FALSE(input.GetKeyDown(Key::Left));
  EXPECT_FALSE(input.GetKeyUp(Key::Tab));
  // Axes keep their last position, within -1 … 1; Reset forgets keys and axes.
  input.Push(InputEvent::AxisEvent(Axis::LeftX, 3));
  input.BeginFrame(kFrame);
  // The second frame brings no axis event and the value stays. The 3 that was pushed has been cut
  // to 1.
  input.BeginFrame(kFrame);
  EXPECT_EQ(input.GetAxis(Axis::LeftX), 1);
  // Reset acts at once, with no BeginFrame in between.
  input.Reset();
  EXPECT_FALSE(input.GetKey(Key::Left));
  EXPECT_EQ(input.GetAxis(Axis::LeftX), 0);
}

TEST(Input, KeyAndAxisNamesGoBothWays) {
  // The loop runs up to Count, so a key added without a name, or with a name that reads back as
  // another key, fails here.
  for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
    Key back;
    ASSERT_TRUE(KeyFromName(KeyName(static_cast<Key>(i)), &back)) << KeyName(static_cast<Key>(i));
    EXPECT_EQ(back, static_cast<Key>(i));
  }
  for (int i = 0; i < static_cast<int>(Axis::Count); ++i) {
    Axis back;
    ASSERT_TRUE(AxisFromName(AxisName(static_cast<Axis>(i)), &back));
    EXPECT_EQ(back, static_cast<Axis>(i));
  }
  Key k;
  EXPECT_FALSE(KeyFromName("Enter", &k)) << "names are lower case, as scripts write them";
  EXPECT_FALSE(KeyFromName("", &k));
}

TEST_F(Scripted, PressHoldAndStickFollowTheirTimelines) {
  // A press behaves like a tap: down in one frame, up in the next.
  script.Press(Key::H);
  Frame();
  EXPECT_TRUE(input.GetKeyDown(Key::H));
  Frame();
  EXPECT_TRUE(input.GetKeyUp(Key::H));
  // Held for 0.1 s: down in the first frame, up in the first frame 0.1 s later (6 frames held).
  script.Hold(Key::Right, 0.1);
  int held = 0;
  // Twelve frames are twice the holding time, so a release that came late would show as a count
  // above 6.
  for (int i = 0; i < 12; ++i) {
    Frame();
    if (input.GetKey(Key::Right)) ++held;
  }
  EXPECT_EQ(held, 6);
  script.Stick(Axis::RightY, -0.5f, 0.05);
  Frame();
  EXPECT_EQ(input.GetAxis(Axis::RightY), -0.5f);
  // The stick is pushed for 0.05 s, which is three frames, after which the script sends 0 itself;
  // otherwise the axis would keep its last value.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(input.GetAxis(Axis::RightY), 0);
}

TEST(SdlInput, TranslatesKeysAndControllers) {
  Input input;
  SdlInputTranslator sdl;
  struct KeyCase {
    SDL_Keycode sym;
    Key key;
  };
  // Several SDL keys may share one game key: both Enter keys, the right Shift, and the equals key,
  // which stands for plus.
  const KeyCase keys[] = {{SDLK_UP, Key::Up},
                          {SDLK_RETURN, Key::Enter},
                          {SDLK_KP_ENTER, Key::Enter},
                          {SDLK_SPACE, Key::Space},
                          {SDLK_TAB, Key::Tab},
                          {SDLK_RSHIFT, Key::Shift},
                          {SDLK_EQUALS, Key::Plus},
                          {SDLK_KP_MINUS, Key::Minus},
                          {SDLK_h, Key::H},
                          {SDLK_p, Key::P},
                          {SDLK_d, Key::D}};
  for (const KeyCase& c : keys) {
    SCOPED_TRACE(SDL_GetKeyName(c.sym));
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = c.sym;
    ASSERT_TRUE(sdl.Translate(e, input, 800, 600));
    // Press and release each get a frame of their own, so both edges are visible and the key is up
    // again before the next case, which may use the same one.
    input.BeginFrame(kFrame);
    EXPECT_TRUE(input.GetKeyDown(c.key));
    e.type = SDL_KEYUP;
    ASSERT_TRUE(sdl.Translate(e, input, 800, 600));
    input.BeginFrame(kFrame);
    EXPECT_TRUE(input.GetKeyUp(c.key));
  }
  // Escape is the back key only, on its press.
  SDL_Event escape{};
  escape.type = SDL_KEYUP;
  escape.key.keysym.sym = SDLK_ESCAPE;
  // Escape acts only when pressed, so its release has nothing to pass on.
  EXPECT_FALSE(sdl.Translate(escape, input, 800, 600));

  // Controller buttons are keys; B is the back key as well.
  struct PadCase {
    Uint8 button;
    Key key;
    bool back;
  };
  const PadCase pads[] = {{SDL_CONTROLLER_BUTTON_A, Key::PadA, false},
                          {SDL_CONTROLLER_BUTTON_B, Key::PadB, true},
                          {SDL_CONTROLLER_BUTTON_START, Key::PadStart, false},
                          {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::PadRightShoulder, false},
                          {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::PadLeft, false}};
  for (const PadCase& c : pads) {
    SCOPED_TRACE(KeyName(c.key));
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = c.button;
    ASSERT_TRUE(sdl.Translate(e, input, 800, 600));
    input.BeginFrame(kFrame);
    EXPECT_TRUE(input.GetKeyDown(c.key));
    // Checked for each button, so one that wrongly acted as back would fail too, not only a B that
    // did not.
    EXPECT_EQ(input.backKeyDown(), c.back);
    e.type = SDL_CONTROLLERBUTTONUP;
    ASSERT_TRUE(sdl.Translate(e, input, 800, 600));
    input.BeginFrame(kFrame);
    EXPECT_FALSE(input.GetKey(c.key));
  }

  // Sticks: a dead zone in the middle, the rest rescaled; y runs down as SDL reports it.
  struct AxisCase {
    Sint16 raw;
    float value;
  };
  // The last case shows the scale: 19660 of 32767 is 0.6, and with a dead zone of 0.2 that gives
  // (0.6 - 0.2) / 0.8 = 0.5. The value 6000 is about 0.18 and lies inside the zone, so it reads 0.
  const AxisCase axes[] = {{0, 0}, {6000, 0}, {-6000, 0}, {32767, 1}, {-32768, -1}, {19660, 0.5f}};
  for (const AxisCase& c : axes) {
    SCOPED_TRACE(c.raw);
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    e.caxis.value = c.raw;
    // A value inside the dead zone is still passed on, as 0; if it were dropped, a released stick
    // would keep its last position.
    ASSERT_TRUE(sdl.Translate(e, input, 800, 600));
    input.BeginFrame(kFrame);
    EXPECT_NEAR(input.GetAxis(Axis::LeftY), c.value, 1e-3);
  }
  // The removal of a controller SDL never reported to us is ignored.
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 12345;
  EXPECT_FALSE(sdl.Translate(removed, input, 800, 600));
}

}  // namespace
}  // namespace Engine
