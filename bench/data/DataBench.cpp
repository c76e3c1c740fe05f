// Load time of all eight tables from the demo texts and from a generated full-size set
// (31 episodes, 288 stages, strings in eleven languages), and lookup rates on the loaded tables.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <sstream>

#include "data/DataSeams.h"
#include "data/WLDataManager.h"
#include "platform/json/Json.h"

namespace WenloSoft {
namespace {

using Texts = std::map<std::string, std::string>;
using Engine::Json::Value;

// Reads the table files from the source tree. A file that cannot be opened is not reported here:
// its entry simply becomes an empty text.
Texts DemoTexts() {
  Texts texts;
  for (const char* name : {"common", "episode", "imgsetH", "stageH", "music", "subtitle", "stringtable", "share"}) {
    std::ifstream file(std::string(TUFFLE_SOURCE_DIR) + "/content/tables/" + name + ".json", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    texts[name] = text.str();
  }
  return texts;
}

// Every language column gets the same mix of Korean and Latin text, so parsing meets multi-byte
// characters, and the line break has to be escaped in the JSON. The id inside the text makes each
// row's string different.
Value StringRow(int id) {
  Value row = {{"id", id}};
  for (const char* column : {"kor", "en", "jp", "zh_hans", "zh_hant", "vi", "pt", "idn", "es", "ru", "tr"})
    row[column] = "이야기 한 줄과 story line " + std::to_string(id) + "\n두 번째 줄 second line";
  return row;
}

// 31 playable episodes of 288 levels in all, the coming-soon row, one image set of three
// pictures per stage, four subtitle lines per video and every string those rows name.
Texts FullTexts() {
  constexpr int kStages = 288, kEpisodes = 31;
  Value episodes = Value::array(), sets = Value::array(), stages = Value::array(), strings = Value::array(),
        subtitles = Value::array(), music = Value::array();
  // Incremented before each use, so the first string is 100001. Seven strings per episode and two
  // per stage bring the last one to 100793.
  int stringId = 100000;
  for (int e = 1; e <= kEpisodes; ++e) {
    // Integer division spreads the levels without gaps or overlaps, because each start is the
    // previous end plus one. Episode 1 gets 1..9, episode 2 gets 10..18 and episode 31 gets
    // 279..288, so an episode has 9 or 10 levels.
    const int start = (e - 1) * kStages / kEpisodes + 1, end = e * kStages / kEpisodes;
    Value row = {{"id", e}, {"start_level", start}, {"end_level", end}, {"wallpaper", "wp_ep" + std::to_string(e)},
                 {"intro_movie", "movie_ep" + std::to_string(e)}};
    for (const char* member : {"episode_text_title", "episode_text", "episode_text_eng"}) {
      row[member] = ++stringId;
      strings.push_back(StringRow(stringId));
    }
    episodes.push_back(row);
    // Ids stay unique because k is below 10: episode 1 has 10..13, episode 31 has 310..313. The
    // lines appear at 0, 70, 140 and 210 and stay for 60, so they never overlap.
    for (int k = 0; k < 4; ++k) {
      strings.push_back(StringRow(++stringId));
      subtitles.push_back({{"id", e * 10 + k}, {"episode", e}, {"sub_appear_time", k * 70},
                           {"sub_remain_time", 60}, {"sub_string", stringId}});
    }
  }
  // Id 32 covers the single level 289, just past the last stage, and has no text, wallpaper or
  // movie columns.
  episodes.push_back({{"id", kEpisodes + 1}, {"start_level", kStages + 1}, {"end_level", kStages + 1}});
  for (int s = 1; s <= kStages; ++s) {
    Value set = {{"id", s}};
    // Picture ids run on from stage to stage: stage 1 has 1..3, stage 2 has 4..6 and stage 288 has
    // 862..864.
    for (int i = 1; i <= 15; ++i) set["image_" + std::to_string(i)] = i <= 3 ? (s - 1) * 3 + i : -999;
    set["after_text_title"] = ++stringId;
    strings.push_back(StringRow(stringId));
    set["after_text"] = ++stringId;
    strings.push_back(StringRow(stringId));
    sets.push_back(set);
    Value stage = {{"id", s}, {"imgset_id", s}, {"diff_count_1", "18_882"}};
    for (int i = 2; i <= 15; ++i) stage["diff_count_" + std::to_string(i)] = "-999";
    stages.push_back(stage);
  }
  // 100001 and 100002 are the first two strings made for episode 1, so the tracks need no rows of
  // their own.
  for (int m = 1; m <= 7; ++m) music.push_back({{"id", m}, {"music_title", 100001}, {"artist_name", 100002}, {"music", "bgm"}});
  // BM_GetLocalString walks exactly these ids; change both ranges together.
  for (int id = 90001; id <= 90100; ++id) strings.push_back(StringRow(id));
  auto table = [](const char* list, Value rows) { return Engine::Json::Write(Value{{list, std::move(rows)}}); };
  return {{"common", table("listcommonRow", Value::array({{{"id", 1}, {"key", "hint"}, {"value", 20}}}))},
          {"episode", table("listepisodeRow", episodes)},
          {"imgsetH", table("listimgsetHRow", sets)},
          {"stageH", table("liststageHRow", stages)},
          {"music", table("listmusicRow", music)},
          {"subtitle", table("listsubtitleRow", subtitles)},
          {"stringtable", table("liststringtableRow", strings)},
          {"share", table("listshareRow", Value::array({{{"id", 1}, {"store_address_aos", "a"}, {"store_address_ios", "b"}}}))}};
}

// The source keeps a reference to the map, so the map must live until the source is replaced. Each
// request returns a copy of the text, which counts towards the measured load time.
void Install(const Texts& texts) {
  SetTextAssetSource([&texts](const std::string& name) -> std::optional<std::string> {
    auto it = texts.find(name);
    if (it == texts.end()) return std::nullopt;
    return it->second;
  });
}

void LoadAll(benchmark::State& state, const Texts& texts) {
  Install(texts);
  size_t bytes = 0;
  for (const auto& [name, text] : texts) bytes += text.size();
  // A new manager per pass makes every load start from nothing; its construction and destruction
  // are timed too.
  for (auto _ : state) {
    WLDataManager data;
    data.LoadAllData(nullptr);
    if (!data.isLoadComplete()) state.SkipWithError("tables did not load");
    benchmark::DoNotOptimize(data.GetstageHDatabase().Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  SetTextAssetSource(nullptr);
}

void BM_LoadDemoTables(benchmark::State& state) {
  static const Texts texts = DemoTexts();
  LoadAll(state, texts);
}
BENCHMARK(BM_LoadDemoTables)->Unit(benchmark::kMicrosecond);

void BM_LoadFullTables(benchmark::State& state) {
  static const Texts texts = FullTexts();
  LoadAll(state, texts);
}
BENCHMARK(BM_LoadFullTables)->Unit(benchmark::kMillisecond);

// Shared by the lookup benchmarks: the first call loads the tables, and later calls find them
// complete and skip the load. Callers run it before their timing loop.
const WLDataManager& FullData() {
  static const Texts texts = FullTexts();
  static WLDataManager data;
  if (!data.isLoadComplete()) {
    Install(texts);
    data.LoadAllData(nullptr);
    SetTextAssetSource(nullptr);
  }
  return data;
}

void BM_GetstageHRow(benchmark::State& state) {
  const auto& data = FullData();
  int32_t level = 0;
  for (auto _ : state) {
    // Cycles through 1..288: 0 gives 1, and 288 wraps back to 1.
    level = level % 288 + 1;
    benchmark::DoNotOptimize(data.GetstageHRow(level));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetstageHRow);

void BM_GetLocalString(benchmark::State& state) {
  const auto& data = FullData();
  SetCurrentLanguage(E_LanguageIndex::KOR);
  int32_t id = 90000;
  for (auto _ : state) {
    // Starts at 90000, so the first lookup is 90001. The row is dereferenced unchecked, hence ids
    // must stay within the generated ones.
    id = id >= 90100 ? 90001 : id + 1;
    benchmark::DoNotOptimize(data.GetstringtableRow(id)->GetLocalString().size());
  }
  state.SetItemsProcessed(state.iterations());
  SetCurrentLanguage(E_LanguageIndex::NONE);
}
BENCHMARK(BM_GetLocalString);

void BM_GetEpisodeByLevel(benchmark::State& state) {
  const auto& episodes = FullData().GetepisodeDatabase();
  int32_t level = 0;
  for (auto _ : state) {
    // Stays within the playable levels, so the row for level 289 is never the answer sought.
    level = level % 288 + 1;
    benchmark::DoNotOptimize(episodes.GetEpisodeByLevel(level));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetEpisodeByLevel);

void BM_GetSubtitlesCached(benchmark::State& state) {
  const auto& subtitles = FullData().GetsubtitleDatabase();
  int32_t episode = 0;
  for (auto _ : state) {
    episode = episode % 31 + 1;
    benchmark::DoNotOptimize(subtitles.GetSubtitles(episode).size());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetSubtitlesCached);

}  // namespace
}  // namespace WenloSoft
