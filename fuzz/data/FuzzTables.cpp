// Loads the eight data tables from arbitrary texts through the data module's text seam, then
// asks what the game asks of them (lookups, episode levels, subtitles, strings) and lints them.
//
// Input: the texts of common, episode, imgsetH, stageH, music, subtitle, stringtable and share,
// in load order, separated by NUL bytes. A table the input leaves out gets an empty table text,
// so that loading reaches the later tables. Seeds: the tiny pack's table texts joined by NULs.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzQuietLog.h"
#include "data/DataSeams.h"
#include "data/TableLint.h"
#include "data/WLDataManager.h"

namespace {
using namespace WenloSoft;

constexpr const char* kTables[8] = {"common", "episode", "imgsetH", "stageH", "music", "subtitle", "stringtable", "share"};

// Reads every field a caller may read, so the sanitizers see every row.
template <class Table>
size_t Touch(const Table& table) {
  size_t sum = 0;
  for (const auto& row : table.Rows()) {
    sum += size_t(row.id);
    if (table.Find(row.id) == nullptr) __builtin_trap();  // every row is found by its id
  }
  return sum;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::QuietLog();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::optional<std::string> texts[8];
  for (size_t i = 0; i < 8; ++i) {
    size_t end = input.find('\0');
    if (input.empty() && end == std::string_view::npos) {
      texts[i] = std::string("{\"list") + kTables[i] + "Row\":[]}";
      continue;
    }
    texts[i] = std::string(input.substr(0, end));
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  }
  SetTextAssetSource([&](const std::string& name) -> std::optional<std::string> {
    for (size_t i = 0; i < 8; ++i)
      if (name == kTables[i]) return texts[i];
    return std::nullopt;
  });

  WLDataManager tables;
  int completions = 0;
  tables.LoadAllData([&] { ++completions; });
  if (tables.isLoadComplete() != (completions == 1)) __builtin_trap();
  if (!tables.isLoadComplete()) {
    SetTextAssetSource(nullptr);
    return 0;
  }
  tables.LoadAllData([&] { ++completions; });  // a second load does nothing
  if (completions != 1) __builtin_trap();

  size_t sum = Touch(tables.GetcommonDatabase()) + Touch(tables.GetepisodeDatabase()) +
               Touch(tables.GetimgsetHDatabase()) + Touch(tables.GetstageHDatabase()) +
               Touch(tables.GetmusicDatabase()) + Touch(tables.GetsubtitleDatabase()) +
               Touch(tables.GetstringtableDatabase()) + Touch(tables.GetShareDatabase());
  const auto& episodes = tables.GetepisodeDatabase();
  for (int32_t level : {-999, -1, 0, 1, 2, 287, 288, 289, 300, INT32_MAX, INT32_MIN}) {
    sum += size_t(episodes.GetEpisodeByLevel(level));
    int32_t place = episodes.GetEpisodeLastClearLevelByLevel(level);
    if (place < 1) __builtin_trap();
    if (const auto* row = episodes.GetEpisodeRowByLevel(level)) sum += size_t(row->start_level);
  }
  for (const auto& row : episodes.Rows()) sum += tables.GetsubtitleDatabase().GetSubtitles(row.id).size();
  for (const auto& stage : tables.GetstageHDatabase().Rows()) {
    if (stage.imgset_id_ref) sum += stage.imgset_id_ref->image_list.size();
    for (const auto* list : {&stage.diff_easyList, &stage.diff_hardList, &stage.diff_veryHardList, &stage.diff_goal_count})
      if (list->size() > 1) __builtin_trap();  // only diff_count_1 is read
  }
  for (const auto& row : tables.GetstringtableDatabase().Rows())
    for (E_LanguageIndex language : ALL_LANGUAGES) sum += row.GetLocalString(language).size();
  sum += TableLint(tables).size();
  SetTextAssetSource(nullptr);
  // Keeps the reads from being optimised away.
  __asm__ volatile("" : : "r"(sum) : "memory");
  return 0;
}
