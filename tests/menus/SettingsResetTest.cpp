// The cloud save page of the settings menu over a game service: the two progress lines and the
// mark when they differ, save and load behind their confirmations with the page's texts, a cloud
// slot that is empty or unreadable never resetting the device, each failing step leaving the
// record, the cloud copy and the slot as they were; and a real WebDAV server carrying the
// progress from one user folder to another through the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "SettingFixture.h"
#include "platform/services/WebDavGameService.h"
#include "platform/store/MemorySettingsStore.h"
#include "player/UserDataText.h"
#include "services/WLCloudSave.h"
#include "support/NginxDav.h"

namespace WenloSoft {
namespace {

using C = Engine::GameServiceCall;
using Engine::SavedGameStatus;

struct SettingsCloud : Testing::SettingFixture {
  void SetUp() override {
    SettingFixture::SetUp();
    OpenLobby(3);  // the device: episode 1, level 4
    SignIn();
  }
  void OpenCloudPage() {
    OpenSettings();
    ASSERT_TRUE(Menu().btnAudio->Click());
    ASSERT_TRUE(Menu().btnReset->Click());
    Settle();
  }
  std::string DeviceLine() { return Cloud().txtDevice->text; }
  std::string CloudLine() { return Cloud().txtCloud->text; }
  bool Conflict() { return Cloud().goConflict->activeSelf() && !Cloud().goSame->activeSelf(); }
  // The slot's text as the service holds it ("" when nothing was saved).
  std::string Slot() {
    std::optional<std::string> text;
    WLCloudSave::Instance()->LoadGameData([&](const std::string& t) { text = t; },
                                          [&](const std::string& m) { text = "failed: " + m; });
    Until([&] { return text.has_value(); });
    return text.value_or("no answer");
  }
  // Puts bytes into the slot as another device would.
  void PutInSlot(const std::string& bytes) {
    bool done = false;
    service->OpenSavedGame(WLCloudSave::SaveDataFile, Engine::ConflictPolicy::LongestPlaytime,
                           [&](SavedGameStatus, const Engine::SavedGameMetadata& game) {
                             service->CommitSavedGame(
                                 game, {"other", std::chrono::milliseconds(1)}, bytes,
                                 [&](SavedGameStatus, const Engine::SavedGameMetadata&) { done = true; });
                           });
    ASSERT_TRUE(Until([&] { return done; }));
  }
  // The device's text of a record at `level` with a stage-clear list.
  static std::string TextOf(int32_t level) {
    AccountProperties record;
    record.user_id = "cloud-player";
    record.highestLevel = level;
    record.hideStageInfo = {{1}, {2}};
    return UserDataText::ConvertJsonFromUserAccount(record);
  }
  void Press(Engine::Button* button, bool confirm) {
    const int sounds = Count("menu_select");
    ASSERT_TRUE(button->Click());
    EXPECT_EQ(Count("menu_select"), sounds + 1);
    Answer(confirm);
    Settle();
  }
};

TEST_F(SettingsCloud, SavingPutsTheDevicesProgressInTheCloudAndTheLinesAgree) {
  OpenCloudPage();
  EXPECT_EQ(ShownPages(), std::vector<int>{MoreSetting::RESET});
  EXPECT_EQ(DeviceLine(), "1-4");
  EXPECT_EQ(CloudLine(), "1-1") << "nothing saved yet: a fresh copy";
  EXPECT_TRUE(Conflict());

  Press(Cloud().btnSave, false);
  EXPECT_EQ(Slot(), "") << "cancelled";
  ASSERT_TRUE(Cloud().btnSave->Click());
  Frames(30);
  EXPECT_EQ(dynamic_cast<PopupSave*>(Stack().currentPopup())->_textMessage->text,
            "Save your progress to the cloud now?");
  Answer(true);
  Settle();
  EXPECT_EQ(OkText(), "Your progress was saved to the cloud.");
  EXPECT_EQ(Slot(), UserDataText::ConvertJsonFromUserAccount());
  EXPECT_EQ(CloudLine(), "1-4");
  EXPECT_FALSE(Conflict());
  EXPECT_EQ(MyInfo::Instance().accountServer().highestLevel, 4);
}

TEST_F(SettingsCloud, LoadingTakesTheCloudsProgressAndKeepsTheDevicesOwnLists) {
  AccountProperties& device = MyInfo::Instance().account();
  device.MusicOpenInfo = {1, 3};
  device.SaveData();
  PutInSlot(TextOf(2));
  OpenCloudPage();
  EXPECT_EQ(CloudLine(), "1-2");
  EXPECT_TRUE(Conflict());

  Press(Cloud().btnLoad, false);
  EXPECT_EQ(device.highestLevel, 4) << "cancelled";
  ASSERT_TRUE(Cloud().btnLoad->Click());
  Frames(30);
  EXPECT_EQ(dynamic_cast<PopupSave*>(Stack().currentPopup())->_textMessage->text,
            "Load your progress from the cloud? The progress on this device will be replaced.");
  const int calls = testService->CallCount(C::OpenSavedGame);
  const std::string before = UserDataText::ConvertJsonFromUserAccount();
  Answer(true);
  Settle();
  EXPECT_EQ(testService->CallCount(C::OpenSavedGame), calls) << "the load uses the copy read at opening";
  std::vector<std::string> copies;
  for (const auto& entry : std::filesystem::directory_iterator(folder.File("user")))
    if (entry.path().filename().string().rfind("progress-before-cloud-load-", 0) == 0)
      copies.push_back(entry.path());
  ASSERT_EQ(copies.size(), 1u) << "the replaced progress is kept beside the record";
  EXPECT_EQ(Engine::Testing::ReadWholeFile(copies[0]), before + "\n");
  AccountProperties stored;
  stored.LoadData();
  EXPECT_EQ(stored.highestLevel, 2);
  EXPECT_EQ(stored.user_id, std::optional<std::string>("cloud-player"));
  EXPECT_EQ(stored.hideStageInfo.size(), 2u);
  EXPECT_EQ(stored.MusicOpenInfo, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(DeviceLine(), "1-2");
  EXPECT_FALSE(Conflict());
}

// Nothing the player has is lost when the slot holds nothing usable or a step fails.
TEST_F(SettingsCloud, AnEmptyOrUnreadableSlotOrAFailingStepLeavesEverythingAsItWas) {
  struct Case {
    const char* what;
    std::string slot;          // the slot before ("" = nothing saved)
    std::optional<C> failing;  // the step that fails
    SavedGameStatus status = SavedGameStatus::InternalError;
    bool offlineAtSave = false;
    bool save = true;  // the button pressed once the page is open, else load
    bool pageOpens = true;
    std::string message;  // the OK popup's text at the end
    std::vector<int> pagesAfter{MoreSetting::RESET};
    bool noCopy = false;  // the user folder cannot hold the copy of the progress
  };
  const std::string kept = TextOf(3);
  for (const Case& c :
       {Case{"empty slot, load", "", {}, {}, false, false, true, "There is no saved data in the cloud."},
        Case{"not JSON, load",
             "{\"common\":[{\"clearedHideEpisode\":",
             {},
             {},
             false,
             false,
             true,
             "There is no saved data in the cloud."},
        Case{"a huge level, load",
             R"({"common":[{"clearedHideEpisode":"99999999999"}]})",
             {},
             {},
             false,
             false,
             true,
             "There is no saved data in the cloud."},
        Case{"opening fails",
             kept,
             C::ReadSavedGame,
             SavedGameStatus::InternalError,
             false,
             true,
             false,
             "Please check your network connection.",
             {MoreSetting::AUDIO}},
        Case{"commit times out", kept, C::CommitSavedGame, SavedGameStatus::TimeoutError, false, true, true,
             "The request timed out. Please try again."},
        Case{"signed out under way", kept, C::OpenSavedGame, SavedGameStatus::AuthenticationError, false,
             true, true, "Could not connect to Google Play Games."},
        Case{"offline at saving",
             kept,
             {},
             {},
             true,
             true,
             true,
             "Please check your network connection.",
             {MoreSetting::LANGUAGE}},
        Case{"no room for the copy, load",
             kept,
             {},
             {},
             false,
             false,
             true,
             "The cloud save could not be completed. Please try again later.",
             {MoreSetting::RESET},
             true}}) {
    SCOPED_TRACE(c.what);
    WLGpgs::Instance()->Reset();
    MyInfo::Instance().accountServer() = AccountProperties();
    UseService(std::make_unique<Engine::TestGameService>(folder.File(std::string("s-") + c.what)));
    SignIn();
    if (!c.slot.empty()) PutInSlot(c.slot);
    MyInfo::Instance().account().SaveData();
    const std::string device = UserDataText::ConvertJsonFromUserAccount();
    AccountProperties storedBefore;
    storedBefore.LoadData();
    // A failing read fails the opening; any other step fails at the button.
    if (c.failing == C::ReadSavedGame) testService->FailNext(*c.failing, static_cast<int>(c.status));
    OpenCloudPage();
    ASSERT_EQ(Cloud().IsShowSelf(), c.pageOpens);
    const std::string cloudLine = CloudLine();
    if (c.pageOpens) {
      EXPECT_EQ(cloudLine, c.slot == kept ? "1-3" : "1-1");
      if (c.failing) testService->FailNext(*c.failing, static_cast<int>(c.status));
      Online(!c.offlineAtSave);
      // A plain file where the user folder should be: nothing can be written under it.
      if (c.noCopy) Engine::Testing::WriteWholeFile(folder.File("not-a-folder"), "x");
      if (c.noCopy) Engine::Paths::SetUserDataFolder(folder.File("not-a-folder/user"));
      Press(c.save ? Cloud().btnSave : Cloud().btnLoad, true);
      Engine::Paths::SetUserDataFolder(folder.File("user"));
      Online(true);
      EXPECT_EQ(CloudLine(), cloudLine);
    }
    EXPECT_EQ(OkText(), c.message);
    EXPECT_EQ(ShownPages(), c.pagesAfter);
    EXPECT_EQ(UserDataText::ConvertJsonFromUserAccount(), device) << "the device's record";
    AccountProperties stored;
    stored.LoadData();
    EXPECT_EQ(UserDataText::ConvertJsonFromUserAccount(stored),
              UserDataText::ConvertJsonFromUserAccount(storedBefore))
        << "the stored record";
    EXPECT_EQ(Slot(), c.slot) << "the cloud slot";
    if (auto* ok = dynamic_cast<PopupOk*>(Stack().currentPopup())) ok->Hide();
    Frames(30);
    Menu().Hide();
  }
}

TEST_F(SettingsCloud, ARealWebDavServerCarriesTheProgressFromOneUserFolderToAnother) {
  Engine::Testing::NginxDav server(folder.File("nginx"), "ana", "pw-41c");
  if (!server.running()) GTEST_SKIP() << "no WebDAV server for this test: " << server.why();
  Engine::CloudSettings cloud;
  cloud.url = server.url();
  cloud.user = "ana";
  cloud.password = "pw-41c";
  cloud.timeout = std::chrono::milliseconds(3000);
  auto machine = [&](const std::string& name) {
    WLGpgs::Instance()->Reset();
    UseService(std::make_unique<Engine::WebDavGameService>(cloud, folder.File(name + "/gameservice")));
    SignIn();
  };

  // The first machine: a played record saved through the page.
  machine("first");
  AccountProperties& first = MyInfo::Instance().account();
  first.user_id = "ana-1";
  first.highestLevel = 5;
  first.hideStageInfo = {{1}, {2}, {3}, {4}};
  first.watchEpisodeVideo = 1;
  first.SaveData();
  OpenCloudPage();
  Press(Cloud().btnSave, true);
  ASSERT_EQ(OkText(), "Your progress was saved to the cloud.");
  if (auto* ok = dynamic_cast<PopupOk*>(Stack().currentPopup())) ok->Hide();
  Frames(30);
  Menu().Hide();

  // The second machine: its own settings store and service folder, a fresh record with its own
  // opened music.
  Engine::InstallSettings(std::make_unique<Engine::MemorySettingsStore>());
  Online(true);
  MyInfo::Instance().ClearAll();
  MyInfo::Instance().accountServer() = AccountProperties();
  MyInfo::Instance().account().MusicOpenInfo = {2};
  machine("second");
  OpenCloudPage();
  ASSERT_TRUE(Cloud().IsShowSelf());
  EXPECT_EQ(DeviceLine(), "1-1");
  EXPECT_EQ(CloudLine(), "1-5");
  const std::vector<int32_t> music = MyInfo::Instance().account().MusicOpenInfo;
  ASSERT_FALSE(music.empty());
  Press(Cloud().btnLoad, true);

  AccountProperties stored;
  stored.LoadData();
  EXPECT_EQ(stored.user_id, std::optional<std::string>("ana-1"));
  EXPECT_EQ(stored.highestLevel, 5);
  EXPECT_EQ(stored.watchEpisodeVideo, 1);
  EXPECT_EQ(stored.hideStageInfo.size(), 4u);
  for (int32_t opened : music)  // the second machine's own opened music stays (the lobby may open more)
    EXPECT_NE(std::find(stored.MusicOpenInfo.begin(), stored.MusicOpenInfo.end(), opened),
              stored.MusicOpenInfo.end());
  EXPECT_EQ(DeviceLine(), "1-5");
}

}  // namespace
}  // namespace WenloSoft
