// The local game service through its test backend: sign-in across runs, achievements, the
// achievements screen, saved games with conflicts, injected failures and untrusted names.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/store/TempFolder.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/LocalTime.h"
#include "platform/services/TestGameService.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Turns the callback interface into plain return values: each helper starts a request, settles the
// service and hands back what the callback stored. Several helpers preset the answer to a failure,
// so a callback that doesn't come shows up as a wrong result.
class GameServiceFixture : public ::testing::Test {
 protected:
  void SetUp() override { MainThread::Clear(); }
  // The clock offset is process-wide; without the reset, a test that shifts time would shift it
  // for the tests that follow.
  void TearDown() override { LocalTime::SetOffset(0ms); }

  // A service as a new run of the game makes it: same folder, fresh object.
  std::unique_ptr<TestGameService> NewRun(bool configure = true) {
    auto service = std::make_unique<TestGameService>(folder.Path());
    GameServiceConfig config;
    // Copied at this moment, so a test must fill achievementIds before it calls NewRun.
    config.achievementIds = achievementIds;
    if (configure) service->Configure(config);
    return service;
  }
  // The order matters: WaitIdle lets the requests finish and queue their answers, then Drain runs
  // them. The helpers' callbacks write to locals by reference, so this must happen before a helper
  // returns.
  void Settle(LocalGameService& s) {
    s.WaitIdle();
    MainThread::Drain();
  }
  std::pair<bool, std::string> SignIn(LocalGameService& s, bool silently = false) {
    std::pair<bool, std::string> answer{false, "no answer"};
    auto done = [&](bool ok, const std::string& message) { answer = {ok, message}; };
    if (silently) s.SignInSilently(done);
    else s.SignIn(done);
    Settle(s);
    return answer;
  }
  bool Unlock(LocalGameService& s, const std::string& id) {
    std::optional<bool> answer;
    s.UnlockAchievement(id, [&](bool ok) { answer = ok; });
    Settle(s);
    // value() throws when no answer came, so a lost callback fails the test rather than reading as
    // a refusal.
    return answer.value();
  }
  std::vector<AchievementState> List(LocalGameService& s) {
    std::vector<AchievementState> answer;
    s.LoadAchievements([&](bool ok, const std::vector<AchievementState>& list) {
      // Listing must succeed, so the player has to be signed in before this helper is used.
      EXPECT_TRUE(ok);
      answer = list;
    });
    Settle(s);
    return answer;
  }
  std::pair<SavedGameStatus, SavedGameMetadata> Open(LocalGameService& s, const std::string& name,
                                                      ConflictPolicy policy = ConflictPolicy::LongestPlaytime) {
    std::pair<SavedGameStatus, SavedGameMetadata> answer{SavedGameStatus::InternalError, {}};
    s.OpenSavedGame(name, policy, [&](SavedGameStatus st, const SavedGameMetadata& g) { answer = {st, g}; });
    Settle(s);
    return answer;
  }
  std::pair<SavedGameStatus, std::string> Read(LocalGameService& s, const SavedGameMetadata& game) {
    std::pair<SavedGameStatus, std::string> answer{SavedGameStatus::InternalError, {}};
    s.ReadSavedGame(game, [&](SavedGameStatus st, const std::string& bytes) { answer = {st, bytes}; });
    Settle(s);
    return answer;
  }
  SavedGameStatus Commit(LocalGameService& s, const SavedGameMetadata& game, const std::string& bytes,
                         std::chrono::milliseconds played = 1000ms) {
    SavedGameStatus answer = SavedGameStatus::InternalError;
    // The description is fixed for all commits; just the played time and the bytes vary.
    s.CommitSavedGame(game, {"TuffleSaveData", played}, bytes, [&](SavedGameStatus st, const SavedGameMetadata&) { answer = st; });
    Settle(s);
    return answer;
  }
  // Opens, commits and answers the status of the commit.
  SavedGameStatus Save(LocalGameService& s, const std::string& name, const std::string& bytes,
                       std::chrono::milliseconds played = 1000ms) {
    // Opens anew for each save because a commit closes its handle.
    auto [status, game] = Open(s, name);
    // A failed open ends the save and its status becomes the result, so a failure injected into
    // either call reaches the test.
    return status == SavedGameStatus::Success ? Commit(s, game, bytes, played) : status;
  }
  std::string LoadText(LocalGameService& s, const std::string& name, ConflictPolicy policy) {
    auto [status, game] = Open(s, name, policy);
    EXPECT_EQ(status, SavedGameStatus::Success);
    return Read(s, game).second;
  }
  std::vector<std::string> FilesUnder(const std::string& sub) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that doesn't exist gives an empty list instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder.File(sub), ec)) names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted before tests compare them.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Shared by all runs within a test, which is how state carries over. Services are locals of the
  // test body and are gone before the folder is removed.
  Testing::TempFolder folder;
  std::vector<std::string> achievementIds;
  LogCapture log;
};

