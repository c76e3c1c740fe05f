// The frame loop: time values, fixed steps with their catch-up cap, main-thread posts, random.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/MainThread.h"

namespace Engine {
namespace {

// Runs the application's frame loop on a manual clock and checks what happens in which frame. Each
// frame moves time by a fixed step, from which scaled time and the number of fixed steps follow,
// so the tests can expect exact counts. Callbacks record their calls in local variables, which
// shows their order and what happens when they add, remove or post others while running. The last
// test checks the random generator on its own, without an application.
TEST(Application, TimeAdvancesOneManualStepPerFrame) {
  ScopedApp app;
  app->GetTime().SetTimeScale(0.5);
  app->RunFrames(60);
  const Time& t = app->GetTime();
  EXPECT_EQ(t.frameCount(), 60);
  EXPECT_NEAR(t.unscaledDeltaTime(), 1.0 / 60, 1e-12);
  EXPECT_NEAR(t.deltaTime(), 0.5 / 60, 1e-12);
  EXPECT_NEAR(t.unscaledTime(), 1.0, 1e-12);
  EXPECT_NEAR(t.time(), 0.5, 1e-12);
  // Real time also follows the manual clock here: 60 steps of 1/60 s give 1 s, however long the
  // test takes. The time scale does not touch it.
  EXPECT_NEAR(t.realtimeSinceStartup(), 1.0, 1e-12);
}

// One row of the fixed-step table. Unless the catch-up cap applies, expectedSteps is frames *
// frameStep * timeScale / fixedStep: 600 frames at 1/60 s and half speed are 5 s, or 25 steps of
// 0.2 s.
struct StepCase {
  const char* name;
  double frameStep;
  double fixedStep;
  double timeScale;
  int frames;
  long long expectedSteps;
};

TEST(Application, FixedStepsCountExactlyOverManyFrames) {
  const std::vector<StepCase> cases = {
      {"0.2 s steps at 60 fps: one per 12 frames", 1.0 / 60, 0.2, 1, 600, 50},
      {"0.02 s steps at 60 fps", 1.0 / 60, 0.02, 1, 600, 500},
      {"steps faster than frames: several per frame", 0.1, 0.02, 1, 10, 50},
      {"half speed halves the steps", 1.0 / 60, 0.2, 0.5, 600, 25},
      {"time scale 0 stops fixed steps", 1.0 / 60, 0.2, 0, 600, 0},
      {"the catch-up cap drops the backlog", 1.0, 0.02, 1, 3, 24},  // 8 per frame, not 50
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ApplicationOptions options;
    // Built anew for each case, since the options and the clock they own are moved into the
    // application.
    options.clock = std::make_unique<ManualClock>(c.frameStep);
    ScopedApp app(std::move(options));
    app->GetTime().SetFixedDeltaTime(c.fixedStep);
    app->GetTime().SetTimeScale(c.timeScale);
    long long calls = 0;
    app->AddFixedStepListener([&] { ++calls; });
    app->RunFrames(c.frames);
    // Counted twice, by the listener and by the time object, so a step that is counted but not
    // delivered would show.
    EXPECT_EQ(calls, c.expectedSteps);
    EXPECT_EQ(app->GetTime().fixedStepCount(), c.expectedSteps);
  }
}

TEST(Application, ThreeQueuedActionsRunInThreeConsecutiveSteps) {
  // The pattern the game's main-thread queue uses: one action per fixed step.
  ScopedApp app;
  // A step of 0.2 s comes due once in 12 frames. The queue is filled after frame 1, before a step
  // has run, so the actions fall on frames 12, 24 and 36.
  app->GetTime().SetFixedDeltaTime(0.2);
  std::vector<int> queue;
  std::vector<std::pair<int, long long>> ran;  // action, frame
  app->AddFixedStepListener([&] {
    // 61 frames hold five steps, so the last two find the queue empty.
    if (queue.empty()) return;
    ran.emplace_back(queue.front(), app->GetTime().frameCount());
    queue.erase(queue.begin());
  });
  app->Tick();
  queue = {1, 2, 3};
  app->RunFrames(60);
  ASSERT_EQ(ran.size(), 3u);
  EXPECT_EQ(ran[0], (std::pair<int, long long>{1, 12}));
  EXPECT_EQ(ran[1], (std::pair<int, long long>{2, 24}));
  EXPECT_EQ(ran[2], (std::pair<int, long long>{3, 36}));
}

TEST(Application, ListenersAddedOrRemovedDuringAStepTakeEffectNextStep) {
  ScopedApp app;
  // Step and frame have the same length, so three frames are three steps.
  app->GetTime().SetFixedDeltaTime(1.0 / 60);
  std::vector<std::string> log;
  int second = 0;
  int first = 0;
  first = app->AddFixedStepListener([&] {
    log.push_back("first");
    // The callback goes on using its captures after this call, so removal must not destroy it
    // before it returns. The listener added next must wait too: it first runs in step 2, which
    // gives one "first" and two "second".
    app->RemoveFixedStepListener(first);  // removes itself while running
    second = app->AddFixedStepListener([&] { log.push_back("second"); });
  });
  app->RunFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "second"}));
}

