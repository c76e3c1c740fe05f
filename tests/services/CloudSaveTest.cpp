// The game's saved-game operations over the game service: the slot receives the device's
// user-data text with its description and the played time of the time of day, a load answers
// the slot's text, every failing status answers its message, one operation at a time; and a
// real WebDAV server carries the progress from one user folder's record to another's.
#include "services/WLCloudSave.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/MainThread.h"
#include "platform/device/LocalTime.h"
#include "platform/services/TestGameService.h"
#include "platform/services/WebDavGameService.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/TempFolder.h"
#include "player/LocalizationProperties.h"
#include "player/MyInfo.h"
#include "player/UserDataText.h"
#include "services/WLGpgs.h"
#include "support/NginxDav.h"
#include "support/TestTables.h"

namespace WenloSoft {
namespace {

using namespace std::chrono_literals;
using Engine::SavedGameStatus;

// The game's own tables (texts of the messages), once per process.
void LoadGameTablesOnce() { Testing::LoadTablesOnce(Testing::RepositoryTable); }

// Every test begins with an empty main-thread queue, a new in-memory settings store and a cleared
// record, because the singletons used here live on from test to test.
struct CloudSave : ::testing::Test {
  void SetUp() override {
    LoadGameTablesOnce();
    Engine::MainThread::Clear();
    Engine::InstallSettings(std::make_unique<Engine::MemorySettingsStore>());
    // The expected messages are written out in English below, so the language has to be fixed.
    LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::ENG);
    MyInfo::Instance().ClearAll();
  }
  void TearDown() override {
    // The service works on files in the fixture's folder. TearDown runs before the members are
    // destroyed, so the service is gone before its folder is.
    WLGpgs::Instance()->Reset();
    Engine::LocalTime::SetFixed(std::nullopt);
    Engine::InstallSettings(nullptr);
    LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::NONE);
  }
  // Puts the service in place, configured and signed in, as the settings menu finds it.
  template <class Service>
  Service* Use(std::unique_ptr<Service> service) {
    // The pointer is taken before the move, since WLGpgs owns the service afterwards. It must not
    // be used once the service has been replaced or reset.
    Service* raw = service.get();
    WLGpgs::Instance()->SetService(std::move(service));
    WLGpgs::Instance()->initialize();
    raw->SignIn([](bool, const std::string&) {});
    Settle();
    return raw;
  }
  // Open, then read or commit: each answer queues the next request.
  void Settle() {
    // A round waits for the service's work and then runs the answers it queued on the main thread.
    // An answer may send a further request, which needs another round; a single one would leave a
    // save stuck after its open.
    for (int step = 0; step < 3; ++step) {
      // Waiting is possible for a LocalGameService; for another kind the cast gives null and the
      // queue is just drained.
      if (auto* local = dynamic_cast<Engine::LocalGameService*>(&WLGpgs::Instance()->service())) local->WaitIdle();
      Engine::MainThread::Drain();
    }
  }
  // Both members stay empty while an operation runs, which lets a test tell "no answer yet" from
  // an empty text that was loaded successfully.
  struct Answer {
    std::optional<std::string> success, failure;
  };
  Answer Save() {
    Answer answer;
    // The callbacks write into a local variable by reference, so the operation has to be over when
    // Settle returns; a later answer would write to a variable that no longer exists.
    WLCloudSave::Instance()->SaveGameData([&](const std::string& t) { answer.success = t; },
                                          [&](const std::string& m) { answer.failure = m; });
    Settle();
    return answer;
  }
  Answer Load() {
    Answer answer;
    WLCloudSave::Instance()->LoadGameData([&](const std::string& t) { answer.success = t; },
                                          [&](const std::string& m) { answer.failure = m; });
    Settle();
    return answer;
  }
  // Replaces the identifier, level and stage list, and leaves the other fields as they were. The
  // list is cleared first, so repeated calls do not add up.
  static void Play(AccountProperties& record, int32_t level, std::vector<int32_t> cleared) {
    record.user_id = "player-1";
    record.highestLevel = level;
    record.hideStageInfo.clear();
    for (int32_t index : cleared) record.hideStageInfo.push_back({index});
  }