TEST_F(GameServiceFixture, SilentSignInSucceedsOnlyAfterAnExplicitOneOnThisMachine) {
  auto unconfigured = NewRun(false);
  EXPECT_EQ(SignIn(*unconfigured), std::make_pair(false, std::string("the game service is not configured")));

  auto first = NewRun();
  EXPECT_EQ(SignIn(*first, true), std::make_pair(false, std::string("no player has signed in on this device")));
  EXPECT_FALSE(first->IsSignedIn());
  EXPECT_TRUE(SignIn(*first).first);
  EXPECT_TRUE(first->IsSignedIn());
  PlayerInfo player = first->Player();
  EXPECT_EQ(player.id.size(), 24u);
  EXPECT_EQ(player.name, "Player");
  // Ending the first run leaves the next one nothing but the files on disk to learn the player
  // from.
  first.reset();

  auto second = NewRun();
  EXPECT_TRUE(SignIn(*second, true).first);
  EXPECT_EQ(second->Player().id, player.id);
  // Signing out clears the player here and is remembered on disk, as the third run shows.
  second->SignOut();
  EXPECT_FALSE(second->IsSignedIn());
  EXPECT_TRUE(second->Player().id.empty());
  second.reset();

  auto third = NewRun();
  EXPECT_FALSE(SignIn(*third, true).first);  // signed out: the next start stays signed out
  EXPECT_TRUE(SignIn(*third).first);
  EXPECT_EQ(third->Player().id, player.id);  // the same local player signs in again
}

TEST_F(GameServiceFixture, InjectedSignInFailuresAnswerTheirMessage) {
  auto service = NewRun();
  // The injected failure is used up by one call: the next sign-in succeeds, and the call count of
  // 2 includes the failed one.
  service->FailNext(GameServiceCall::SignIn, 0, "canceled by the player");
  EXPECT_EQ(SignIn(*service), std::make_pair(false, std::string("canceled by the player")));
  EXPECT_FALSE(service->IsSignedIn());
  EXPECT_TRUE(SignIn(*service).first);
  EXPECT_EQ(service->CallCount(GameServiceCall::SignIn), 2);
}

TEST_F(GameServiceFixture, AchievementsUnlockOnceAndPersist) {
  achievementIds = {"TUFFLE_Ep1", "TUFFLE_Ep2", "TUFFLE_Ep3"};
  auto service = NewRun();
  EXPECT_FALSE(Unlock(*service, "TUFFLE_Ep1"));  // not signed in
  ASSERT_TRUE(SignIn(*service).first);
  EXPECT_TRUE(Unlock(*service, "TUFFLE_Ep2"));
  // The list follows the configured order, so index 1 is TUFFLE_Ep2.
  int64_t first = List(*service)[1].unlockedUnixMillis;
  // Moves the clock five hours on, so a second unlock that stored a new time would give a value
  // different from first.
  LocalTime::SetOffset(std::chrono::hours(5));
  EXPECT_TRUE(Unlock(*service, "TUFFLE_Ep2"));  // again: success, the first time stays
  // The first id is well formed but not configured; the others are empty, contain a path, a space
  // or non-ASCII text.
  for (const char* bad : {"TUFFLE_Ep9", "", "../../profile", "a/b", "TUFFLE Ep1", "\xed\x95\x9c"}) {
    EXPECT_FALSE(Unlock(*service, bad)) << bad;
  }
  // TUFFLE_Ep3 is configured and would unlock; the injected failure must leave it locked in the
  // next run as well.
  service->FailNext(GameServiceCall::UnlockAchievement, -2);
  EXPECT_FALSE(Unlock(*service, "TUFFLE_Ep3"));
  service.reset();

  service = NewRun();
  ASSERT_TRUE(SignIn(*service, true).first);
  std::vector<AchievementState> list = List(*service);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].id, "TUFFLE_Ep1");
  EXPECT_FALSE(list[0].unlocked);
  EXPECT_TRUE(list[1].unlocked);
  EXPECT_EQ(list[1].unlockedUnixMillis, first);
  EXPECT_FALSE(list[2].unlocked);
  // Just the two state files exist, so the rejected ids and the writing itself left nothing
  // behind.
  EXPECT_EQ(FilesUnder(""), (std::vector<std::string>{"achievements.json", "profile.json"}));
}

