// The main-thread queue, timed routines on hosts, the wait cache, formatting and shuffling.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "FrameFixture.h"
#include "frame/MainThreadQueue.h"
#include "frame/ObjectPoolManager.h"
#include "frame/WLUtility.h"
#include "frame/WaitCache.h"

namespace WenloSoft {
namespace {

using Testing::FrameFixture;

// Checks timing by stepping a simulated clock and comparing the frame or fixed-step numbers that
// callbacks record, so nothing waits for real time. The queue and routine tests run on
// FrameFixture's app, where Frames advances 1/60 s a frame. The wait cache and formatter tests
// need no app and use plain TEST. The shuffle tests need one again, because the order is drawn
// from the app's random generator.
struct SchedulingTest : FrameFixture {};

TEST_F(SchedulingTest, ThreeActionsQueuedInOneFrameRunOnThreeConsecutiveFixedSteps) {
  // With 0.2 s steps a fixed step falls once in 12 frames, so the 60 frames run below give about
  // five steps: enough for the four queued entries at one a step.
  app->GetTime().SetFixedDeltaTime(0.2);
  Frames(1);
  std::vector<std::pair<int, long long>> ran;  // action, fixed step it ran in
  auto* queue = MainThreadQueue::Instance();
  for (int i = 1; i <= 3; ++i)
    queue->AddThread([&, i] { ran.push_back({i, app->GetTime().fixedStepCount()}); });
  queue->AddThread(nullptr);  // an empty action takes its step and does nothing
  EXPECT_EQ(queue->PendingCount(), 4);
  Frames(12 * 5);
  ASSERT_EQ(ran.size(), 3u);
  EXPECT_EQ(ran[0].first, 1);
  EXPECT_EQ(ran[1].first, 2);
  EXPECT_EQ(ran[2].first, 3);
  EXPECT_EQ(ran[1].second, ran[0].second + 1);
  EXPECT_EQ(ran[2].second, ran[1].second + 1);
  EXPECT_EQ(queue->PendingCount(), 0);
}

TEST_F(SchedulingTest, ActionsQueuedByAnActionRunOnALaterStep) {
  app->GetTime().SetFixedDeltaTime(0.2);
  std::vector<long long> steps;
  auto* queue = MainThreadQueue::Instance();
  // The inner action joins the queue while the outer one is still running. It has to wait for the
  // next step, so the two recorded numbers differ by exactly one.
  queue->AddThread([&] {
    steps.push_back(app->GetTime().fixedStepCount());
    queue->AddThread([&] { steps.push_back(app->GetTime().fixedStepCount()); });
  });
  Frames(60);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[1], steps[0] + 1);
}

TEST_F(SchedulingTest, DelayWithNoHostRunsAfterASceneChangeAndOnTime) {
  Engine::Scenes().RegisterScene("A", [] {});
  Engine::Scenes().RegisterScene("B", [] {});
  Engine::Scenes().LoadScene("A");
  Frames(1);
  long long startFrame = app->GetTime().frameCount();
  long long ranFrame = -1;
  int sceneBoundRuns = 0;
  Engine::GameObject* sceneObject = Engine::GameObject::Create("SceneObject");
  WLUtility::DelayProcces([&] { ranFrame = app->GetTime().frameCount(); }, 1.0f);
  // The counter is a parameter, not a capture: a coroutine keeps its parameters in its own frame,
  // while captures would die with the temporary lambda before the wait ends.
  WLUtility::SetStartTask(
      [](int& runs) -> Engine::Routine {
        co_await Engine::WaitSeconds(1.0);
        ++runs;
      }(sceneBoundRuns),
      sceneObject);
  // Requested before any frame has passed, so both one-second waits are still pending when scene A
  // goes. The 90 frames then run well past frame 60, where the scene-bound routine would have
  // counted.
  Engine::Scenes().LoadScene("B");
  Frames(90);
  EXPECT_EQ(Engine::Scenes().activeSceneName(), "B");
  EXPECT_EQ(ranFrame, startFrame + 60) << "1 s at 60 frames a second";
  EXPECT_EQ(sceneBoundRuns, 0) << "a routine on a scene object ends with its scene";
}

TEST_F(SchedulingTest, StopTaskEndsTheRoutineOnTheSameHostRule) {
  int runs = 0;
  auto handle = WLUtility::DelayProcces([&] { ++runs; }, 0.5f);
  // The delay was started without a host, so the stop passes nullptr as well. 60 frames is twice
  // the 0.5 s delay, so a routine that survived would have run.
  WLUtility::SetStopTask(handle, nullptr);
  Frames(60);
  EXPECT_EQ(runs, 0);
}

TEST(WaitCacheTest, OneWaitObjectPerExactDuration) {
  const auto& a = WaitCache::WaitForSeconds(0.1f);
  const auto& b = WaitCache::WaitForSeconds(0.1f);
  const auto& c = WaitCache::WaitForSeconds(0.2f);
  // Addresses are compared, not values: equal durations must share one object, and a is still
  // valid after 0.2f was added.
  EXPECT_EQ(&a, &b);
  EXPECT_NE(&a, &c);
  EXPECT_FLOAT_EQ(static_cast<float>(c.seconds), 0.2f);
  EXPECT_EQ(&WaitCache::WaitForEndOfFrame(), &WaitCache::WaitForEndOfFrame());
}

TEST(UseStringBuilderTest, PositionalPlaceholders) {
  struct Case {
    std::string format;
    std::vector<FormatArg> args;
    std::string expected;
  };
  // In the format row, D3 pads 12 to 012, and D2 pads the digits but not the sign, so -5 gives
  // -05. Doubled braces print as single ones and consume no argument.
  const std::vector<Case> cases = {
      {"stage:{0},{1},{2},fps:{3}/{4}", {12, "", "live", "59.50", 60}, "stage:12,,live,fps:59.50/60"},
      {"{1}{0}{1}", {"a", "b"}, "bab"},
      {"HideStage_{0}", {7}, "HideStage_7"},
      {"{0:D3}|{0:00}|{1:F1}|{2:D2}", {12, 1.0, -5}, "012|12|1.0|-05"},
      {"{{0}} stays", {1}, "{0} stays"},
      {"결과 {0}", {true}, "결과 True"},
      {"", {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WLUtility::UseStringBuilderList(c.format, c.args), c.expected) << c.format;
  EXPECT_EQ(WLUtility::UseStringBuilder("{0}/{1}", 3, 8.5f), "3/8.5") << "the variadic form";
}

TEST(UseStringBuilderTest, PlaceholderWithoutArgumentIsLoggedAndKept) {
  Engine::LogCapture log;
  // Only {0} has an argument. The other three brace pieces come out as written, yet the call logs
  // two errors, not three.
  EXPECT_EQ(WLUtility::UseStringBuilder("{0}-{2}-{x}-{", "a"), "a-{2}-{x}-{");
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);
}

struct ShuffleTest : FrameFixture {};

TEST_F(ShuffleTest, EdgeCases) {
  std::vector<int> one{42};
  WLUtility::ShuffleList(one);
  EXPECT_EQ(one, std::vector<int>{42});

  std::vector<int> empty;
  WLUtility::ShuffleList(empty);
  EXPECT_TRUE(empty.empty());

  std::vector<int> list(10);
  std::iota(list.begin(), list.end(), 0);
  // Sorting the head afterwards hides the random order but still shows that no value crossed the
  // boundary at index 4.
  WLUtility::ShuffleList(list, 4);
  std::vector<int> head(list.begin(), list.begin() + 4);
  std::sort(head.begin(), head.end());
  EXPECT_EQ(head, (std::vector<int>{0, 1, 2, 3})) << "the first n are shuffled among themselves";
  EXPECT_EQ(std::vector<int>(list.begin() + 4, list.end()), (std::vector<int>{4, 5, 6, 7, 8, 9}));

  std::vector<int> small{1, 2, 3};
  WLUtility::ShuffleList(small, 99);  // more than the count: the whole list
  std::sort(small.begin(), small.end());
  EXPECT_EQ(small, (std::vector<int>{1, 2, 3}));
  // The list was sorted just above and is not sorted again before the comparison, so a negative
  // count must move nothing.
  WLUtility::ShuffleList(small, -1);
  EXPECT_EQ(small, (std::vector<int>{1, 2, 3}));
}

TEST_F(ShuffleTest, EveryElementReachesEveryPlaceAndASeedRepeats) {
  // Indexed by value, then by place. Each of the nine cells expects 600 / 3 = 200 hits, and the
  // bound of 120 leaves room for chance.
  int seen[3][3] = {};
  for (int round = 0; round < 600; ++round) {
    std::vector<int> list{0, 1, 2};
    WLUtility::ShuffleList(list);
    for (int pos = 0; pos < 3; ++pos) ++seen[list[static_cast<size_t>(pos)]][pos];
  }
  for (auto& row : seen)
    for (int count : row) EXPECT_GT(count, 120) << "about 200 each when uniform";

  // Each call reseeds and starts from the same ordered list, so the seed alone decides the result.
  // With 20 elements, two seeds giving the same order by chance is negligible.
  auto draw = [&](uint64_t seed) {
    app->GetRandom().SetSeed(seed);
    std::vector<int> list(20);
    std::iota(list.begin(), list.end(), 0);
    WLUtility::ShuffleList(list);
    return list;
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
}

}  // namespace
}  // namespace WenloSoft
