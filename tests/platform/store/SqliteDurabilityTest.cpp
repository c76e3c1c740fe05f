// Kills a writer process at random moments and checks that every reopen finds one whole
// committed record: all keys from the same commit, never a mix, never a damaged store, and never
// older than the last commit the writer saw succeed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fmt/format.h>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/store/SqliteSettingsStore.h"
#include "support/KillLoop.h"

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
  Testing::KillLoop loop;
  loop.path = folder.File("settings.db");
  loop.maxDelayMicros = 3000;
  loop.writer = [&](int ackFd) { RunWriter(loop.path, ackFd); };
  loop.find = [](std::unique_ptr<SqliteSettingsStore> store) { return CheckRecord(*store); };
  Testing::RunKillLoop(loop);
}

}  // namespace
}  // namespace Engine
