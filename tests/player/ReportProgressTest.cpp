/*
 * Checks that reporting progress reaches the installed reporter and that exactly one of the two
 * completions answers each report. The reporter is process-wide, so each test installs its own
 * through a scope object. With a real test service the answers arrive later, through the
 * main-thread queue, so counters are read only after settling.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/services/TestGameService.h"
#include "platform/store/TempFolder.h"
#include "player/AccountProperties.h"

namespace WenloSoft {
namespace {

// Installs a reporter and keeps the one it replaced, putting it back on destruction. Scopes must
// end in reverse order of creation for the first reporter to return.
struct ReporterScope {
  explicit ReporterScope(ProgressReporter reporter) : previous(SetProgressReporter(std::move(reporter))) {}
  ~ReporterScope() { SetProgressReporter(std::move(previous)); }
  ProgressReporter previous;
};

TEST(ReportProgress, WithoutAServiceAnswersFailureAndSaysSo) {
  ReporterScope none(nullptr);
  Engine::LogCapture log;
  int success = 0, failed = 0;
  AccountProperties().ReportProgress(
      "TUFFLE_Ep3", [&] { ++success; }, [&] { ++failed; });
  EXPECT_EQ(success, 0);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(log.Contains("ReportProgress TUFFLE_Ep3: no game service"));
  AccountProperties().ReportProgress("TUFFLE_Ep3");  // empty completions are fine
}

TEST(ReportProgress, UnlocksTheAchievementOnTheGameServiceAndAnswersItsResult) {
  Engine::Testing::TempFolder folder;
  Engine::MainThread::Clear();
  Engine::TestGameService service(folder.Path());
  Engine::GameServiceConfig config;
  config.achievementIds = {"TUFFLE_Ep1", "TUFFLE_Ep2"};
  service.Configure(config);
  // Declared after the service and so destroyed before it: the reporter that calls into the
  // service is gone by the time the service is.
  ReporterScope installed(ReportThrough(service));
  // The order matters: the service finishes its work first, then the queued completions run.
  // Draining first could miss an answer still on its way.
  auto settle = [&] {
    service.WaitIdle();
    Engine::MainThread::Drain();
  };

  // Not signed in: the service refuses, the failure completion runs.
  int success = 0, failed = 0;
  AccountProperties().ReportProgress(
      "TUFFLE_Ep1", [&] { ++success; }, [&] { ++failed; });
  settle();
  // The counters run on through the whole test: (0, 1) here, (1, 1) after the unlock, (1, 2) after
  // the unknown identifier.
  EXPECT_EQ(std::make_pair(success, failed), std::make_pair(0, 1));

  service.SignIn([](bool, const std::string&) {});
  settle();
  ASSERT_TRUE(service.IsSignedIn());
  AccountProperties().ReportProgress(
      "TUFFLE_Ep1", [&] { ++success; }, [&] { ++failed; });
  settle();
  EXPECT_EQ(std::make_pair(success, failed), std::make_pair(1, 1));
  std::vector<Engine::AchievementState> states;
  service.LoadAchievements([&](bool, const std::vector<Engine::AchievementState>& list) { states = list; });
  settle();
  bool unlocked = false;
  // Looks for the unlocked state in the service's own list, so a success completion alone is not
  // taken as proof.
  for (const auto& state : states) unlocked |= state.id == "TUFFLE_Ep1" && state.unlocked;
  EXPECT_TRUE(unlocked);

  // An identifier the game does not define fails without unlocking anything.
  AccountProperties().ReportProgress(
      "TUFFLE_Ep99", [&] { ++success; }, [&] { ++failed; });
  settle();
  EXPECT_EQ(std::make_pair(success, failed), std::make_pair(1, 2));
}

}  // namespace
}  // namespace WenloSoft
