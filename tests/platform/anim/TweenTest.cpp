// Easings and tweens under the manual clock (60 fps): values at exact frames, delays,
// completion once, kills, time scale, loops and destroyed targets.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/Tween.h"
#include "platform/core/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace Engine {
namespace {

// The easing curves are checked as plain functions first, and the tweens built on them are then
// stepped through the app's frames. Most tweens here drive a float through a getter and a setter,
// with the float's address as the target by which they can be killed. Durations are chosen as
// whole numbers of frames, such as 0.1 s for 6, so that the middle and the end fall on exact
// frames. A tween reads its start value when it begins to move and writes its end value exactly.
struct EaseCase {
  Ease ease;
  // Expected results at a quarter, half and three quarters of the way. They may leave the range 0
  // to 1: the Back curves dip below the start or overshoot the end.
  float at25, at50, at75;
};

// The three points tell the shapes apart. For a quarter of the way InQuad gives 0.25 squared,
// 0.0625, and OutQuad gives 1 - 0.75 squared, 0.4375. In each InOut row the first and last values
// add up to 1.
TEST(Easing, FamiliesAtQuarterPointsAndEnds) {
  const EaseCase cases[] = {
      {Ease::Linear, 0.25f, 0.5f, 0.75f},
      {Ease::InSine, 0.0761205f, 0.2928932f, 0.6173166f},
      {Ease::OutSine, 0.3826834f, 0.7071068f, 0.9238795f},
      {Ease::InOutSine, 0.1464466f, 0.5f, 0.8535534f},
      {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
      {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
      {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
      {Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
      {Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
      {Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
      {Ease::InQuart, 0.00390625f, 0.0625f, 0.31640625f},
      {Ease::OutQuart, 0.68359375f, 0.9375f, 0.99609375f},
      {Ease::InOutQuart, 0.03125f, 0.5f, 0.96875f},
      {Ease::InBack, -0.0641365f, -0.0876975f, 0.1825903f},
      {Ease::OutBack, 0.8174097f, 1.0876975f, 1.0641365f},
      {Ease::InOutBack, -0.0996818f, 0.5f, 1.0996818f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(Evaluate(c.ease, 0), 0, 1e-6);
    EXPECT_NEAR(Evaluate(c.ease, 1), 1, 1e-6);
    EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.at25, 1e-5);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.at50, 1e-5);
    EXPECT_NEAR(Evaluate(c.ease, 0.75f), c.at75, 1e-5);
  }
  EXPECT_EQ(EaseFromName("OutBack"), Ease::OutBack);
  // An unknown name gives an empty result, not some default curve.
  EXPECT_FALSE(EaseFromName("Bouncy"));
}

struct Tweens_ : ::testing::Test {
  ScopedApp app;
  float value = 0;
  Tween Make(float to, double seconds) {
    return Tweens::Float([this] { return value; }, [this](float v) { value = v; }, to, seconds, &value);
  }
};

// The same float serves each easing in turn, so the tween must be gone before the next round
// resets it to 10. For OutQuad, frame 3 of 12 is a quarter of the way: 10 + 10 * 0.4375 = 14.375.
TEST_F(Tweens_, ValuesAtExactFramesForEachEasing) {
  for (Ease ease :
       {Ease::Linear, Ease::InOutSine, Ease::OutQuad, Ease::InCubic, Ease::OutQuart, Ease::OutBack}) {
    SCOPED_TRACE(static_cast<int>(ease));
    value = 10;
    int completed = 0;
    Make(20, 0.2).SetEase(ease).OnComplete([&] { ++completed; });  // 12 frames from the next
    for (int frame = 1; frame <= 11; ++frame) {
      app->Tick();
      EXPECT_NEAR(value, 10 + 10 * Evaluate(ease, static_cast<float>(frame) / 12), 1e-4) << "frame " << frame;
    }
    EXPECT_EQ(completed, 0);
    app->Tick();
    EXPECT_EQ(value, 20) << "the end value exactly";
    EXPECT_EQ(completed, 1);
    app->RunFrames(5);
    EXPECT_EQ(completed, 1) << "completion runs once";
    EXPECT_EQ(Tweens::ActiveCount(), 0);
  }
}

TEST_F(Tweens_, NoMovementInTheFrameTheTweenIsMade) {
  GameObject* host = GameObject::Create("host");
  struct Starter : Component {
    float* value = nullptr;
    bool done = false;
    void Update() override {
      // Without this guard each update would add another tween on the same value.
      if (done) return;
      done = true;
      Tweens::Float([this] { return *value; }, [this](float v) { *value = v; }, 1, 0.1).SetEase(Ease::Linear);
    }
  };
  // Creating the runner here fixes the update order. The tween is then made after the runner's
  // turn in that frame and gets its first sixth of 0.1 s in the next one.
  TweenRunner::Instance();  // the runner exists and updates before the starter
  app->Tick();
  host->AddComponent<Starter>()->value = &value;
  app->Tick();  // the starter's first update makes the tween, after the runner's update
  EXPECT_EQ(value, 0);
  app->Tick();
  EXPECT_NEAR(value, 1.0f / 6, 1e-5);
}

// The delay is 30 frames and the movement 6. Three frames after the delay the value is halfway
// from 4 to 1, at 2.5; a start value taken at creation would give 0.5.
TEST_F(Tweens_, DelayTakesTheStartValueWhenItEnds) {
  value = 0;
  int completed = 0;
  Make(1, 0.1).SetEase(Ease::Linear).SetDelay(0.5).OnComplete([&] { ++completed; });
  app->RunFrames(20);
  value = 4;  // changed during the delay: the tween starts from here
  app->RunFrames(10);
  EXPECT_EQ(value, 4) << "frame 30 is the end of the delay: start value taken, no progress";
  app->RunFrames(3);
  EXPECT_NEAR(value, 4 + (1 - 4) * 0.5f, 1e-4);
  app->RunFrames(3);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(completed, 1);
}

// Kill returns the number of tweens it stopped. The fade has the group as its target, the fill the
// image and the scale the object, so one kill can be narrow and the other wide.
TEST_F(Tweens_, KillByTargetWithAndWithoutCompleting) {
  EXPECT_EQ(Tweens::Kill(&value), 0);
  EXPECT_EQ(Scenes().ObjectCount(), 0u) << "killing with no tween made does not build the runner";
  GameObject* o = GameObject::Create("o");
  auto* group = o->AddComponent<CanvasGroup>();
  auto* image = o->AddComponent<Image>();
  int completed = 0;
  Tweens::Fade(*group, 0, 1).OnComplete([&] { ++completed; });
  Tweens::FillAmount(*image, 0, 1).OnComplete([&] { ++completed; });
  Tweens::Scale(*o, {2, 2, 1}, 1).OnComplete([&] { ++completed; });
  app->RunFrames(10);
  EXPECT_EQ(Tweens::Kill(group), 1);
  const float alpha = group->alpha;
  app->RunFrames(10);
  EXPECT_EQ(group->alpha, alpha) << "killed: stays where it was";
  EXPECT_EQ(completed, 0);
  // Killing the object stops the tweens of its components too; completing jumps to the end.
  EXPECT_EQ(Tweens::Kill(o, true), 2);
  // Two, not three: the fade was killed without completing and its callback stays unrun.
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(image->fillAmount, 0);
  EXPECT_EQ(o->rectTransform().localScale(), (Vector3{2, 2, 1}));
  EXPECT_EQ(Tweens::Kill(o, true), 0);
}

TEST_F(Tweens_, DestroyedTargetsStopSilently) {
  GameObject* o = GameObject::Create("o");
  int completed = 0;
  Tweens::AnchorPos(*o, {100, 0}, 0.5).OnComplete([&] { ++completed; });
  app->RunFrames(3);
  GameObject::Destroy(o);
  // 60 frames go well past the 30 the tween would have needed, so a late completion would be
  // noticed.
  app->RunFrames(60);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// SetUpdate(true) makes a tween ignore the time scale. It finishes within the 7 frames while the
// other, still at its start, waits for the scale to rise.
TEST_F(Tweens_, ScaledAndUnscaledTime) {
  app->GetTime().SetTimeScale(0);
  float unscaled = 0;
  Tweens::Float([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 0.1).SetUpdate(true);
  Make(1, 0.1);
  app->RunFrames(7);
  EXPECT_EQ(unscaled, 1);
  EXPECT_EQ(value, 0) << "scaled time stands still at time scale 0";
  app->GetTime().SetTimeScale(0.5);
  app->RunFrames(12);
  EXPECT_EQ(value, 1) << "0.1 s at half speed is 12 frames";
}

// Two loops mean one pass out and one back, 12 frames in all. Frames 3 and 9 both read 0.5, and
// completion comes after the second pass only.
TEST_F(Tweens_, YoyoLoops) {
  int completed = 0;
  Make(1, 0.1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completed; });
  app->RunFrames(3);  // made before the first frame: 3 frames of progress
  EXPECT_NEAR(value, 0.5f, 1e-4);
  app->RunFrames(6);
  EXPECT_NEAR(value, 0.5f, 1e-4) << "coming back";
  app->RunFrames(3);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(completed, 1);
}

TEST_F(Tweens_, CompletionMayStartTheNextTween) {
  value = 0;
  // The callback runs while tweens are being updated, so a tween must be able to join at that
  // moment. It starts from 1, the end value already written, and its first step comes in the
  // following frame.
  Make(1, 0.05).SetEase(Ease::Linear).OnComplete([&] { Make(3, 0.05).SetEase(Ease::Linear); });
  app->RunFrames(3);
  EXPECT_EQ(value, 1);
  app->RunFrames(2);
  EXPECT_NEAR(value, 1 + 2 * (2.0f / 3), 1e-5) << "the follower began the frame after";
  app->RunFrames(1);
  EXPECT_EQ(value, 3);
}

}  // namespace
}  // namespace Engine
