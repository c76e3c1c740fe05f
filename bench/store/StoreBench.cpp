// Settings store benchmarks.
//   BM_SqliteCommitRecord: write the player record (ten keys: ints, a float, JSON list texts)
//     and commit it, as SaveData does at every stage clear; one durable transaction each time.
//   BM_SqliteCommitUnchanged: Commit() with nothing pending (the cost of a redundant save).
//   BM_MemorySet / BM_MemoryGet: the in-memory store's typed writes and reads.
// Set TUFFLE_BENCH_DIR to measure on a particular disk (default: the system temporary folder).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SqliteSettingsStore.h"

namespace {

namespace fs = std::filesystem;

std::string BenchFolder() {
  const char* chosen = std::getenv("TUFFLE_BENCH_DIR");
  fs::path base = chosen && chosen[0] ? fs::path(chosen) : fs::temp_directory_path();
  std::string pattern = (base / "tuffle-bench-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

void WriteRecord(Engine::SettingsStore& store, int generation) {
  store.SetString("user_id_2", "a1b2c3d4e5f60718293a4b5c");
  store.SetInt("clearedHideEpisode_2", generation);
  store.SetInt("clearedHideEpisode", 0);
  store.SetString("hideStageInfo", R"({"hideStageInfo":[{"Index":"12"},{"Index":"13"},{"Index":")" +
                                       std::to_string(generation) + "\"}]}");
  store.SetString("wallpaperOpenInfo", R"({"wallpaperOpenInfo":[1,2,3,4,5]})");
  store.SetString("MusicOpenInfo", R"({"MusicOpenInfo":[1,2,3,4,5,6,7]})");
  store.SetInt("watchEpisodeVideo", generation / 10);
  store.SetInt("isHintUse", 1);
  store.SetFloat("bgmVolume", 0.75f);
  store.SetInt("selectedBGMIndex", generation % 7);
}

void BM_SqliteCommitRecord(benchmark::State& state) {
  std::string folder = BenchFolder();
  {
    auto store = Engine::SqliteSettingsStore::Open(folder + "/settings.db");
    int generation = 0;
    for (auto _ : state) {
      WriteRecord(*store, ++generation);
      if (!store->Commit()) state.SkipWithError("commit failed");
    }
    state.SetItemsProcessed(state.iterations());
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_SqliteCommitRecord)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SqliteCommitUnchanged(benchmark::State& state) {
  std::string folder = BenchFolder();
  {
    auto store = Engine::SqliteSettingsStore::Open(folder + "/settings.db");
    WriteRecord(*store, 1);
    store->Commit();
    for (auto _ : state) benchmark::DoNotOptimize(store->Commit());
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_SqliteCommitUnchanged)->Unit(benchmark::kNanosecond);

void BM_MemorySet(benchmark::State& state) {
  Engine::MemorySettingsStore store;
  int i = 0;
  for (auto _ : state) {
    store.SetInt("clearedHideEpisode_2", ++i);
    store.SetFloat("bgmVolume", 0.5f);
    store.SetString("user_id_2", "a1b2c3d4e5f60718293a4b5c");
  }
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_MemorySet);

void BM_MemoryGet(benchmark::State& state) {
  Engine::MemorySettingsStore store;
  WriteRecord(store, 12);
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetInt("clearedHideEpisode_2", 1));
    benchmark::DoNotOptimize(store.GetFloat("bgmVolume", 1.0f));
    benchmark::DoNotOptimize(store.GetString("hideStageInfo"));
  }
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_MemoryGet);

}  // namespace

BENCHMARK_MAIN();