TEST_F(GameServiceFixture, TheAchievementsScreenAnswersOnceWithItsStatus) {
  auto service = NewRun();
  std::vector<UiStatus> answers;
  auto show = [&] {
    service->ShowAchievements([&](UiStatus status) { answers.push_back(status); });
    Settle(*service);
  };
  show();
  // Without a signed-in player the request is still answered, with NotAuthorized.
  EXPECT_EQ(answers, std::vector<UiStatus>{UiStatus::NotAuthorized});
  ASSERT_TRUE(SignIn(*service).first);
  show();  // no presenter: logged and valid
  EXPECT_EQ(answers.back(), UiStatus::Valid);

  std::function<void(UiStatus)> close;
  size_t shown = 0;
  service->SetAchievementsPresenter([&](const std::vector<AchievementState>& list, std::function<void(UiStatus)> c) {
    // No achievements are configured here, so the list is empty; adding 1 tells a presenter called
    // with an empty list from one that wasn't called.
    shown = list.size() + 1;
    close = std::move(c);
  });
  answers.clear();
  show();
  EXPECT_EQ(shown, 1u);
  EXPECT_TRUE(answers.empty());  // waits for the player
  // The first close delivers its status directly, with no Drain in between, and the second is
  // ignored: one request gets one answer.
  close(UiStatus::Timeout);
  close(UiStatus::Valid);
  EXPECT_EQ(answers, std::vector<UiStatus>{UiStatus::Timeout});

  service->FailNext(GameServiceCall::ShowAchievements, static_cast<int>(UiStatus::InternalError));
  show();
  EXPECT_EQ(answers.back(), UiStatus::InternalError);
}

TEST_F(GameServiceFixture, SavedGamesRoundTripAcrossRunsAndHandlesCloseOnCommit) {
  auto service = NewRun();
  ASSERT_TRUE(SignIn(*service).first);
  auto [status, game] = Open(*service, "TuffleSaveData.txt");
  ASSERT_EQ(status, SavedGameStatus::Success);
  EXPECT_NE(game.handle, 0u);
  EXPECT_EQ(Read(*service, game), std::make_pair(SavedGameStatus::Success, std::string()));  // new and empty
  // The string is built with an explicit length because the tail starts with a zero byte, which
  // would end a plain literal. Together with 0xFF it shows that a save is kept as raw bytes, not
  // as text.
  const std::string bytes = std::string(R"({"common":[{"user_id":"0"}]})") + std::string("\0\xff\x01", 3);
  EXPECT_EQ(Commit(*service, game, bytes, 45296789ms), SavedGameStatus::Success);
  // A commit closes the handle even when it succeeds; more reading or writing needs a new open.
  EXPECT_EQ(Read(*service, game).first, SavedGameStatus::BadInputError);  // the commit closed it
  EXPECT_EQ(Commit(*service, game, "again"), SavedGameStatus::BadInputError);
  service.reset();

  service = NewRun();
  ASSERT_TRUE(SignIn(*service, true).first);
  // Assigns to the variables declared above, replacing the used-up handle with one from the new
  // run.
  std::tie(status, game) = Open(*service, "TuffleSaveData.txt");
  EXPECT_EQ(game.description, "TuffleSaveData");
  EXPECT_EQ(game.playedTime, 45296789ms);
  EXPECT_GT(game.modifiedUnixMillis, 0);
  EXPECT_EQ(Read(*service, game).second, bytes);
  EXPECT_EQ(FilesUnder("saves"), std::vector<std::string>{"TuffleSaveData.txt.save"});  // no temporary files
}

