// The touch feedback's rings and button scaling, the animation helpers and the input set-up,
// under the manual clock.
#include <gtest/gtest.h>

#include "frame/ui/AnimationWidgets.h"
#include "frame/ui/InputEventsInitialize.h"
#include "frame/ui/TouchFeedback.h"
#include "frame/ui/WidgetFixture.h"
#include "platform/anim/AnimatorController.h"
#include "platform/device/DeviceFacts.h"
#include "platform/ui/Button.h"

namespace WenloSoft::Testing {
namespace {

using Engine::UiTest::Screen;

// Tests of the touch feedback share one instance, made after the base set-up and checked there: a
// fatal failure in SetUp keeps the test body from running, so the tests use the pointer without
// checking it.
struct TouchFeedbackTest : WidgetTest {
  TouchFeedback* feedback = nullptr;
  void SetUp() override {
    WidgetTest::SetUp();
    feedback = TouchFeedback::Create();
    ASSERT_NE(feedback, nullptr);
  }
  void TearDown() override {
    // The rule is set on the class and not on one instance, so it would carry over into the next
    // test, along with a lambda that holds a button of this one. An empty rule replaces it before
    // the base tears down.
    TouchFeedback::SetStageTouchRule({});
    WidgetTest::TearDown();
  }
  Engine::Button* MakeButton(const char* name, float x) {
    Engine::GameObject* object = Box(name, x, 0, 100, 60);
    auto* button = object->AddComponent<Engine::Button>();
    // With no transition of its own, the button's scale changes only through the feedback.
    button->transition = Engine::SelectableTransition::None;
    return button;
  }
  float ScaleOf(Engine::Button* button) { return button->rectTransform().localScale().x; }
};

TEST_F(TouchFeedbackTest, RingsGrowAndFadeByAgeAndAreHiddenAfterOneSecond) {
  struct Case {
    double age;
    float scale, alpha;
  };
  // Scale is 1 plus the age. The alphas fit straight lines from 0 up to 0.7 at 0.0667 s, down to
  // 0.3 at 0.25 s and on to 0 near 0.667 s. At 0.1 s that gives 0.7 - 0.4 * 0.0333 / 0.1833 =
  // 0.6273.
  const Case cases[] = {{0, 1, 0},           {0.0667 / 2, 1.03335f, 0.35f}, {0.1, 1.1f, 0.6273f},
                        {0.25, 1.25f, 0.3f}, {0.4583, 1.4583f, 0.15f},      {0.7, 1.7f, 0},
                        {0.99, 1.99f, 0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(TouchFeedback::RingScale(c.age), c.scale, 1e-3) << c.age;
    EXPECT_NEAR(TouchFeedback::RingAlpha(c.age), c.alpha, 1e-3) << c.age;
  }
  // A ring on screen: at 0.7 s invisible but shown; at 1 s hidden; the next touch reuses it.
  Tap(Screen(300, 200));
  ASSERT_EQ(feedback->rings().size(), 1u);
  Frame(40);  // 0.7 s after the press
  EXPECT_EQ(feedback->ShownRingCount(), 1);
  EXPECT_FLOAT_EQ(feedback->rings()[0].image->color.a, 0);
  Frame(19);  // 1 s
  EXPECT_EQ(feedback->ShownRingCount(), 0);
  Tap(Screen(-300, 100));
  // rings() also holds hidden rings, so a size still at 1 shows that the old ring was taken again.
  EXPECT_EQ(feedback->rings().size(), 1u);
  EXPECT_EQ(feedback->ShownRingCount(), 1);
  // Touches in quick succession each get a ring of their own.
  Tap(Screen(0, 100));
  Tap(Screen(50, 100));
  // The ring at (-300, 100) is still within its second, so neither tap can reuse it and two more
  // are made.
  EXPECT_EQ(feedback->rings().size(), 3u);
  EXPECT_EQ(feedback->ShownRingCount(), 3);
}

TEST_F(TouchFeedbackTest, APressedButtonScalesDownOverEightyMillisecondsAndBackOnRelease) {
  Engine::Button* a = MakeButton("A", -200);
  Down(Screen(-200, 0));
  Frame();
  EXPECT_EQ(feedback->pressedButton(), a);
  // The frame that notices the press only starts the scaling; progress counts from the next one.
  EXPECT_FLOAT_EQ(ScaleOf(a), 1);
  Frame(2);  // 2/60 s of 0.08 s
  EXPECT_NEAR(ScaleOf(a), 1 - 0.05f * (2.0f / 60) / 0.08f, 1e-4);
  // Five frames of progress are 0.0833 s, past the 0.08 s, so the scale must stop exactly at 0.95.
  Frame(3);
  EXPECT_FLOAT_EQ(ScaleOf(a), 0.95f);
  Up(Screen(-200, 0));
  Frame();
  EXPECT_EQ(feedback->pressedButton(), nullptr);
  Frame(5);
  EXPECT_FLOAT_EQ(ScaleOf(a), 1);
}

TEST_F(TouchFeedbackTest, ANewPressFinishesTheRunningScalingAtOnce) {
  Engine::Button* a = MakeButton("A", -200);
  Engine::Button* b = MakeButton("B", 200);
  Down(Screen(-200, 0));
  Frame(2);
  Up(Screen(-200, 0));
  Frame();  // A scales back up from just below 1
  // Makes sure A is still on its way back; at 1 already, the check after the second press would
  // prove nothing.
  ASSERT_LT(ScaleOf(a), 1.0f);
  Down(Screen(200, 0));
  Frame();
  EXPECT_FLOAT_EQ(ScaleOf(a), 1);
  EXPECT_EQ(feedback->pressedButton(), b);
}

TEST_F(TouchFeedbackTest, AnimatedAndDisabledButtonsAreNotScaled) {
  Engine::Button* animated = MakeButton("Animated", -200);
  animated->transition = Engine::SelectableTransition::Animation;
  Engine::Button* disabled = MakeButton("Disabled", 200);
  disabled->SetInteractable(false);
  for (float x : {-200.0f, 200.0f}) {
    Down(Screen(x, 0));
    Frame(10);
    Up(Screen(x, 0));
    Frame();
  }
  EXPECT_FLOAT_EQ(ScaleOf(animated), 1);
  EXPECT_FLOAT_EQ(ScaleOf(disabled), 1);
  // Each press lasts 10 frames, so the first ring is well under a second old here and both still
  // count.
  EXPECT_EQ(feedback->ShownRingCount(), 2) << "both presses show a ring";
}

TEST_F(TouchFeedbackTest, InTheStagePicturePressesShowNoRingAndOtherButtonsDo) {
  Engine::Button* piece = MakeButton("Piece", -200);
  Engine::Button* pause = MakeButton("Pause", 200);
  // The first function says whether the rule applies, here always; the second picks out the
  // buttons it covers. A press on such a button or on nothing makes no ring, while the pause
  // button keeps both ring and scaling.
  TouchFeedback::SetStageTouchRule(
      {[] { return true; }, [piece](const Engine::Button* button) { return button == piece; }});
  Tap(Screen(-200, 0));
  Tap(Screen(0, 250));  // nothing there
  EXPECT_EQ(feedback->rings().size(), 0u);
  EXPECT_FLOAT_EQ(ScaleOf(piece), 1);
  Down(Screen(200, 0));
  Frame(6);
  EXPECT_EQ(feedback->pressedButton(), pause);
  EXPECT_FLOAT_EQ(ScaleOf(pause), 0.95f);
  EXPECT_EQ(feedback->ShownRingCount(), 1);
}

// Both clips have no tracks, since only the state names and lengths matter: "idle" loops and is
// the default, "open" runs once for 0.5 s.
constexpr const char* kController = R"({
  "layers": [{"name": "Base", "defaultState": "idle",
    "states": [
      {"name": "idle", "loop": true, "clip": {"length": 1, "tracks": []}},
      {"name": "open", "clip": {"length": 0.5, "tracks": []}}]}]})";

struct AnimationTest : WidgetTest {
  Engine::GameObject* popup = nullptr;
  Engine::Animator* animator = nullptr;
  void SetUp() override {
    WidgetTest::SetUp();
    popup = Box("Popup", 0, 0, 100, 100);
    animator = popup->AddComponent<Engine::Animator>();
    animator->SetController(Engine::AnimatorController::ParseText(kController, "test"));
  }
};

TEST_F(AnimationTest, TheCompletionFormsCallBackOnceAtTheirShareOfTheState) {
  struct Case {
    float percent;
    int frames;  // the 0.5 s state is 30 frames
  };
  for (Case c : {Case{1.0f, 31}, Case{0.75f, 23}}) {
    int calls = 0;
    int calledAt = -1;
    int frame = 0;
    // The callback captures the loop counter by reference, so calledAt is the frame in which it
    // ran. At 0.75 that is 0.75 * 30 = 22.5, so about frame 23.
    popup->StartRoutine(AnimationPlayer::PlayAnimatorState(animator, "open", c.percent, [&] {
      ++calls;
      calledAt = frame;
    }));
    // No frame has run yet: the state must start within StartRoutine. In the second case the
    // animator has already played "open", so it must start over.
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("open"));
    // Sixty frames are twice the state's length, which leaves time for a wrong second call to show
    // up.
    for (frame = 1; frame <= 60; ++frame) Frame();
    EXPECT_EQ(calls, 1) << c.percent;
    EXPECT_NEAR(calledAt, c.frames, 1) << c.percent;
  }
}

