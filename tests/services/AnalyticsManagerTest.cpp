// Analytics start-up and events: nothing is sent before the service has started, a failed start
// still completes, values are decimal text.
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/services/AnalyticsSink.h"
#include "services/AnalyticsManager.h"

namespace WenloSoft {
namespace {

// AnalyticsManager keeps static state, so it is reset both before and after a test, and each test
// records into a sink of its own.
struct Analytics : ::testing::Test {
  Engine::ScopedApp app;
  std::shared_ptr<Engine::RecordingAnalytics> sink = std::make_shared<Engine::RecordingAnalytics>();
  void SetUp() override {
    AnalyticsManager::Reset();
    AnalyticsManager::SetSink(sink);
  }
  void TearDown() override {
    AnalyticsManager::Reset();
    // Drops answers still queued for the main thread, so a start left unfinished by one test
    // cannot complete during the next.
    Engine::MainThread::Clear();
  }
};

TEST_F(Analytics, EventsBeforeStartUpAreDroppedForGood) {
  int completed = 0;
  AnalyticsManager::Init([&] { ++completed; });
  // Sent while the start is still pending. The event is not kept for later: the sink is still
  // empty after the start has completed.
  AnalyticsManager::EventLog(AnalyticsEvents::MENU, AnalyticsEvents::PARAM_NAME, AnalyticsEvents::MENU_STAGE);
  EXPECT_FALSE(AnalyticsManager::isLoadComplete());
  EXPECT_EQ(completed, 0);
  app->RunFrames(1);  // the dependency answer arrives on the main thread
  EXPECT_TRUE(AnalyticsManager::isLoadComplete());
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(sink->Events().empty());

  // The number reaches the sink as the text "12".
  AnalyticsManager::EventLog(AnalyticsEvents::STAGE_CLEAR, AnalyticsEvents::PARAM_STAGE_ID, int64_t{12});
  AnalyticsManager::EventLog(AnalyticsEvents::NEW_USER, AnalyticsEvents::PARAM_NAME,
                             AnalyticsEvents::NEW_USER_TITLE);
  ASSERT_EQ(sink->Events().size(), 2u);
  EXPECT_EQ(sink->Events()[0], (Engine::AnalyticsEvent{"h_stage_clear", "stage_id", "12"}));
  EXPECT_EQ(sink->Events()[1], (Engine::AnalyticsEvent{"new_user", "name", "타이틀"}));

  // A second start is ignored; its completion still runs, once.
  int second = 0;
  AnalyticsManager::Init([&] { ++second; });
  app->RunFrames(2);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(completed, 1);
}

TEST_F(Analytics, FailedDependenciesCompleteWithoutEvents) {
  // Has to be set before Init, which asks the sink for its dependencies.
  sink->SetDependencies(Engine::AnalyticsDependencies::Unavailable, "service missing");
  Engine::LogCapture log;
  int completed = 0;
  AnalyticsManager::Init([&] { ++completed; });
  app->RunFrames(1);
  // Completion means that the start is over, not that it worked: the callback runs while
  // isLoadComplete stays false, so a caller waiting for it can go on without analytics.
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(AnalyticsManager::isLoadComplete());
  EXPECT_TRUE(log.Contains("service missing"));
  AnalyticsManager::EventLog(AnalyticsEvents::STAGE_FAIL, AnalyticsEvents::PARAM_STAGE_ID, int64_t{3});
  EXPECT_TRUE(sink->Events().empty());
}

TEST_F(Analytics, AResetDuringStartUpDropsTheLateAnswer) {
  int completed = 0;
  AnalyticsManager::Init([&] { ++completed; });
  // The answer to Init is still outstanding here. When the frame delivers it, it must neither run
  // the old completion nor mark the manager as loaded.
  AnalyticsManager::Reset();
  app->RunFrames(1);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(AnalyticsManager::isLoadComplete());
}

}  // namespace
}  // namespace WenloSoft
