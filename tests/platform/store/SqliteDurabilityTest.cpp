// Kills a writer process at random moments and checks that every reopen finds one whole
// committed record: all keys from the same commit, never a mix, never a damaged store, and never
// older than the last commit the writer saw succeed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <random>

#include <fmt/format.h>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/store/SqliteSettingsStore.h"

namespace Engine {
namespace {

constexpr int kKeys = 10;

std::string TextFor(int generation, int key) {
  // Lengths vary with the generation so that commits move rows between pages.
  return fmt::format("{}:{}:{}", generation, key, std::string(static_cast<size_t>((generation * 37 + key) % 700), 'x'));
}

// The writer: continues from the stored generation and commits whole records forever, telling
// the parent every generation whose commit returned true.
[[noreturn]] void RunWriter(const std::string& path, int ackFd) {
  Log::SetEcho(false);
  auto store = SqliteSettingsStore::Open(path);
  int generation = store->GetInt("generation", 0);
  for (;;) {
    ++generation;
    store->SetInt("generation", generation);
    for (int k = 0; k < kKeys - 1; ++k) {
      if (k % 2 == 0) store->SetInt(fmt::format("int{}", k), generation * 1000 + k);
      else store->SetString(fmt::format("text{}", k), TextFor(generation, k));
    }
    if (!store->Commit()) _exit(3);
    if (write(ackFd, &generation, sizeof generation) != sizeof generation) _exit(4);
  }
}

// Answers the generation of a whole record, or -1 with a failure when the record is mixed.
int CheckRecord(const SettingsStore& store) {
  int generation = store.GetInt("generation", 0);
  if (generation == 0) {
    EXPECT_TRUE(store.Keys().empty()) << "keys without a generation";
    return 0;
  }
  EXPECT_EQ(store.Keys().size(), static_cast<size_t>(kKeys));
  for (int k = 0; k < kKeys - 1; ++k) {
    if (k % 2 == 0) EXPECT_EQ(store.GetInt(fmt::format("int{}", k), -1), generation * 1000 + k) << "key " << k;
    else EXPECT_EQ(store.GetString(fmt::format("text{}", k)), TextFor(generation, k)) << "key " << k;
  }
  return ::testing::Test::HasFailure() ? -1 : generation;
}

TEST(SqliteDurability, KilledWritersAlwaysLeaveOneWholeCommittedRecord) {
  Testing::TempFolder folder;
  const std::string path = folder.File("settings.db");
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> delayMicros(0, 3000);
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
    // Every other kill waits for the writer's first commit, so that half the kills land among
    // commits whatever the machine's load; the others may land while the store opens.
    if (kills % 2 == 1) {
      pollfd ready{fds[0], POLLIN, 0};
      if (poll(&ready, 1, 2000) == 1 && read(fds[0], &acknowledged, sizeof acknowledged) == sizeof acknowledged)
        lastAcknowledged = acknowledged;
    }
    usleep(static_cast<useconds_t>(delayMicros(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status);
    ++kills;

    while (read(fds[0], &acknowledged, sizeof acknowledged) == sizeof acknowledged) lastAcknowledged = acknowledged;
    close(fds[0]);

    auto store = SqliteSettingsStore::Open(path);
    ASSERT_TRUE(store->IsPersistent()) << "after kill " << kills;
    ASSERT_TRUE(store->QuarantinedPath().empty());
    int found = CheckRecord(*store);
    ASSERT_GE(found, 0) << "mixed record after kill " << kills;
    ASSERT_GE(found, lastAcknowledged) << "a commit that returned true was lost";
    ASSERT_GE(found, lastFound) << "the store went back in time";
    lastFound = found;
  }
  std::printf("[ durability ] %d kills, last generation %d\n", kills, lastFound);
  EXPECT_GE(kills, 50);
  EXPECT_GT(lastFound, 0);
}

}  // namespace
}  // namespace Engine