TEST_F(AnimationTest, HidingTheElementCompletesAtOnceAndOnlyOnce) {
  int calls = 0;
  // The routine runs on an element of its own that stays active, so hiding the popup hides only
  // the animator.
  Engine::GameObject* host = Box("Host", 0, 0, 10, 10, nullptr, false);
  host->StartRoutine(AnimationPlayer::PlayAnimatorState(animator, "open", [&calls] { ++calls; }));
  // Two frames are far short of the state's 30, so the call can only come from hiding the popup.
  Frame(2);
  popup->SetActive(false);
  Frame();
  EXPECT_EQ(calls, 1);
  popup->SetActive(true);
  Frame(60);
  EXPECT_EQ(calls, 1);
}

TEST_F(AnimationTest, TheOnOffHelperPlaysItsStateEveryTimeItsElementIsEnabled) {
  // Hidden first, so that the helper has its animation name before it is enabled for the first
  // time.
  popup->SetActive(false);
  auto* helper = popup->AddComponent<AnimatorOnOffHelper>();
  helper->animationName = "open";
  popup->SetActive(true);
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("open"));
  Frame(60);
  // Leaves "open", so that finding it again after the next enabling is the helper's doing.
  animator->Play("idle");
  popup->SetActive(false);
  popup->SetActive(true);
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("open"));
  popup->SetActive(false);
  helper->PlayAnimatorState("idle");  // remembered while hidden
  popup->SetActive(true);
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("idle"));
}

