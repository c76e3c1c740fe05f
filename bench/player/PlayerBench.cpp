// Player record benchmarks.
//   BM_SaveDataSqlite: SaveData of a player two thirds through the full game (192 stage-clear
//     entries, 20 wallpapers, 7 tracks) with its durable commit, as every stage clear does.
//   BM_SaveDataMemory: the same into the in-memory store (the cost of building the texts).
//   BM_LoadData: LoadData of that record (reading and parsing the three list texts), with the
//     full-size episode table of 31 episodes behind the derived values.
// Set TUFFLE_BENCH_DIR to measure on a particular disk (default: the system temporary folder).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "data/DataSeams.h"
#include "data/WLDataManager.h"
#include "platform/core/Log.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SqliteSettingsStore.h"
#include "player/AccountProperties.h"

namespace {

namespace fs = std::filesystem;
using WenloSoft::AccountProperties;

std::string BenchFolder() {
  const char* chosen = std::getenv("TUFFLE_BENCH_DIR");
  fs::path base = chosen && chosen[0] ? fs::path(chosen) : fs::temp_directory_path();
  std::string pattern = (base / "tuffle-bench-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

// 31 episodes of 9 levels (1..279) and the coming-soon row (280); empty other tables.
void LoadTables() {
  std::string episodes = R"({"listepisodeRow":[)";
  for (int id = 1; id <= 32; ++id) {
    const int start = (id - 1) * 9 + 1;
    episodes += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) + R"(,"start_level":)" +
                std::to_string(start) + R"(,"end_level":)" + std::to_string(id == 32 ? start : start + 8) +
                "}";
  }
  std::map<std::string, std::string> texts = {{"episode", episodes + "]}"}};
  for (const char* name : {"common", "imgsetH", "stageH", "music", "subtitle", "stringtable", "share"})
    texts[name] = std::string(R"({"list)") + name + R"(Row":[]})";
  WenloSoft::SetTextAssetSource([texts](const std::string& name) -> std::optional<std::string> {
    auto it = texts.find(name);
    return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
  });
  WenloSoft::WLDataManager::Instance().LoadAllData(nullptr);
}

AccountProperties Record(int generation) {
  AccountProperties a;
  a.user_id = "a1b2c3d4e5f60718293a4b5c";
  a.highestLevel = 193;
  a.watchEpisodeVideo = generation % 21;
  for (int level = 1; level <= 192; ++level) a.hideStageInfo.push_back({level});
  for (int i = 1; i <= 20; ++i) a.wallpaperOpenInfo.push_back(i);
  a.MusicOpenInfo = {1, 2, 3, 4, 5, 6, 7};
  return a;
}

void BM_SaveDataSqlite(benchmark::State& state) {
  std::string folder = BenchFolder();
  {
    auto previous = Engine::InstallSettings(Engine::SqliteSettingsStore::Open(folder + "/settings.db"));
    AccountProperties record = Record(0);
    int generation = 0;
    for (auto _ : state) {
      record.watchEpisodeVideo = ++generation % 21;  // a real change each time
      record.SaveData();
    }
    state.SetItemsProcessed(state.iterations());
    Engine::InstallSettings(std::move(previous));
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_SaveDataSqlite)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveDataMemory(benchmark::State& state) {
  auto previous = Engine::InstallSettings(std::make_unique<Engine::MemorySettingsStore>());
  AccountProperties record = Record(0);
  for (auto _ : state) record.SaveData();
  state.SetItemsProcessed(state.iterations());
  Engine::InstallSettings(std::move(previous));
}
BENCHMARK(BM_SaveDataMemory)->Unit(benchmark::kMicrosecond);

void BM_LoadData(benchmark::State& state) {
  auto previous = Engine::InstallSettings(std::make_unique<Engine::MemorySettingsStore>());
  Record(0).SaveData();
  for (auto _ : state) {
    AccountProperties loaded;
    loaded.LoadData();
    benchmark::DoNotOptimize(loaded.hideStageInfo.data());
  }
  state.SetItemsProcessed(state.iterations());
  Engine::InstallSettings(std::move(previous));
}
BENCHMARK(BM_LoadData)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  Engine::Log::SetEcho(false);
  LoadTables();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
