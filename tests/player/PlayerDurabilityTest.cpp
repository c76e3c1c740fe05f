// Kills a process that saves the player record in a loop through the SQLite store at random
// moments, and checks that every reopen loads one whole record — every field from the same save,
// never a mix, never a damaged store — and never one older than the last save that finished.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/store/SqliteSettingsStore.h"
#include "platform/store/TempFolder.h"
#include "player/AccountProperties.h"
#include "player/MyInfo.h"

namespace WenloSoft {
namespace {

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

std::vector<int32_t> Indices(const AccountProperties& a) {
  std::vector<int32_t> out;
  for (const auto& info : a.hideStageInfo) out.push_back(info.Index);
  return out;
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
  const std::string path = folder.File("settings.db");
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> delayMicros(0, 4000);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);

  int kills = 0;
  int lastAcknowledged = 0;
  int lastFound = 0;
  while (kills < 200 && std::chrono::steady_clock::now() < deadline) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunWriter(path, fds[1]);
    }
    close(fds[1]);
    int acknowledged = 0;
    // Every other kill waits for a first finished save, so that half the kills land among saves
    // whatever the machine's load; the others may land while the store opens.
    if (kills % 2 == 1) {
      pollfd ready{fds[0], POLLIN, 0};
      if (poll(&ready, 1, 2000) == 1 &&
          read(fds[0], &acknowledged, sizeof acknowledged) == sizeof acknowledged)
        lastAcknowledged = acknowledged;
    }
    usleep(static_cast<useconds_t>(delayMicros(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status);
    ++kills;
    while (read(fds[0], &acknowledged, sizeof acknowledged) == sizeof acknowledged)
      lastAcknowledged = acknowledged;
    close(fds[0]);

    auto opened = Engine::SqliteSettingsStore::Open(path);
    ASSERT_TRUE(opened->IsPersistent()) << "after kill " << kills;
    ASSERT_TRUE(opened->QuarantinedPath().empty()) << "the store was damaged after kill " << kills;
    auto previous = Engine::InstallSettings(std::move(opened));
    const int found = CheckRecord();
    Engine::InstallSettings(std::move(previous));
    ASSERT_GE(found, 0) << "mixed record after kill " << kills;
    ASSERT_GE(found, lastAcknowledged) << "a finished save was lost";
    ASSERT_GE(found, lastFound) << "the record went back in time";
    lastFound = found;
  }
  std::printf("[ durability ] %d kills, last saved generation %d\n", kills, lastFound);
  EXPECT_GE(kills, 50);
  EXPECT_GT(lastFound, 0);
}

}  // namespace
}  // namespace WenloSoft
