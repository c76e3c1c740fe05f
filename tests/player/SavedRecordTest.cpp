// The player record through the SQLite store as the game opens it: progress from a longer pack
// or written with another type survives a save, a damaged file gives way to a fresh one that
// keeps the session, and a read-only user folder still plays from the save it holds.
#include <gtest/gtest.h>

#include <filesystem>

#include "PlayerFixture.h"
#include "platform/core/Log.h"
#include "platform/store/SqliteSettingsStore.h"
#include "platform/store/TempFolder.h"
#include "platform/store/Unprivileged.h"
#include "player/AccountProperties.h"

namespace WenloSoft {
namespace {

namespace fs = std::filesystem;

class SavedRecord : public Testing::PlayerTest {
 protected:
  // Opens the file as the game does at start and installs it.
  Engine::SqliteSettingsStore& Start() {
    auto opened = Engine::SqliteSettingsStore::Open(path);
    Engine::SqliteSettingsStore& ref = *opened;
    Engine::InstallSettings(std::move(opened));
    return ref;
  }
  // Closes the installed store, as the end of the process does.
  void Stop() { Engine::InstallSettings(nullptr); }
  static AccountProperties Loaded() {
    AccountProperties a;
    a.LoadData();
    return a;
  }
  // The stage's rule at a clear, then the save it makes.
  static void ClearSelectedLevel(AccountProperties& a) {
    if (a.selectLevel == a.highestLevel) {
      ++a.highestLevel;
      ++a.selectLevel;
    }
    a.SaveData();
  }

  Engine::Testing::TempFolder folder;
  std::string path = folder.File("settings.db");
};

TEST_F(SavedRecord, ALevelFromALongerPackOrWrittenAsTextSurvivesTheNextClear) {
  struct Case {
    const char* name;
    void (*write)(Engine::SettingsStore&);
    int loaded;
    int afterClear;  // the selected level is the newest one unless the pack has no stage for it
  };
  const Case cases[] = {
      {"beyond the last level", [](Engine::SettingsStore& s) { s.SetInt("clearedHideEpisode_2", 120); }, 120, 120},
      {"as text", [](Engine::SettingsStore& s) { s.SetString("clearedHideEpisode_2", "5"); }, 5, 6},
      {"as a real", [](Engine::SettingsStore& s) { s.SetFloat("clearedHideEpisode_2", 5.0f); }, 5, 6},
      {"older key beyond the last level", [](Engine::SettingsStore& s) { s.SetInt("clearedHideEpisode", 120); }, 120,
       120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(path);
    c.write(Start());
    ASSERT_TRUE(Engine::Settings().Commit());
    Stop();

    Start();
    AccountProperties a = Loaded();
    EXPECT_EQ(a.highestLevel, c.loaded);
    // The game plays the last stage it has when the level lies beyond it.
    a.selectLevel = std::min(a.highestLevel, 50);
    ClearSelectedLevel(a);
    Stop();

    Start();
    EXPECT_EQ(Loaded().highestLevel, c.afterClear);
    EXPECT_EQ(Engine::Settings().GetInt("clearedHideEpisode_2"), c.afterClear);
    Stop();
  }
}

TEST_F(SavedRecord, ADamagedFileGivesWayToAFreshOneThatKeepsTheSession) {
  Engine::Testing::WriteWholeFile(path, "not a database at all, but the player's file\n");
  Engine::SqliteSettingsStore& opened = Start();
  EXPECT_FALSE(opened.QuarantinedPath().empty());
  AccountProperties a = Loaded();
  EXPECT_EQ(a.highestLevel, 1);
  ClearSelectedLevel(a);
  ClearSelectedLevel(a);
  Stop();

  Start();
  EXPECT_EQ(Loaded().highestLevel, 3) << "the clears of the session after the damage are kept";
  Stop();
}

TEST_F(SavedRecord, AReadOnlyUserFolderPlaysFromItsSaveAndSaysOnceThatNothingIsKept) {
  {
    Start();
    AccountProperties saved;
    saved.highestLevel = 8;
    saved.hideStageInfo = {{7}};
    saved.SaveData();
    Stop();
  }
  const std::string bytes = Engine::Testing::ReadWholeFile(path);
  Engine::Testing::HandToUnprivilegedUser(folder.Path());
  fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  const bool ran = Engine::Testing::RunUnprivileged([&] {
    Engine::LogCapture log;
    Start();
    AccountProperties a = Loaded();
    EXPECT_EQ(a.highestLevel, 8);
    EXPECT_EQ(a.selectLevel, 8);
    ASSERT_EQ(a.hideStageInfo.size(), 1u);
    ClearSelectedLevel(a);
    ClearSelectedLevel(a);
    EXPECT_EQ(a.highestLevel, 10) << "play goes on in memory";
    size_t told = 0;
    for (const auto& line : log.Lines()) told += line.text.find("progress will not be kept") != std::string::npos;
    EXPECT_EQ(told, 1u);
    Stop();
  });
  fs::permissions(folder.Path(), fs::perms::owner_all);
  if (!ran) GTEST_SKIP() << "no unprivileged user to run as";
  EXPECT_TRUE(Engine::Testing::ReadWholeFile(path) == bytes) << "the save is untouched";
}

}  // namespace
}  // namespace WenloSoft
