// The state-machine animator under the manual clock: state timing and normalized time,
// exit-time and condition transitions, triggers used once, loops, speed, enable resets, the
// controller read from a prefab, faulty controller documents, and animation events.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/anim/AnimComponents.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace Engine {
namespace {

// Small JSON controllers are parsed, set on tiny scenes and stepped frame by frame, so each
// expected value can be worked out by hand at 1/60 s a frame. One group of tests plays the states
// of a popup and reads the pose back from its scale and its Bg child; the other hangs two
// receivers beside the animator and compares the events they record. Both lean on the same rule:
// Play changes the state at once, but its time starts to run with the next frame. The tests of
// faulty input open a log capture before they parse, so that the messages are caught.
constexpr const char* kController = R"({
  "parameters": [{"name": "hide", "type": "trigger"}, {"name": "open", "type": "bool"}],
  "layers": [{"name": "Base", "defaultState": "idle",
    "states": [
      {"name": "idle", "loop": true,
       "clip": {"length": 1, "tracks": [{"path": "Bg", "property": "alpha", "keys": [[0, 0.2], [1, 0.4]]}]},
       "transitions": [{"to": "show", "conditions": [{"parameter": "open", "mode": "if"}]}]},
      {"name": "show",
       "clip": {"length": 0.5, "tracks": [
         {"path": "", "property": "scale", "keys": [[0, 0.5, 0.5, 1], [0.5, 1, 1, 1]]},
         {"path": "Bg", "property": "active", "keys": [[0, 0], [0.25, 1]]}]},
       "transitions": [{"to": "shown", "exitTime": 1}]},
      {"name": "shown", "clip": {"length": 0.25, "tracks": []}},
      {"name": "hide",
       "clip": {"length": 0.5, "tracks": [{"path": "Bg", "property": "alpha", "keys": [[0, 1], [0.5, 0]]}]}}],
    "anyStateTransitions": [{"to": "hide", "conditions": [{"parameter": "hide", "mode": "if"}]}]}]})";

// The controller's tracks address the scene by path: an empty path is the popup itself, "Bg" its
// child. Both objects and the Image exist before the controller is set, since the tracks write to
// them. The app is the first member, so it is built before the objects and outlives the fixture's
// other members.
struct Animators : ::testing::Test {
  ScopedApp app;
  GameObject* popup = nullptr;
  GameObject* bg = nullptr;
  Animator* animator = nullptr;
  Animators() {
    popup = GameObject::Create("Popup");
    bg = GameObject::Create("Bg", popup);
    bg->AddComponent<Image>();
    animator = popup->AddComponent<Animator>();
    animator->SetController(AnimatorController::ParseText(kController, "test"));
  }
  float Scale() const { return popup->rectTransform().localScale().x; }
  // The alpha track is read back from the Image's colour, because Bg carries no CanvasGroup.
  float BgAlpha() const { return bg->GetComponent<Image>()->color.a; }
  AnimatorStateInfo Info() const { return animator->GetCurrentStateInfo(0); }
};

// Show lasts 0.5 s, which is 30 frames, so each frame adds 1/30 to its normalized time. The test
// stops at frames 1, 15, 29 and 30 to catch a transition that comes one frame early or late.
TEST_F(Animators, StateTimingAndExitTimeTransition) {
  ASSERT_NE(animator->controller(), nullptr);
  EXPECT_TRUE(Info().IsName("idle")) << "the default state on enable";
  app->Tick();
  ASSERT_TRUE(animator->Play("show"));
  EXPECT_TRUE(Info().IsName("show"));
  EXPECT_EQ(Info().normalizedTime, 0);
  EXPECT_FLOAT_EQ(Scale(), 0.5f) << "the pose applies at once";
  EXPECT_FALSE(bg->activeSelf());
  app->Tick();  // the frame of the call is over; this one advances 1/60 s
  EXPECT_NEAR(Info().normalizedTime, 1.0f / 30, 1e-5);
  // Frame 15 is 0.25 s, half of the clip: the scale is midway between 0.5 and 1, and the active
  // track has just reached its second key.
  app->RunFrames(14);
  EXPECT_NEAR(Info().normalizedTime, 0.5f, 1e-5);
  EXPECT_NEAR(Scale(), 0.75f, 1e-5);
  EXPECT_TRUE(bg->activeSelf()) << "switched on at 0.25 s";
  app->RunFrames(14);
  EXPECT_TRUE(Info().IsName("show"));
  EXPECT_NEAR(Info().normalizedTime, 29.0f / 30, 1e-5);
  app->Tick();  // 0.5 s: the end of the state
  EXPECT_TRUE(Info().IsName("shown"));
  EXPECT_NEAR(Info().normalizedTime, 0, 1e-4);
  EXPECT_FLOAT_EQ(Scale(), 0.5f + 0.5f) << "the last pose of show stays";
  // Shown is 0.25 s long and has no transition out, so 30 frames (0.5 s) bring it to 2.
  app->RunFrames(30);
  EXPECT_NEAR(Info().normalizedTime, 2, 1e-4) << "a finished state keeps counting past 1";
}

