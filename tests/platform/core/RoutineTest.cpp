// Routine timings under the manual clock (60 fps unless a case says otherwise).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace Engine {
namespace {

// Each test gets a fresh application, starts coroutines on its scheduler, advances frames by hand
// and compares what the coroutines did with exact frame counts. A body runs inside Start up to its
// first wait; later parts run during Tick or RunFrames. The coroutines report through raw pointers
// to locals of the test, so those locals must outlive the routine or the routine must be stopped
// first. Hosts serve only as addresses by which routines are grouped and stopped.
struct Fixture : ::testing::Test {
  ScopedApp app;
  int host = 0;  // any address serves as a host in this module
  RoutineScheduler& routines() { return app->GetRoutines(); }
  long long frame() { return app->GetTime().frameCount(); }
};

// Runs frames until `done` or a limit; answers the frame in which it became true.
template <class F>
long long RunUntil(Application& a, F done, int limit = 2000) {
  // Ticks before testing, so a condition that already holds still costs one frame. When the limit
  // runs out the answer is -1, which no frame count here can equal.
  for (int i = 0; i < limit; ++i) {
    a.Tick();
    if (done()) return a.GetTime().frameCount();
  }
  return -1;
}

// Takes a function that makes the wait, not the wait itself, so the inner routine is created only
// once this one runs. The resume frame is written right after the inner wait ends, which shows
// that awaiting a nested routine adds no frame of its own.
Routine WaitThen(std::function<Routine()> wait, long long* resumedAt, const Time* time) {
  co_await wait();
  *resumedAt = time->frameCount();
}

Routine Seconds(double s) { co_await WaitSeconds(s); }
Routine Realtime(double s) { co_await WaitSecondsRealtime(s); }
Routine Frames(int n) { co_await WaitFrames(n); }

struct TimingCase {
  const char* name;
  double timeScale;
  std::function<Routine()> wait;
  long long expectedDelay;  // frames after the starting frame
};

TEST_F(Fixture, WaitsResumeOnTheExactFrame) {
  // Delays follow from 60 frames per second: 1.5 s is 1.5 * 60 = 90 frames, and at scale 0.5 each
  // frame brings half the game time, so the same wait takes 180.
  const std::vector<TimingCase> cases = {
      {"1.5 s at scale 1", 1.0, [] { return Seconds(1.5); }, 90},
      {"0.2 s", 1.0, [] { return Seconds(0.2); }, 12},
      {"1.8 s", 1.0, [] { return Seconds(1.8); }, 108},
      {"1.5 s at scale 0.5", 0.5, [] { return Seconds(1.5); }, 180},
      {"0 s waits one frame", 1.0, [] { return Seconds(0); }, 1},
      {"realtime 1.5 s ignores scale 0.5", 0.5, [] { return Realtime(1.5); }, 90},
      {"3 frames", 1.0, [] { return Frames(3); }, 3},
      {"0 frames counts as 1", 1.0, [] { return Frames(0); }, 1},
      {"frames ignore scale 0", 0.0, [] { return Frames(2); }, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The application is shared by all the cases, so the scale left by the previous case has to be
    // replaced each time.
    app->GetTime().SetTimeScale(c.timeScale);
    app->RunFrames(7);  // start in the middle of a run, not at frame 0
    long long startFrame = frame();
    // Stays -1 if the wait never ends; the difference below is then negative and matches no
    // expected delay.
    long long resumed = -1;
    routines().Start(WaitThen(c.wait, &resumed, &app->GetTime()), &host);
    RunUntil(*app, [&] { return resumed >= 0; });
    EXPECT_EQ(resumed - startFrame, c.expectedDelay);
  }
}

// The lambdas hold the pointer, not the value, so they see the flag change while the routine is
// suspended.
Routine Conditions(bool* flag, std::vector<std::string>* log) {
  co_await WaitUntil([flag] { return *flag; });
  log->push_back("until");
  co_await WaitWhile([flag] { return *flag; });
  log->push_back("while");
}

TEST_F(Fixture, ConditionsAreTestedFromTheNextFrame) {
  bool flag = true;  // already true when the wait begins
  std::vector<std::string> log;
  app->Tick();
  routines().Start(Conditions(&flag, &log), &host);
  EXPECT_TRUE(log.empty()) << "a condition is first tested in the next frame";
  app->Tick();
  EXPECT_EQ(log, (std::vector<std::string>{"until"}));
  // The second wait began with the flag still true, so it holds through these five frames; only
  // clearing the flag lets the next frame finish the routine.
  app->RunFrames(5);
  EXPECT_EQ(log.size(), 1u);
  flag = false;
  app->Tick();
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(routines().Count(), 0u);
}

Routine Child(std::vector<std::string>* log) {
  log->push_back("child start");
  co_await WaitFrames(2);
  log->push_back("child end");
}
Routine Parent(std::vector<std::string>* log) {
  log->push_back("parent start");
  // Awaiting a routine starts its body at once in the same call, and the parent goes on in the
  // frame in which the child ends.
  co_await Child(log);
  log->push_back("parent after child");
  co_await Child(log);
  log->push_back("parent end");
}

TEST_F(Fixture, NestedRoutineRunsInlineAndResumesTheParent) {
  std::vector<std::string> log;
  int completed = 0;
  auto h = routines().Start(Parent(&log), &host, [&] { ++completed; });
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
  // Two frames end the first child; the parent resumes and starts the second child within that
  // same frame, so three entries are added by one tick.
  app->RunFrames(2);
  EXPECT_EQ(log.back(), "child start");
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent after child", "child start"}))
      << "the second child starts right after the first ends";
  // The second child's two frames count from the frame that started it, so four frames after Start
  // the child, the parent and the completion action all finish together.
  app->RunFrames(2);
  EXPECT_EQ(log.back(), "parent end");
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(routines().IsRunning(h));
  app->RunFrames(3);
  EXPECT_EQ(completed, 1) << "completion actions run at most once";
}

// Holds a flag while its frame is alive: shows that stopping destroys the frame and its locals.
struct Alive {
  bool* flag;
  explicit Alive(bool* f) : flag(f) { *flag = true; }
  ~Alive() { *flag = false; }
};
// Counts once inside Start and then once a frame, so n frames give n + 1 ticks. It has no end of
// its own: only stopping it destroys the guard and clears the flag.
Routine Forever(bool* alive, int* ticks) {
  Alive guard(alive);
  for (;;) {
    ++*ticks;
    co_await WaitFrames(1);
  }
}
Routine NestedForever(bool* outer, bool* inner, int* ticks) {
  Alive guard(outer);
  co_await Forever(inner, ticks);
}

TEST_F(Fixture, StopEndsARoutineAndDestroysItsFrames) {
  bool outer = false, inner = false;
  int ticks = 0, completed = 0;
  auto h = routines().Start(NestedForever(&outer, &inner, &ticks), &host, [&] { ++completed; });
  app->RunFrames(3);
  // One tick from Start plus one for each of the three frames.
  EXPECT_EQ(ticks, 4);
  EXPECT_TRUE(outer && inner);
  // Stop answers true when it ended a running routine and false for a handle whose routine is
  // already gone, as the second call shows.
  EXPECT_TRUE(routines().Stop(h));
  EXPECT_FALSE(outer || inner) << "both frames are destroyed at once";
  EXPECT_FALSE(routines().Stop(h));
  app->RunFrames(3);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(completed, 0) << "a stopped routine does not complete";
}

TEST_F(Fixture, StopAllOnHostEndsOnlyThatHostsRoutines) {
  // Only its address matters: two distinct variables make two distinct hosts.
  int other = 0;
  bool a = false, b = false;
  int ta = 0, tb = 0;
  routines().Start(Forever(&a, &ta), &host);
  routines().Start(Forever(&b, &tb), &other);
  routines().StopAllOn(&host);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  EXPECT_EQ(routines().CountOn(&other), 1u);
  EXPECT_EQ(routines().CountOn(&host), 0u);
  routines().StopAll();  // before the flags it writes go out of scope
}

// Stops another routine when its frame is destroyed.
struct StopsOnExit {
  RoutineScheduler* scheduler;
  RoutineHandle* other;
  // The handle is read through the pointer when the frame dies, not when the routine starts, so it
  // must still exist then.
  ~StopsOnExit() { scheduler->Stop(*other); }
};
Routine StopsOtherWhenEnded(RoutineScheduler* s, RoutineHandle* other) {
  StopsOnExit guard{s, other};
  for (;;) co_await WaitFrames(1);
}

TEST_F(Fixture, StoppingFromADestroyedFrameIsSafe) {
  int otherHost = 0;
  bool alive = false;
  int ticks = 0;
  RoutineHandle b = routines().Start(Forever(&alive, &ticks), &otherHost);
  routines().Start(StopsOtherWhenEnded(&routines(), &b), &host);
  routines().Start(StopsOtherWhenEnded(&routines(), &b), &host);  // stops b a second time: harmless
  app->Tick();
  // Destroying the first guarded frame calls Stop on b while the scheduler is still busy ending
  // this host's routines. The second frame does the same with a handle that is already finished.
  // The scheduler must bear this re-entry, and b goes although it belongs to another host.
  routines().StopAllOn(&host);
  EXPECT_FALSE(alive);
  EXPECT_EQ(routines().Count(), 0u);
  app->Tick();
}

Routine StopsItself(RoutineScheduler* s, RoutineHandle* self, bool* alive, bool* ranAfter) {
  Alive guard(alive);
  // This wait is needed before the handle is used: the caller assigns it only when Start returns,
  // and Start returns at the first wait.
  co_await WaitFrames(1);
  s->Stop(*self);  // stopped while running: ends at its next wait
  *ranAfter = true;
  // The stop takes effect here: the frame is destroyed at this wait, which clears the flag held by
  // the guard.
  co_await WaitFrames(1);
  *ranAfter = false;  // never reached
}

TEST_F(Fixture, ARoutineCanStopItself) {
  RoutineHandle h;
  bool alive = false, ranAfter = false;
  h = routines().Start(StopsItself(&routines(), &h, &alive, &ranAfter), &host);
  app->RunFrames(3);
  EXPECT_TRUE(ranAfter);
  EXPECT_FALSE(alive);
  EXPECT_EQ(routines().Count(), 0u);
}

Routine Throws() {
  co_await WaitFrames(1);
  throw std::runtime_error("boom");
}
Routine AwaitsThrower(bool* after) {
  // The exception from the inner routine is rethrown at this point and not caught, so the line
  // after it is skipped.
  co_await Throws();
  *after = true;
}

TEST_F(Fixture, AnExceptionIsLoggedAndEndsTheWholeRoutine) {
  LogCapture capture;
  bool after = false;
  int completed = 0;
  routines().Start(AwaitsThrower(&after), &host, [&] { ++completed; });
  app->RunFrames(2);
  EXPECT_FALSE(after);
  // A routine that ends by an exception does not run its completion action, just like a stopped
  // one.
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(capture.Contains("boom"));
  EXPECT_EQ(routines().Count(), 0u);
}

Routine EndOfFrameAndFixed(std::vector<std::string>* log, Application* a) {
  co_await WaitEndOfFrame();
  log->push_back("eof " + std::to_string(a->GetTime().frameCount()));
  co_await WaitEndOfFrame();
  log->push_back("eof " + std::to_string(a->GetTime().frameCount()));
  co_await WaitFixedStep();
  log->push_back("fixed " + std::to_string(a->GetTime().fixedStepCount()));
}

TEST_F(Fixture, EndOfFrameAndFixedStepWaits) {
  // One step per 0.05 s against frames of 1/60 s gives 0.05 * 60 = 3 frames a step.
  app->GetTime().SetFixedDeltaTime(0.05);  // a step every third frame at 60 fps
  std::vector<std::string> log;
  app->Tick();  // frame 1
  routines().Start(EndOfFrameAndFixed(&log, &app.get()), &host);
  EXPECT_TRUE(log.empty());
  app->Tick();  // frame 2: first end-of-frame wait; the second waits for frame 3's
  EXPECT_EQ(log, (std::vector<std::string>{"eof 2"}));
  app->Tick();  // frame 3: second end-of-frame wait
  EXPECT_EQ(log.back(), "eof 3");
  // Read once the fixed-step wait has begun at the end of frame 3, so the very next step, steps +
  // 1, must resume the routine.
  long long steps = app->GetTime().fixedStepCount();
  RunUntil(*app, [&] { return log.size() == 3; });
  EXPECT_EQ(log.back(), "fixed " + std::to_string(steps + 1));
}

// Awaitable through a shared pointer because it has IsDone. Nothing lowers the count by itself:
// the operation stays unfinished until the test sets it to 0.
struct Countdown {
  int left;
  bool IsDone() const { return left <= 0; }
};
Routine AwaitsOperation(std::shared_ptr<Countdown> op, bool* done) {
  co_await op;
  *done = true;
}

// The weak pointer lets the routine read the owner count without adding to it.
Routine HoldsShared(std::shared_ptr<int> shared, std::weak_ptr<int>* seen, long* countDuringWait) {
  auto ready = [shared] { return true; };  // named: see CheckPredicateArgument
  co_await WaitUntil(ready);
  *countDuringWait = seen->use_count();
  co_await WaitFrames(1);
}

TEST_F(Fixture, PredicatesAndOperationsKeepTheirCapturesCounted) {
  auto shared = std::make_shared<int>(1);
  std::weak_ptr<int> seen = shared;
  long during = 0;
  routines().Start(HoldsShared(shared, &seen, &during), &host);
  // The first frame satisfies the predicate and the second ends the last wait, so by the third the
  // frame and its copies are gone.
  app->RunFrames(3);
  EXPECT_EQ(during, 4) << "the test's copy, the parameter, the named lambda, the waiting copy";
  EXPECT_EQ(shared.use_count(), 1) << "every copy released exactly once";
}

struct Ticks : CustomWait {
  int left;
  explicit Ticks(int n) : left(n) {}
  // Lowers the count before comparing, so n means n polls: from 3, the polls leave 2, 1 and 0, and
  // the third one ends the wait.
  bool KeepWaiting() override { return --left > 0; }
};
Routine AwaitsCustom(std::shared_ptr<Ticks> wait, long long* resumedAt, const Time* time) {
  co_await wait;
  *resumedAt = time->frameCount();
}

TEST_F(Fixture, OperationsWithIsDoneAndCustomWaitsArePolled) {
  auto op = std::make_shared<Countdown>(Countdown{2});
  bool done = false;
  routines().Start(AwaitsOperation(op, &done), &host);
  app->RunFrames(3);
  EXPECT_FALSE(done);
  op->left = 0;
  app->Tick();
  EXPECT_TRUE(done);

  long long resumed = -1;
  long long start = frame();
  routines().Start(AwaitsCustom(std::make_shared<Ticks>(3), &resumed, &app->GetTime()), &host);
  app->RunFrames(5);
  EXPECT_EQ(resumed, start + 3) << "polled once a frame from the next frame on";
}

TEST_F(Fixture, IdleSchedulerKeepsNothing) {
  int ticks = 0;
  bool alive = false;
  routines().Start(Forever(&alive, &ticks), &host);
  // Stopped before any frame has run, when the routine has only reached its first wait.
  routines().StopAll();
  EXPECT_EQ(routines().Count(), 0u);
  EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace Engine