struct ConflictCase {
  const char* name;
  ConflictPolicy policy;
  int64_t otherPlayedMillis;
  // Subtracted from the device time, so -60000 plants a copy one minute newer.
  int64_t otherAgeMillis;  // how much older the other copy is than the device's (negative: newer)
  const char* winner;
};

// Joins the fixture's helpers with gtest's parameters, so the one test body runs once per conflict
// case.
class SavedGameConflicts : public GameServiceFixture, public ::testing::WithParamInterface<ConflictCase> {};

TEST_P(SavedGameConflicts, ThePolicyKeepsOneCopyForGood) {
  const ConflictCase& c = GetParam();
  auto service = NewRun();
  ASSERT_TRUE(SignIn(*service).first);
  ASSERT_EQ(Save(*service, "TuffleSaveData.txt", "device", 5000ms), SavedGameStatus::Success);
  // Read just after the save, so it may lie slightly past the stored time; the full minute in the
  // cases dwarfs that gap.
  int64_t deviceTime = LocalTime::NowUnixMillis();
  ASSERT_TRUE(service->PlantConflictingCopy("TuffleSaveData.txt", "other", std::chrono::milliseconds(c.otherPlayedMillis),
                                            deviceTime - c.otherAgeMillis));
  EXPECT_EQ(LoadText(*service, "TuffleSaveData.txt", c.policy), c.winner);
  // Resolved and stored: another policy no longer sees a conflict.
  EXPECT_EQ(LoadText(*service, "TuffleSaveData.txt", ConflictPolicy::Original), c.winner);
}

// The device copy has 5000 ms played. ShorterPlayLoses is a minute newer but has 10 ms, so play
// time outranks age; EqualPlayNewerWins ties at 5000 and the newer time decides. The names become
// part of the test names, so they must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedGameConflicts,
    ::testing::Values(ConflictCase{"LongerPlayWins", ConflictPolicy::LongestPlaytime, 9000, 60000, "other"},
                      ConflictCase{"ShorterPlayLoses", ConflictPolicy::LongestPlaytime, 10, -60000, "device"},
                      ConflictCase{"EqualPlayNewerWins", ConflictPolicy::LongestPlaytime, 5000, -60000, "other"},
                      ConflictCase{"NewerWins", ConflictPolicy::MostRecentlySaved, 10, -60000, "other"},
                      ConflictCase{"OlderLoses", ConflictPolicy::MostRecentlySaved, 9000, 60000, "device"},
                      ConflictCase{"OriginalStays", ConflictPolicy::Original, 9000, -60000, "device"}),
    [](const ::testing::TestParamInfo<ConflictCase>& param) { return std::string(param.param.name); });

TEST_F(GameServiceFixture, AStaleHandleNeverOverwritesANewerCommit) {
  auto service = NewRun();
  ASSERT_TRUE(SignIn(*service).first);
  // Both handles are opened before either commits, as two devices holding the same state would.
  auto [s1, early] = Open(*service, "TuffleSaveData.txt");
  auto [s2, late] = Open(*service, "TuffleSaveData.txt");
  ASSERT_EQ(Commit(*service, late, "newer", 2000ms), SavedGameStatus::Success);
  // The late commit is answered with Success and yet doesn't displace the other: the next open
  // weighs 2000 ms against 1000 ms and yields "newer".
  ASSERT_EQ(Commit(*service, early, "stale", 1000ms), SavedGameStatus::Success);
  EXPECT_EQ(LoadText(*service, "TuffleSaveData.txt", ConflictPolicy::LongestPlaytime), "newer");
}