TEST_F(Animators, LoopingStatesRepeatTheirPose) {
  app->RunFrames(90);  // the default state began before the first frame: 90 frames = 1.5 s
  EXPECT_TRUE(Info().IsName("idle"));
  EXPECT_TRUE(Info().loop);
  EXPECT_NEAR(Info().normalizedTime, 1.5f, 1e-4);
  EXPECT_NEAR(BgAlpha(), 0.3f, 1e-4);
}

// Parameters set between frames are looked at in the next one. The bool stays true after its
// transition, while the trigger is spent by the one it causes.
TEST_F(Animators, BoolsAndTriggersDriveTransitions) {
  app->Tick();
  animator->SetBool("open", true);
  app->Tick();
  EXPECT_TRUE(Info().IsName("show"));
  EXPECT_TRUE(animator->GetBool("open"));
  // The transition to hide belongs to any state, so it works from show, which has no such
  // transition of its own.
  animator->SetTrigger("hide");
  app->Tick();
  EXPECT_TRUE(Info().IsName("hide"));
  app->RunFrames(6);
  EXPECT_TRUE(Info().IsName("hide")) << "the trigger was used up by the transition";
  // The frame that made the transition left hide at time 0, so six more frames give 0.1 s of 0.5
  // s. A second start of hide in between would show here as a smaller value.
  EXPECT_NEAR(Info().normalizedTime, 6.0f / 30, 1e-4);
  EXPECT_NEAR(BgAlpha(), 0.8f, 1e-4);
  animator->ResetTrigger("hide");
}

// The third argument of Play is a normalized time: 0.5 starts hide at 0.25 s, where alpha has
// already fallen from 1 to 0.5.
TEST_F(Animators, SpeedPlayFromANormalizedTimeAndEnableReset) {
  app->Tick();
  animator->speed = 2;
  animator->Play("hide", 0, 0.5f);
  EXPECT_NEAR(BgAlpha(), 0.5f, 1e-5);
  app->RunFrames(6);
  // Six frames at double speed are 0.2 s of a 0.5 s clip, so 0.4 is added to the starting 0.5.
  EXPECT_NEAR(Info().normalizedTime, 0.5f + 12.0f / 30, 1e-4);
  // Disabled: no advance. Enabled again: back to the default state.
  animator->SetEnabled(false);
  app->RunFrames(5);
  EXPECT_NEAR(Info().normalizedTime, 0.9f, 1e-4);
  app->Tick();
  animator->SetEnabled(true);
  EXPECT_TRUE(Info().IsName("idle"));
  // Play in the same frame as the enable keeps the played state.
  app->Tick();
  animator->SetEnabled(false);
  // Play comes while the animator is still disabled. The enable that follows must not treat this
  // state as an old one and go back to idle, as it did above.
  animator->Play("show");
  animator->SetEnabled(true);
  EXPECT_TRUE(Info().IsName("show"));
}

// The controller is spliced into the prefab text as a nested object, not as a quoted string. The
// component types are registered first so that the prefab can name the Animator.
TEST_F(Animators, ControllerInlineInAPrefab) {
  RegisterAnimComponents();
  const std::string prefab =
      std::string(R"({"name": "PopupPause", "components": [{"type": "Animator", "controller": )") +
      kController + R"(}], "children": [{"name": "Bg", "components": [{"type": "Image"}]}]})";
  GameObject* root = Scenes().prefabs().InstantiateText(prefab, "test");
  ASSERT_NE(root, nullptr);
  auto* a = root->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  // A state name the controller lacks is answered with false, which shows that HasState really
  // looks the name up.
  EXPECT_TRUE(a->HasState("popup_animator_show") == false);
  EXPECT_TRUE(a->HasState("show"));
  app->Tick();
  EXPECT_TRUE(a->Play("show"));
  EXPECT_FLOAT_EQ(root->rectTransform().localScale().x, 0.5f);
  // A copy keeps the controller.
  GameObject* copy = GameObject::Instantiate(*root);
  ASSERT_NE(copy->GetComponent<Animator>(), nullptr);
  EXPECT_TRUE(copy->GetComponent<Animator>()->HasState("hide"));
}

