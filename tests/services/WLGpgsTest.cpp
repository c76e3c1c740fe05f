// WLGpgs with the local game service (TestGameService, real files): the sign-in rules and
// "gpgsLogin" across starts, the episode achievements reported from progress at the
// boundaries, the game's achievement names, and the fixed answers of the native bridge.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/services/LocalGameService.h"
#include "services/AchievementTexts.h"
#include "services/GpgsFixture.h"
#include "services/NativePluginConnector.h"

namespace WenloSoft {
namespace {

using Engine::GameServiceCall;

// Each test starts with an empty folder, its own settings store and level 1, while the tables stay
// loaded for the whole process. SetUp makes no service: a test builds its own ServiceScope, so it
// can build a second one on the same folder to play the next start.
struct Gpgs : ::testing::Test {
  Engine::Testing::TempFolder folder;
  // The store that was installed before the test. The fixture owns it until TearDown hands it
  // back, since the installed store is shared by the whole process.
  std::unique_ptr<Engine::SettingsStore> previousSettings;
  Engine::SettingsStore& settings() { return Engine::Settings(); }

  void SetUp() override {
    Testing::LoadGpgsTablesOnce();
    previousSettings = Engine::InstallSettings(std::make_unique<Engine::MemorySettingsStore>());
    // An action left queued by an earlier test would otherwise run in this test's first Settle(),
    // perhaps on locals that are gone.
    Engine::MainThread::Clear();
    // With one level per episode, highestLevel N means N - 1 cleared episodes, so 1 means none.
    MyInfo::Instance().account().highestLevel = 1;
  }
  void TearDown() override {
    // The service goes first, while its folder and the test's settings still exist; the folder is
    // deleted only when the fixture is destroyed, after TearDown.
    WLGpgs::Instance()->Reset();
    Engine::MainThread::Clear();
    Engine::InstallSettings(std::move(previousSettings));
  }
  // The unlocked identifiers as the service keeps them.
  static std::set<std::string> Unlocked(Testing::ServiceScope& scope) {
    std::set<std::string> ids;
    scope.service->LoadAchievements([&](bool, const std::vector<Engine::AchievementState>& list) {
      for (const auto& a : list)
        if (a.unlocked) ids.insert(a.id);
    });
    scope.Settle();
    return ids;
  }
  // Turns the 1-based achievement number into its identifier: Id(1) reads index 0 and Id(31) index
  // 30. n must be at least 1, because 0 would wrap to a huge index.
  static std::string Id(int n) { return WLGpgs::AchievementTable()[static_cast<size_t>(n - 1)]._id; }
};

TEST_F(Gpgs, SilentSignInSucceedsOnlyAfterAnEarlierSignInOnThisDevice) {
  struct Outcome {
    int success = 0, fail = 0;
    std::string message;
  };
  // Runs one whole sign-in and counts both completions, so a test can tell that exactly one of
  // them ran. They write to the local `o`, which is why Settle() comes before the return.
  auto signIn = [](Testing::ServiceScope& scope, bool silently) {
    Outcome o;
    auto ok = [&o] { ++o.success; };
    auto fail = [&o](const std::string& m) {
      ++o.fail;
      o.message = m;
    };
    WLGpgs::Instance()->initialize();
    if (silently)
      WLGpgs::Instance()->GpgsLoginSilently(ok, fail);
    else
      WLGpgs::Instance()->GpgsLogin(ok, fail);
    scope.Settle();
    return o;
  };
  {
    // First start on a fresh device, "gpgsLogin" left over as 1: the silent sign-in fails, the
    // flag goes to 0 and the client stays signed out.
    settings().SetInt(WLGpgs::KEY_GPGS_LOGIN, 1);
    // The end of this block resets WLGpgs. What the next block finds can then only come from the
    // folder or the settings.
    Testing::ServiceScope scope(folder.Path());
    Outcome silent = signIn(scope, true);
    EXPECT_EQ(silent.success, 0);
    EXPECT_EQ(silent.fail, 1);
    EXPECT_FALSE(silent.message.empty());
    // The default -1 tells a stored 0 from a missing key.
    EXPECT_EQ(settings().GetInt(WLGpgs::KEY_GPGS_LOGIN, -1), 0);
    EXPECT_FALSE(WLGpgs::Instance()->IsLogin());
    // The player signs in from the settings.
    Outcome explicitly = signIn(scope, false);
    EXPECT_EQ(explicitly.success, 1);
    EXPECT_TRUE(WLGpgs::Instance()->IsLogin());
    EXPECT_EQ(settings().GetInt(WLGpgs::KEY_GPGS_LOGIN, -1), 1);
  }
  {
    // The next start: the silent sign-in finds the player.
    settings().SetInt(WLGpgs::KEY_GPGS_LOGIN, 0);
    Testing::ServiceScope scope(folder.Path());
    Outcome silent = signIn(scope, true);
    EXPECT_EQ(silent.success, 1);
    EXPECT_TRUE(WLGpgs::Instance()->IsLogin());
    EXPECT_EQ(settings().GetInt(WLGpgs::KEY_GPGS_LOGIN, -1), 1);
    // Asking again while signed in answers at once, without the service, and stores 1 again.
    settings().SetInt(WLGpgs::KEY_GPGS_LOGIN, 0);
    const int calls = scope.service->CallCount(GameServiceCall::SignIn);
    int again = 0;
    // No Settle() follows, so `again` can be 1 only if the completion ran inside the call itself.
    WLGpgs::Instance()->GpgsLogin([&] { ++again; });
    EXPECT_EQ(again, 1);
    EXPECT_EQ(scope.service->CallCount(GameServiceCall::SignIn), calls);
    EXPECT_EQ(settings().GetInt(WLGpgs::KEY_GPGS_LOGIN, -1), 1);
  }
}

TEST_F(Gpgs, AFailedSignInSignsOutClearsTheFlagAndPassesTheServicesMessage) {
  for (bool silently : {false, true}) {
    SCOPED_TRACE(silently ? "silent" : "explicit");
    Testing::ServiceScope scope(folder.Path());
    WLGpgs::Instance()->initialize();
    // Set to 1 after initialize(), so the 0 read at the end was written by the failed sign-in.
    settings().SetInt(WLGpgs::KEY_GPGS_LOGIN, 1);
    scope.service->FailNext(silently ? GameServiceCall::SignInSilently : GameServiceCall::SignIn, -2,
                            "the service is down");
    std::string message;
    int success = 0;
    auto ok = [&] { ++success; };
    auto fail = [&](const std::string& m) { message = m; };
    if (silently)
      WLGpgs::Instance()->GpgsLoginSilently(ok, fail);
    else
      WLGpgs::Instance()->GpgsLogin(ok, fail);
    scope.Settle();
    EXPECT_EQ(success, 0);
    // The text matters most in the silent pass: on a folder without an earlier sign-in that call
    // fails anyway, and only the message shows that the injected failure was the one passed on.
    EXPECT_EQ(message, "the service is down");
    EXPECT_FALSE(WLGpgs::Instance()->IsLogin());
    EXPECT_EQ(settings().GetInt(WLGpgs::KEY_GPGS_LOGIN, -1), 0);
  }
}

TEST_F(Gpgs, EveryCheckReportsTheAchievementsOfTheClearedEpisodes) {
  struct Case {
    int clearedEpisodes;
    int reported;
  };
  Testing::ServiceScope scope(folder.Path());
  WLGpgs::Instance()->initialize();
  WLGpgs::Instance()->GpgsLogin();
  scope.Settle();
  ASSERT_TRUE(WLGpgs::Instance()->IsLogin());
  // Progress only grows, so the cases run in order on one service. 32 playable episodes:
  // beyond 31 cleared there is nothing more to report, and a level past the table counts as the
  // last one.
  for (const Case& c :
       {Case{0, 0}, Case{1, 1}, Case{5, 5}, Case{30, 30}, Case{31, 31}, Case{32, 31}, Case{40, 31}}) {
    SCOPED_TRACE("cleared " + std::to_string(c.clearedEpisodes));
    MyInfo::Instance().account().highestLevel = c.clearedEpisodes + 1;
    // 40 cleared sets highestLevel to 41, past the 33 rows, and clearedEpisode() still gives 32;
    // the table of 31 achievements then limits the reports to 31.
    ASSERT_EQ(MyInfo::Instance().account().clearedEpisode(), std::min(c.clearedEpisodes, 32));
    // Every check (every clear) reports all of them again.
    for (int check = 0; check < 2; ++check) {
      // The count runs for the service's whole life, so each check is measured by the difference:
      // with 5 cleared, both checks add 5.
      const int before = scope.service->CallCount(GameServiceCall::UnlockAchievement);
      WLGpgs::Instance()->CheckAchievements();
      scope.Settle();
      EXPECT_EQ(scope.service->CallCount(GameServiceCall::UnlockAchievement) - before, c.reported);
    }
    // The service keeps earlier unlocks, so this exact match holds only while the cases ascend. A
    // case of 5 placed after 30 would find 30 identifiers.
    std::set<std::string> expected;
    for (int n = 1; n <= c.reported; ++n) expected.insert(Id(n));
    EXPECT_EQ(Unlocked(scope), expected);
  }
}

TEST_F(Gpgs, NotSignedInTheCheckReportsNothingAndDoesNotSignIn) {
  Testing::ServiceScope scope(folder.Path());
  WLGpgs::Instance()->initialize();
  // Five cleared episodes would give five reports when signed in, so the zero below is due to the
  // missing sign-in and not to missing progress.
  MyInfo::Instance().account().highestLevel = 6;
  WLGpgs::Instance()->CheckAchievements();
  scope.Settle();
  EXPECT_EQ(scope.service->CallCount(GameServiceCall::UnlockAchievement), 0);
  EXPECT_EQ(scope.service->CallCount(GameServiceCall::SignIn), 0);
  EXPECT_EQ(scope.service->CallCount(GameServiceCall::SignInSilently), 0);
  EXPECT_FALSE(WLGpgs::Instance()->IsLogin());
}

TEST_F(Gpgs, TheTableHoldsIdentifiersTheServiceAccepts) {
  const std::vector<GPGSIdTable> table = WLGpgs::AchievementTable();
  ASSERT_EQ(table.size(), 31u);
  std::set<std::string> ids;
  for (size_t i = 0; i < table.size(); ++i) {
    // Id() relies on this: a row's number is its position plus one.
    EXPECT_EQ(table[i]._num, static_cast<int32_t>(i + 1));
    EXPECT_EQ(table[i]._id.size(), 18u) << table[i]._id;
    EXPECT_TRUE(Engine::LocalGameService::IsValidAchievementId(table[i]._id)) << table[i]._id;
    ids.insert(table[i]._id);
  }
  // The set drops duplicates, so one repeated identifier would leave 30.
  EXPECT_EQ(ids.size(), 31u);
}

TEST_F(Gpgs, TheGamesAchievementNamesReportTheirRows) {
  struct Case {
    const char* name;
    int number;  // 0: no row
  };
  for (const Case& c : {Case{"TUFFLE_Ep1", 1}, Case{"TUFFLE_Ep31", 31}, Case{"TUFFLE_Ep0", 0},
                        Case{"TUFFLE_Ep32", 0}, Case{"TUFFLE_Ep01", 0}, Case{"TUFFLE_Ep3x", 0},
                        Case{"TUFFLE_Ep", 0}, Case{"TUFFLE_Ep-1", 0}, Case{"WLtuffleAchieve_07", 7}}) {
    SCOPED_TRACE(c.name);
    std::optional<int32_t> number = WLGpgs::AchievementNumber(c.name);
    // A name without a row gives no value, which value_or turns into the 0 of the cases. The
    // number must be plain digits from 1 to 31 without a leading zero in the "TUFFLE_Ep" form,
    // while the other form takes "07".
    EXPECT_EQ(number.value_or(0), c.number);
  }
  // The episode-complete popup reports by name through the player record.
  Testing::ServiceScope scope(folder.Path());
  WLGpgs::Instance()->initialize();
  WLGpgs::Instance()->GpgsLogin();
  scope.Settle();
  int success = 0, failed = 0;
  MyInfo::Instance().account().ReportProgress(
      "TUFFLE_Ep2", [&] { ++success; }, [&] { ++failed; });
  // There is no row 32, so this report must end in its failure completion instead of going
  // unanswered, and it leaves nothing unlocked.
  MyInfo::Instance().account().ReportProgress(
      "TUFFLE_Ep32", [&] { ++success; }, [&] { ++failed; });
  scope.Settle();
  EXPECT_EQ(success, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(Unlocked(scope), std::set<std::string>{Id(2)});
}

TEST_F(Gpgs, AReportTheServiceRefusesCallsOnlyItsFailure) {
  Testing::ServiceScope scope(folder.Path());
  WLGpgs::Instance()->initialize();
  WLGpgs::Instance()->GpgsLogin();
  scope.Settle();
  // The injected failure is used up by one call. The first report of Id(3) meets it, and the
  // second, for the same identifier, goes through, which is why Id(3) ends up unlocked.
  scope.service->FailNext(GameServiceCall::UnlockAchievement, -2);
  int success = 0, failed = 0;
  WLGpgs::Instance()->ReportProgress(
      Id(3), [&] { ++success; }, [&] { ++failed; });
  WLGpgs::Instance()->ReportProgress(Id(3));  // no completions: dropped quietly
  scope.Settle();
  EXPECT_EQ(success, 0);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(Unlocked(scope), std::set<std::string>{Id(3)});
}

TEST_F(Gpgs, UnlockDatesAreWrittenTheWayTheLanguageWritesThem) {
  struct Case {
    E_LanguageIndex language;
    const char* date;
  };
  for (const Case& c :
       {Case{E_LanguageIndex::ENG, "1/5/2026"}, Case{E_LanguageIndex::KOR, "2026년 1월 5일"},
        Case{E_LanguageIndex::JP, "2026年1月5日"}, Case{E_LanguageIndex::ZH_HANT, "2026年1月5日"},
        Case{E_LanguageIndex::VN, "05/01/2026"}, Case{E_LanguageIndex::RU, "05.01.2026"},
        Case{E_LanguageIndex::TR, "05.01.2026"}}) {
    SCOPED_TRACE(static_cast<int>(c.language));
    LocalizationProperties::SetcurrentLanguage(c.language);
    // Day and month differ, so a swapped order shows, and both have one digit, so the padding
    // shows: "1/5/2026" against "05/01/2026".
    EXPECT_EQ(AchievementTexts::Date(2026, 1, 5), c.date);
  }
  LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::ENG);
  EXPECT_EQ(AchievementTexts::Count(3, 31), "3 of 31 unlocked");
  // The language is shared by the whole process, so it is not left at English for the tests that
  // follow.
  LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::NONE);
}

// Needs no fixture, as the bridge is asked without a service, settings or tables, and the test
// never creates the file it names.
TEST(NativeBridge, AnswersItsFixedResultsWithoutCloudDocuments) {
  NativePluginConnector& bridge = NativePluginConnector::Instance();
  EXPECT_FALSE(bridge.ReqiCloudFileUpload("/tmp/user.json", "tuffle_save"));
  bridge.ReqiCloudFileDownload("/tmp/user.json", "tuffle_save");
  // 0: finished (the caller then finds no cloud file at the local path), never "still running".
  EXPECT_EQ(bridge.ReqisDownloadCompleted(), 0);
}

}  // namespace
}  // namespace WenloSoft