  Engine::Testing::TempFolder folder;
};

TEST_F(CloudSave, SaveWritesTheDevicesTextAndLoadAnswersIt) {
  auto* service = Use(std::make_unique<Engine::TestGameService>(folder.File("service")));
  EXPECT_EQ(Load().success, std::optional<std::string>("")) << "nothing saved yet: an empty text";
  Engine::LocalDateTime at;
  // The played time is derived from this time of day: 9:30:05 is 32400 + 1800 + 5 = 34205 seconds,
  // or 34205000 milliseconds. The time must be fixed before the save that reads it.
  at.year = 2026, at.month = 12, at.day = 24, at.hour = 9, at.minute = 30, at.second = 5;
  Engine::LocalTime::SetFixed(at);
  Play(MyInfo::Instance().account(), 43, {41, 42});
  const std::string text = UserDataText::ConvertJsonFromUserAccount();

  EXPECT_EQ(Save().success, std::optional<std::string>(text));
  Engine::SavedGameMetadata game;
  // Opens the slot directly on the service, because the description and the played time are not
  // part of what a load answers.
  service->OpenSavedGame(WLCloudSave::SaveDataFile, Engine::ConflictPolicy::LongestPlaytime,
                         [&](SavedGameStatus, const Engine::SavedGameMetadata& g) { game = g; });
  Settle();
  EXPECT_EQ(game.description, "TuffleSaveData");
  EXPECT_EQ(game.playedTime, std::chrono::milliseconds((9 * 3600 + 30 * 60 + 5) * 1000));
  EXPECT_EQ(Load().success, std::optional<std::string>(text));
}

TEST_F(CloudSave, EveryFailingStatusAnswersItsMessageAndNothingIsWritten) {
  struct Case {
    Engine::GameServiceCall call;
    SavedGameStatus status;
    const char* message;
  };
  using C = Engine::GameServiceCall;
  // Kept in a named string that outlives the loop, since the cases hold plain pointers into it.
  const std::string connect = "Could not connect to Google Play Games.";
  for (const Case& c : {Case{C::OpenSavedGame, SavedGameStatus::AuthenticationError, connect.c_str()},
                        Case{C::OpenSavedGame, SavedGameStatus::BadInputError, connect.c_str()},
                        Case{C::CommitSavedGame, SavedGameStatus::InternalError, "Please check your network connection."},
                        Case{C::CommitSavedGame, SavedGameStatus::TimeoutError, "The request timed out. Please try again."},
                        Case{C::ReadSavedGame, static_cast<SavedGameStatus>(-7),
                             "The cloud save could not be completed. Please try again later."}}) {
    SCOPED_TRACE(static_cast<int>(c.status));
    // The folder is named after the call, so two cases that fail the same call share one. That
    // does no harm, as each case first saves its own level 12.
    auto* service = Use(std::make_unique<Engine::TestGameService>(folder.File("s" + std::to_string(int(c.call)))));
    Play(MyInfo::Instance().account(), 12, {});
    ASSERT_TRUE(Save().success);
    const std::string before = *Load().success;
    // The record now differs from the slot, so a failed save that still wrote something would show
    // up as level 30 in the load below.
    Play(MyInfo::Instance().account(), 30, {29});
    // The injected failure hits one call; the load that checks the slot afterwards goes through
    // normally.
    service->FailNext(c.call, static_cast<int>(c.status));
    // A failing read can be reached through a load, the failing open and commit through a save.
    Answer answer = c.call == C::ReadSavedGame ? Load() : Save();
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.failure, std::optional<std::string>(c.message));
    EXPECT_EQ(Load().success, std::optional<std::string>(before)) << "the slot kept its copy";
    // If a failure left the operation marked as busy, each later save or load would be refused.
    EXPECT_FALSE(WLCloudSave::Instance()->isBusy());
  }
}