TEST_F(WidgetTest, InputSetUpTurnsMultiTouchOffAndSetsTheDragThresholdFromTheScreen) {
  Engine::DeviceFacts facts = Engine::Device::Facts();
  const float dpi = facts.dpi;
  // The pixels fit half a centimetre, dpi / 2.54 * 0.5, with the fraction dropped: 96 gives 18.9
  // and so 18, 480 gives 94.5 and so 94.
  const std::pair<float, int> cases[] = {{96, 18}, {160, 31}, {480, 94}};
  for (auto [screenDpi, pixels] : cases) {
    facts.dpi = screenDpi;
    Engine::Device::SetFacts(facts);
    // Switched on again in each round, or the later rounds would pass on what the first one left.
    app->GetInput().SetMultiTouchEnabled(true);
    // The checks follow with no frame between, so adding the component must do the set-up at once.
    Box("Input", 0, 0, 10, 10, nullptr, false)->AddComponent<InputEventsInitialize>();
    EXPECT_FALSE(app->GetInput().multiTouchEnabled());
    EXPECT_EQ(eventSystem->pixelDragThreshold(), pixels) << screenDpi;
  }
  // The device facts are shared beyond this test, so the original dpi is put back.
  facts.dpi = dpi;
  Engine::Device::SetFacts(facts);
}

}  // namespace
}  // namespace WenloSoft::Testing