// A fault costs only the part it sits in. Of three tracks just the rotation survives, and both
// transitions go: one leads to a state that does not exist, the other could never say when to
// fire.
TEST_F(Animators, FaultyDocumentsAreLoggedAndThePartsThatWorkAreKept) {
  LogCapture log;
  auto c = AnimatorController::ParseText(R"({"layers": [{"states": [
      {"name": "a", "clip": {"length": 1, "tracks": [
         {"path": "", "property": "wobble", "keys": [[0, 1]]},
         {"path": "", "property": "alpha", "keys": [[1, 1], [0, 0]]},
         {"path": "", "property": "rotation", "keys": [[0, 0], [1, 90]]}]},
       "transitions": [{"to": "nowhere", "exitTime": 1}, {"to": "a"}]}]}]})",
                                         "faulty");
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->layers[0].states[0].clip.tracks.size(), 1u);
  EXPECT_EQ(c->layers[0].states[0].transitions.size(), 0u);
  EXPECT_TRUE(log.Contains("unknown property \"wobble\""));
  EXPECT_TRUE(log.Contains("keys are not in time order"));
  EXPECT_TRUE(log.Contains("no state \"nowhere\""));
  EXPECT_TRUE(log.Contains("neither an exit time nor a condition"));
  // Text that is not JSON, or a document without a layer, leaves nothing to keep, so the result is
  // null instead of a partial controller.
  EXPECT_EQ(AnimatorController::ParseText("{not json", "broken"), nullptr);
  EXPECT_EQ(AnimatorController::ParseText(R"({"layers": []})", "empty"), nullptr);
  EXPECT_FALSE(animator->Play("missing"));
  EXPECT_TRUE(log.Contains("no state \"missing\""));
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// Takes the events it is told to take and records each with the frame it came in.
class EventProbe : public Component, public IAnimationEventReceiver {
 public:
  // Names not listed here are refused, which lets a test decide which receiver gets an event.
  std::vector<std::string> takes;
  std::vector<std::pair<std::string, long long>> got;
  // Optional; lets a test act on the animator or the object from inside the delivery of an event.
  std::function<void(std::string_view)> onEvent;
  // False hands the event on to the next receiver, true ends the search. The event is recorded
  // before the callback runs, so it is counted even when the callback changes the state or
  // destroys the object.
  bool OnAnimationEvent(std::string_view function) override {
    if (std::find(takes.begin(), takes.end(), function) == takes.end()) return false;
    got.emplace_back(std::string(function), App().GetTime().frameCount());
    if (onEvent) onEvent(function);
    return true;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& g : got) out.push_back(g.first);
    return out;
  }
};

// Event times sit between frames of 1/60 s, so the frame each one fires in is exact.
constexpr const char* kEvents = R"({"layers": [{"defaultState": "idle", "states": [
  {"name": "idle", "loop": true},
  {"name": "show", "clip": {"length": 1, "events": [
     {"time": 0.99, "function": "End"}, {"time": 0, "function": "Start"}, {"time": 0.51, "function": "Middle"}]}},
  {"name": "loop", "loop": true, "clip": {"length": 0.5, "events": [{"time": 0.1, "function": "Beat"}]}},
  {"name": "other"}]}]})";

// Members are initialised in the order written, so first is added before second and is asked first
// for each event. The order of these lines is therefore part of what the tests check.
struct AnimatorEvents : ::testing::Test {
  ScopedApp app;
  GameObject* object = GameObject::Create("Animated");
  EventProbe* first = object->AddComponent<EventProbe>();
  EventProbe* second = object->AddComponent<EventProbe>();
  Animator* animator = object->AddComponent<Animator>();
  AnimatorEvents() { animator->SetController(AnimatorController::ParseText(kEvents, "events")); }
};

// The clip lists End before Start and Middle, yet they must arrive in time order. Running 120
// frames, twice the clip's length, also shows that a finished state does not fire again.
TEST_F(AnimatorEvents, EachEventFiresOnceInTheFrameItsTimeIsPassed) {
  first->takes = {"Start", "Middle", "End"};
  app->Tick();
  const long long played = app->GetTime().frameCount();
  ASSERT_TRUE(animator->Play("show"));
  EXPECT_TRUE(first->got.empty()) << "the frame of Play does not advance";
  app->RunFrames(120);
  // Start at 0 s comes with the first frame that advances. Middle at 0.51 s is 30.6 frames in, so
  // frame 31 passes it; End at 0.99 s is 59.4 frames in, so frame 60 does.
  const std::vector<std::pair<std::string, long long>> expected{
      {"Start", played + 1}, {"Middle", played + 31}, {"End", played + 60}};
  EXPECT_EQ(first->got, expected);
  // Playing it again from the start replays its events.
  animator->Play("show");
  app->RunFrames(61);
  EXPECT_EQ(first->got.size(), 6u);
}