TEST(Application, MainThreadPostsRunAtTheStartOfTheNextFrameInOrder) {
  ScopedApp app;
  std::vector<int> order;
  MainThread::Post([&] {
    order.push_back(1);
    // Leaving this for the next frame means that an action which posts itself again cannot keep
    // one frame busy forever.
    MainThread::Post([&] { order.push_back(3); });  // posted while draining: next frame
  });
  MainThread::Post([&] { order.push_back(2); });
  app->Tick();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  app->Tick();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Application, AppAnswersTheScopedInstanceAndRestoresThePrevious) {
  // App() answers an instance even outside the scopes below; that one must be back once both have
  // ended.
  Application* outer = &App();
  {
    ScopedApp a;
    EXPECT_EQ(&App(), &a.get());
    {
      ScopedApp b;
      EXPECT_EQ(&App(), &b.get());
    }
    EXPECT_EQ(&App(), &a.get());
  }
  EXPECT_EQ(&App(), outer);
}

TEST(Application, RenderHookAndQuit) {
  ScopedApp app;
  int renders = 0;
  app->SetRenderHook([&] {
    if (++renders == 5) app->Quit();
  });
  // Returns only because the hook asks to quit in the fifth frame; no sixth render may follow.
  app->Run();  // manual clock: no pacing, ends on the quit request
  EXPECT_EQ(renders, 5);
  EXPECT_TRUE(app->quitRequested());
}

TEST(Application, QuitListenersRunOnceOnTheFirstRequest) {
  ScopedApp app;
  std::vector<std::string> calls;
  app->AddFocusListener([&](bool v) { calls.push_back(v ? "focus" : "blur"); });
  int quitHandle = app->AddQuitListener([&](bool) { calls.push_back("quit"); });
  app->AddQuitListener([&](bool) { calls.push_back("quit2"); });
  app->NotifyFocus(false);
  // Both listeners run within this call, in the order they were added.
  app->Quit();
  app->Quit();  // a second request changes nothing
  EXPECT_EQ(calls, (std::vector<std::string>{"blur", "quit", "quit2"}));
  app->RemoveStateListener(quitHandle);
}

TEST(Application, FrameStartListenersSeeTheFrameStepBeforeUpdateAndMayRemoveThemselves) {
  ScopedApp app;
  std::vector<double> steps;
  // Declared before the listener and captured by reference, because the callback needs the handle
  // that is only known after it has been added.
  int handle = 0;
  handle = app->AddFrameStartListener([&](double dt) {
    steps.push_back(dt);
    if (steps.size() == 2) app->RemoveFrameStartListener(handle);
  });
  app->RunFrames(4);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_DOUBLE_EQ(steps[0], 1.0 / 60.0);
  EXPECT_DOUBLE_EQ(steps[1], 1.0 / 60.0);
}

TEST(Random, SameSeedSameDrawsAndRangesHoldTheirEnds) {
  Random a(42), b(42), c(43);
  std::vector<int> da, db, dc;
  for (int i = 0; i < 50; ++i) {
    da.push_back(a.Range(0, 1000));
    db.push_back(b.Range(0, 1000));
    dc.push_back(c.Range(0, 1000));
  }
  EXPECT_EQ(da, db);
  EXPECT_NE(da, dc);

  Random r(7);
  std::set<int> ints;
  // With 2000 draws from three values, missing one of them is practically impossible, so the set
  // check below does not depend on luck.
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6) << "the maximum is exclusive for whole numbers";
    ints.insert(v);
  }
  EXPECT_EQ(ints, (std::set<int>{3, 4, 5}));
  EXPECT_EQ(r.Range(5, 5), 5);
  // Reversed bounds answer the minimum, the same as an empty range; they are not swapped.
  EXPECT_EQ(r.Range(5, 2), 5);
  for (int i = 0; i < 2000; ++i) {
    float f = r.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    // Unlike whole numbers, floats may reach the maximum.
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
}  // namespace Engine
