// The three JSON list texts of the player record and the stage-clear list operations.
#include <limits>

#include <fmt/format.h>

#include "platform/json/Json.h"
#include "platform/store/SettingsStore.h"
#include "player/AccountProperties.h"
#include "player/PlayerLog.h"

namespace WenloSoft {

namespace {

using Engine::Json::Value;

// The array under `member` of a list text, or none (logged) when the text is too long, is not
// JSON, is not an object or lacks the array.
std::optional<Value> ReadListArray(std::string_view member, std::string_view text) {
  // Checked before parsing, so an oversized text costs no parse time or memory. A text of exactly
  // the limit, 1048576 bytes, is still read.
  if (text.size() > AccountProperties::MAX_LIST_TEXT_BYTES) {
    PlayerLog::Error(fmt::format("{}: the stored list text is {} bytes, more than {}; read as an empty list",
                                 member, text.size(), AccountProperties::MAX_LIST_TEXT_BYTES));
    return std::nullopt;
  }
  Engine::Json::ParseError error;
  std::optional<Value> parsed = Engine::Json::Parse(text, &error);
  if (!parsed) {
    PlayerLog::Error(fmt::format("{}: the stored list text is not JSON ({}); read as an empty list", member,
                                 error.ToString()));
    return std::nullopt;
  }
  if (!parsed->is_object()) {
    PlayerLog::Error(fmt::format("{}: the stored list text is not an object; read as an empty list", member));
    return std::nullopt;
  }
  auto it = parsed->find(std::string(member));
  if (it == parsed->end() || !it->is_array()) {
    PlayerLog::Error(
        fmt::format("{}: the stored list text has no array \"{}\"; read as an empty list", member, member));
    return std::nullopt;
  }
  // The array is moved out of the parsed document, which ends with this call, so a long list is
  // not copied.
  return std::move(*it);
}

// A whole number that fits a level or an id, or none.
std::optional<int32_t> ToInt32(const Value& value) {
  // Read as 64 bits first, then range checked, so the cast below cannot change the value:
  // 2147483648 gives none instead of wrapping to a negative number.
  std::optional<int64_t> n = Engine::Json::ToWholeNumber(value);
  if (!n || *n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(*n);
}

// Called once after a whole list has been read, so a badly damaged list gives one log line with
// the totals, not one line per entry.
void ReportSkipped(std::string_view member, size_t skipped, size_t total) {
  if (skipped > 0)
    PlayerLog::Error(
        fmt::format("{}: {} of {} entries are not whole numbers and were left out", member, skipped, total));
}

}  // namespace

std::string AccountProperties::ConvertJsonDataFromList(std::string_view title,
                                                       const std::vector<int32_t>& list) {
  if (list.empty()) return {};
  Value array = Value::array();
  for (int32_t n : list) array.push_back(n);
  Value root = Value::object();
  root[std::string(title)] = std::move(array);
  return Engine::Json::Write(root);
}

// Keeps the order and any duplicates of the stored array, and one bad entry does not cost the
// rest: [1, 5000000000, 4] gives 1 and 4, and the log says 1 of 3 entries was left out.
std::vector<int32_t> AccountProperties::ConvertListFromJsonData(std::string_view title,
                                                                std::string_view text) {
  std::vector<int32_t> list;
  // The empty text is what the writer gives for an empty list and what a key never written reads
  // as, so it returns here, before ReadListArray would log it as broken JSON.
  if (text.empty()) return list;
  std::optional<Value> array = ReadListArray(title, text);
  if (!array) return list;
  list.reserve(array->size());
  size_t skipped = 0;
  for (const Value& element : *array) {
    if (std::optional<int32_t> n = ToInt32(element))
      list.push_back(*n);
    else
      ++skipped;
  }
  ReportSkipped(title, skipped, array->size());
  return list;
}

// Only Index is written for each record. A list holding level 12 becomes
// {"hideStageInfo":[{"Index":"12"}]}, and ConvertStageClearInfoFromJsonData must keep accepting
// that shape, since OverWriteData also copies the list through this text.
std::string AccountProperties::ConvertJsonDataFromStageClearInfo() const {
  if (hideStageInfo.empty()) return {};
  Value array = Value::array();
  for (const StageClearInfo& info : hideStageInfo) {
    Value entry = Value::object();
    entry["Index"] = std::to_string(info.Index);  // the level as decimal text
    array.push_back(std::move(entry));
  }
  Value root = Value::object();
  root[KEY_HIDE_STAGE_INFO] = std::move(array);
  return Engine::Json::Write(root);
}

std::vector<StageClearInfo> AccountProperties::ConvertStageClearInfoFromJsonData(std::string_view text) {
  std::vector<StageClearInfo> list;
  if (text.empty()) return list;
  std::optional<Value> array = ReadListArray(KEY_HIDE_STAGE_INFO, text);
  if (!array) return list;
  list.reserve(array->size());
  size_t skipped = 0;
  for (const Value& element : *array) {
    // Stays empty when the entry is not an object, has no Index, or has one that does not fit 32
    // bits; each of these counts as skipped. Since Index is written as text, reading it back
    // relies on ToWholeNumber accepting decimal text.
    std::optional<int32_t> index;
    if (element.is_object()) {
      auto it = element.find("Index");
      if (it != element.end()) index = ToInt32(*it);
    }
    if (index)
      list.push_back(StageClearInfo{*index});
    else
      ++skipped;
  }
  ReportSkipped(KEY_HIDE_STAGE_INFO, skipped, array->size());
  return list;
}

std::string AccountProperties::ConvertJsonDataFromWallpaperOpenInfo() const {
  return ConvertJsonDataFromList(KEY_WALLPAPER_OPEN_INFO, wallpaperOpenInfo);
}

// Reads the settings store and leaves the record's own list alone; LoadData assigns the result,
// and does not call this when it rebuilds the lists from the older level key.
std::vector<int32_t> AccountProperties::ConvertWallpaperOpenInfoFromJsonData() {
  return ConvertListFromJsonData(KEY_WALLPAPER_OPEN_INFO,
                                 Engine::Settings().GetString(KEY_WALLPAPER_OPEN_INFO, ""));
}

std::string AccountProperties::ConvertJsonDataFromMusicOpenInfo() const {
  return ConvertJsonDataFromList(KEY_MUSIC_OPEN_INFO, MusicOpenInfo);
}

// Gives just what is stored; the rule that track 1 is open is added afterwards by LoadData.
std::vector<int32_t> AccountProperties::ConvertMusicOpenInfoFromJsonData() {
  return ConvertListFromJsonData(KEY_MUSIC_OPEN_INFO, Engine::Settings().GetString(KEY_MUSIC_OPEN_INFO, ""));
}

// Asking for a level that has no record adds one, so even a look-up can change the list, and the
// next SaveData stores the new entry.
StageClearInfo& AccountProperties::GetStageClearInfoByStageIndex(int32_t index) {
  for (StageClearInfo& info : hideStageInfo)
    if (info.Index == index) return info;
  return ADDStageClearInfoData(index);
}

// Does not look for an existing entry: adding an index twice leaves a second record that
// GetStageClearInfoByStageIndex never reaches. The append may move the whole list, so references
// taken earlier must not be used after it.
StageClearInfo& AccountProperties::ADDStageClearInfoData(int32_t index) {
  hideStageInfo.push_back(StageClearInfo{index});
  return hideStageInfo.back();
}

}  // namespace WenloSoft
