// Kills a process that saves the player record in a loop through the SQLite store at random
// moments, and checks that every reopen loads one whole record — every field from the same save,
// never a mix, never a damaged store — and never one older than the last save that finished.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fmt/format.h>

#include "PlayerFixture.h"
#include "platform/core/Log.h"
#include "platform/store/SqliteSettingsStore.h"
#include "platform/store/TempFolder.h"
#include "player/AccountProperties.h"
#include "player/MyInfo.h"
#include "support/KillLoop.h"

namespace WenloSoft {
namespace {

using Testing::Indices;

// The record of save number `generation` (kept in watchEpisodeVideo); list lengths vary so that
// saves move rows between pages.
AccountProperties RecordOf(int generation) {
  AccountProperties a;
  a.watchEpisodeVideo = generation;
  a.user_id = fmt::format("player-{}", generation);
  a.highestLevel = 1 + generation % 50;
  for (int i = 0; i <= generation % 40; ++i) a.hideStageInfo.push_back({generation + i});
  for (int i = 1; i <= generation % 6; ++i) a.wallpaperOpenInfo.push_back(i);
  a.MusicOpenInfo = {1, 2 + generation % 5};
  return a;
}

// The writer: continues from the stored record and saves whole records forever, telling the
// parent every generation whose save returned.
[[noreturn]] void RunWriter(const std::string& path, int ackFd) {
  Engine::Log::SetEcho(false);
  Engine::InstallSettings(Engine::SqliteSettingsStore::Open(path));
  AccountProperties stored;
  stored.LoadData();
  for (int generation = stored.watchEpisodeVideo + 1;; ++generation) {
    // As the game does it: the record lives in MyInfo; the hint flag's change saves it at once,
    // and the save that follows commits the same record again.
    AccountProperties& record = MyInfo::Instance().account();
    record = RecordOf(generation);
    record.SetisHintUse(generation % 2 == 0);
    record.SaveData();
    if (write(ackFd, &generation, sizeof generation) != sizeof generation) _exit(4);
  }
}

// The generation of the whole record in the store, or -1 after reporting a mix.
int CheckRecord() {
  AccountProperties found;
  found.LoadData();
  const int generation = found.watchEpisodeVideo;
  if (generation == 0) {
    // Nothing saved yet.
    EXPECT_EQ(found.highestLevel, 1);
    EXPECT_TRUE(found.hideStageInfo.empty());
    return ::testing::Test::HasFailure() ? -1 : 0;
  }
  const AccountProperties expected = RecordOf(generation);
  EXPECT_EQ(found.user_id, expected.user_id);
  EXPECT_EQ(found.highestLevel, expected.highestLevel);
  EXPECT_EQ(Indices(found), Indices(expected));
  EXPECT_EQ(found.wallpaperOpenInfo, expected.wallpaperOpenInfo);
  EXPECT_EQ(found.MusicOpenInfo, expected.MusicOpenInfo);
  EXPECT_EQ(found.hintFlag(), generation % 2 == 0);
  return ::testing::Test::HasFailure() ? -1 : generation;
}

TEST(PlayerDurability, KilledSavesAlwaysLeaveOneWholeRecord) {
  Engine::Testing::TempFolder folder;
  Engine::Testing::KillLoop loop;
  loop.path = folder.File("settings.db");
  loop.maxDelayMicros = 4000;
  loop.writer = [&](int ackFd) { RunWriter(loop.path, ackFd); };
  // The record is read as the game reads it: from the installed store.
  loop.find = [](std::unique_ptr<Engine::SqliteSettingsStore> store) {
    auto previous = Engine::InstallSettings(std::move(store));
    const int found = CheckRecord();
    Engine::InstallSettings(std::move(previous));
    return found;
  };
  Engine::Testing::RunKillLoop(loop);
}

}  // namespace
}  // namespace WenloSoft