TEST_F(GameServiceFixture, SavedGameRequestsFailWithTheirStatusAndLeaveTheFileAlone) {
  auto service = NewRun();
  EXPECT_EQ(Open(*service, "TuffleSaveData.txt").first, SavedGameStatus::AuthenticationError);
  ASSERT_TRUE(SignIn(*service).first);
  for (const char* bad : {"", ".", "..", "../profile", "../../escape", "a/b", ".hidden", "name with space",
                          "세이브", "x\\y"}) {
    EXPECT_EQ(Open(*service, bad).first, SavedGameStatus::BadInputError) << bad;
  }
  // One character more than the 100 that a name may have.
  EXPECT_EQ(Open(*service, std::string(101, 'n')).first, SavedGameStatus::BadInputError);
  EXPECT_EQ(FilesUnder("saves"), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(folder.File("escape.save")));

  ASSERT_EQ(Save(*service, "TuffleSaveData.txt", "kept"), SavedGameStatus::Success);
  // One byte over the limit, so the commit is refused and "kept" must survive it.
  EXPECT_EQ(Save(*service, "TuffleSaveData.txt", std::string(LocalGameService::kMaxSavedGameBytes + 1, 'b')),
            SavedGameStatus::BadInputError);
  const std::pair<GameServiceCall, SavedGameStatus> injected[] = {
      {GameServiceCall::OpenSavedGame, SavedGameStatus::TimeoutError},
      {GameServiceCall::CommitSavedGame, SavedGameStatus::TimeoutError},
      {GameServiceCall::CommitSavedGame, SavedGameStatus::InternalError},
      {GameServiceCall::CommitSavedGame, SavedGameStatus::AuthenticationError},
  };
  for (const auto& [call, status] : injected) {
    // Save opens first and then commits. An OpenSavedGame failure therefore stops it early, while
    // the commit failures strike after a successful open; both come back as the injected status.
    service->FailNext(call, static_cast<int>(status));
    EXPECT_EQ(Save(*service, "TuffleSaveData.txt", "lost"), status);
  }
  // Failures are held per kind of call, so the open on the next line goes through and the read
  // gets this one.
  service->FailNext(GameServiceCall::ReadSavedGame, static_cast<int>(SavedGameStatus::TimeoutError));
  auto [status, game] = Open(*service, "TuffleSaveData.txt");
  EXPECT_EQ(Read(*service, game).first, SavedGameStatus::TimeoutError);
  EXPECT_EQ(LoadText(*service, "TuffleSaveData.txt", ConflictPolicy::Original), "kept");
}

TEST_F(GameServiceFixture, DamagedFilesAreMovedAsideAndTheServiceGoesOn) {
  auto service = NewRun();
  ASSERT_TRUE(SignIn(*service).first);
  ASSERT_EQ(Save(*service, "TuffleSaveData.txt", "old"), SavedGameStatus::Success);
  // Three depths of damage: text that isn't JSON, a proper object whose data isn't base64, and
  // valid JSON of the wrong shape.
  const std::string damaged[] = {"{not json", R"({"revision":1,"current":{"data":"!!!"}})", "[1,2]"};
  for (const std::string& text : damaged) {
    Testing::WriteWholeFile(folder.File("saves/TuffleSaveData.txt.save"), text);
    // A damaged file reads as a new, empty save and the open still reports Success, so the player
    // can go on.
    EXPECT_EQ(LoadText(*service, "TuffleSaveData.txt", ConflictPolicy::Original), "") << text;
    // Writes a good file again under the same name, which the next pass then overwrites with its
    // own damage.
    EXPECT_EQ(Save(*service, "TuffleSaveData.txt", "new"), SavedGameStatus::Success);
  }
  size_t aside = 0;
  for (const std::string& name : FilesUnder("saves")) aside += name.find(".corrupt-") != std::string::npos;
  // One file per pass: the files moved aside get different names and don't replace one another.
  EXPECT_EQ(aside, std::size(damaged));
  EXPECT_EQ(LoadText(*service, "TuffleSaveData.txt", ConflictPolicy::Original), "new");
  EXPECT_TRUE(log.Contains("moved the damaged file"));

  // A damaged profile costs the remembered player, so silent sign-in fails as on a device where
  // nobody has signed in. The service is recreated because a new run reads the profile from disk.
  Testing::WriteWholeFile(folder.File("profile.json"), "\x01garbage");
  service.reset();
  service = NewRun();
  EXPECT_FALSE(SignIn(*service, true).first);
}

}  // namespace
}  // namespace Engine