TEST_F(CloudSave, ASecondOperationWhileOneRunsIsRefusedAndTheFirstGoesOn) {
  Use(std::make_unique<Engine::TestGameService>(folder.File("service")));
  Answer first, second;
  WLCloudSave::Instance()->SaveGameData([&](const std::string& t) { first.success = t; },
                                        [&](const std::string& m) { first.failure = m; });
  // Nothing is settled between the two calls, so the save is still under way when the load is
  // asked for.
  WLCloudSave::Instance()->LoadGameData([&](const std::string& t) { second.success = t; },
                                        [&](const std::string& m) { second.failure = m; });
  // Checked before Settle: the refusal is answered within the call itself. The load is not put off
  // until later either, as its success stays empty to the end.
  EXPECT_EQ(second.failure, std::optional<std::string>("The cloud save could not be completed. Please try again later."));
  Settle();
  EXPECT_TRUE(first.success);
  EXPECT_FALSE(second.success);
}

TEST_F(CloudSave, ARealWebDavServerCarriesTheProgressFromOneUserFolderToAnother) {
  Engine::Testing::NginxDav server(folder.File("nginx"), "ana", "pw-9f3");
  if (!server.running()) GTEST_SKIP() << "no WebDAV server for this test: " << server.why();
  Engine::CloudSettings settings;
  settings.url = server.url();
  settings.user = "ana";
  settings.password = "pw-9f3";
  settings.timeout = 3000ms;

  // The first machine: its own settings store and game-service folder, a played record.
  Use(std::make_unique<Engine::WebDavGameService>(settings, folder.File("first/gameservice")));
  AccountProperties& first = MyInfo::Instance().account();
  Play(first, 27, {25, 26});
  first.watchEpisodeVideo = 3;
  // Stores the record on this machine; the Save below is what sends it to the server.
  first.SaveData();
  ASSERT_TRUE(Save().success);

  // The second machine: a fresh store and record, its own opened music list and hint flag.
  WLGpgs::Instance()->Reset();
  // With an empty store, a cleared record and another service folder, the server is the one place
  // the progress can still come from.
  Engine::InstallSettings(std::make_unique<Engine::MemorySettingsStore>());
  MyInfo::Instance().ClearAll();
  AccountProperties& second = MyInfo::Instance().account();
  // The text does not carry this list, so it has to survive the takeover unchanged.
  second.MusicOpenInfo = {1, 4};
  Use(std::make_unique<Engine::WebDavGameService>(settings, folder.File("second/gameservice")));
  Answer loaded = Load();
  ASSERT_TRUE(loaded.success) << loaded.failure.value_or("");
  // The loaded text goes into the separate server record first, so the player's own record is not
  // touched until the text has been accepted; OverWriteData then takes the progress over.
  ASSERT_TRUE(UserDataText::SetUserAccountFromJsonData(MyInfo::Instance().accountServer(), *loaded.success));
  second.OverWriteData(MyInfo::Instance().accountServer());

  // Reads the settings store through a new record. Nothing here calls SaveData on the second
  // machine, so finding the progress shows that OverWriteData stored it as well.
  AccountProperties stored;
  stored.LoadData();
  EXPECT_EQ(stored.user_id, std::optional<std::string>("player-1"));
  EXPECT_EQ(stored.highestLevel, 27);
  EXPECT_EQ(stored.watchEpisodeVideo, 3);
  ASSERT_EQ(stored.hideStageInfo.size(), 2u);
  EXPECT_EQ(stored.hideStageInfo[1].Index, 26);
  EXPECT_EQ(stored.MusicOpenInfo, (std::vector<int32_t>{1, 4}));
}

}  // namespace
}  // namespace WenloSoft