TEST_F(AnimatorEvents, ALoopingStateFiresItsEventsOnEveryPass) {
  first->takes = {"Beat"};
  animator->Play("loop");
  // Beat is due at 0.1, 0.6, 1.1 and 1.6 s.
  app->RunFrames(120);  // 2 s: four passes of 0.5 s
  EXPECT_EQ(first->got.size(), 4u);
}

TEST_F(AnimatorEvents, ASkipToTheEndFiresTheEventsItPassesAndNoneTwice) {
  first->takes = {"Start", "Middle", "End"};
  animator->Play("show");
  app->RunFrames(2);
  ASSERT_EQ(first->Names(), std::vector<std::string>{"Start"});
  // Playing the current state at normalized time 1 jumps forward instead of starting over. Middle
  // and End are delivered inside this call, before another frame runs, and Start, already fired,
  // is not repeated.
  animator->Play("show", -1, 1);
  EXPECT_EQ(first->Names(), (std::vector<std::string>{"Start", "Middle", "End"}));
  app->RunFrames(60);
  EXPECT_EQ(first->got.size(), 3u);
}

TEST_F(AnimatorEvents, TheFirstReceiverThatTakesANameGetsItAndAnUntakenNameIsLogged) {
  LogCapture log;
  first->takes = {"Middle"};
  second->takes = {"Start", "Middle"};
  second->SetEnabled(false);  // a disabled receiver is passed over
  animator->Play("show");
  // 20 frames are 0.33 s, enough for Start alone. The first receiver refuses it and the second,
  // which would take it, is disabled, so it goes to the log.
  app->RunFrames(20);
  EXPECT_TRUE(second->got.empty());
  EXPECT_TRUE(log.Contains("animation event \"Start\" has no receiver"));
  // Enabled again before 0.51 s, the second receiver could take Middle too, but the first is asked
  // before it and one taker is enough.
  second->SetEnabled(true);
  app->RunFrames(60);
  EXPECT_EQ(first->Names(), std::vector<std::string>{"Middle"});
  EXPECT_TRUE(second->got.empty());
  EXPECT_TRUE(log.Contains("animation event \"End\" has no receiver"));
}

TEST_F(AnimatorEvents, AReceiverThatPlaysOrDestroysStopsTheRestOfTheFrame) {
  first->takes = {"Start", "Middle", "End"};
  animator->Play("show");
  app->RunFrames(1);
  // A long frame passes Middle and End; the receiver plays another state at Middle.
  first->onEvent = [this](std::string_view name) {
    if (name == "Middle") animator->Play("other");
  };
  // Advance is called directly to get one step of 0.9 s, so that the new state is played from
  // within the delivery of events.
  animator->Advance(0.9);
  EXPECT_EQ(first->Names(), (std::vector<std::string>{"Start", "Middle"}));
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("other"));
  // Destroyed by its receiver in the middle of the events: nothing more, no crash.
  first->got.clear();
  animator->Play("show");
  first->onEvent = [this](std::string_view name) {
    if (name == "Start") GameObject::Destroy(object);
  };
  // This step starts at 0 s and also reaches Middle at 0.51 s, but the object is destroyed at
  // Start, so only one event is recorded.
  animator->Advance(0.9);
  EXPECT_EQ(first->got.size(), 1u);
}

// The four faulty entries are one without a function, one without a time, one with a negative time
// and a bare number. None of them may cost the valid entry behind them.
TEST_F(AnimatorEvents, FaultyEventsAreLoggedAndLeftOut) {
  LogCapture log;
  auto c = AnimatorController::ParseText(R"({"layers": [{"states": [{"name": "a", "clip": {"length": 1,
      "events": [{"time": 0.5}, {"function": "NoTime"}, {"time": -1, "function": "Negative"}, 7,
                 {"time": 0.2, "function": "Kept"}]}}]}]})",
                                         "faulty events");
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->layers[0].states[0].clip.events.size(), 1u);
  EXPECT_EQ(c->layers[0].states[0].clip.events[0].function, "Kept");
  EXPECT_TRUE(log.Contains("needs a function name and a time"));
}

}  // namespace
}  // namespace Engine
