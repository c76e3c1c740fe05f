/*
 * Walks the loaded tables and collects a readable line for each broken rule, without changing the
 * tables or stopping at the first problem. TableLint builds a short-lived Lint whose Run calls one
 * check per topic; all of them report through Fault into a shared list, which Run hands out at the
 * end. Episodes must come before Stages, because it works out the last playable level that the
 * stage checks compare against. Cross-table checks look ids up in the string table or follow
 * references set at load.
 */
#include "data/TableLint.h"

#include <algorithm>
#include <cctype>
#include <map>

#include <fmt/format.h>

#include "data/GameConfig.h"
#include "data/WLDataManager.h"
#include "data/WLStringIds.h"

namespace WenloSoft {

namespace {

class Lint {
 public:
  explicit Lint(const WLDataManager& data) : _data(data) {}

  std::vector<std::string> Run() {
    Episodes();
    Stages();
    Music();
    Subtitles();
    Common();
    Share();
    for (int32_t id : WLStringIds::REQUIRED) StringId(id, "the game");
    StringCells();
    // Moves the list out instead of copying it, so a Lint is good for one Run.
    return std::move(_faults);
  }

 private:
  // Taking fmt::format_string rather than a plain string lets fmt match the placeholders to the
  // arguments at compile time.
  template <class... Args>
  void Fault(fmt::format_string<Args...> format, Args&&... args) {
    _faults.push_back(fmt::format(format, std::forward<Args>(args)...));
  }

  // The user text says who refers to the id, so the fault points at the row to correct.
  void StringId(int32_t id, const std::string& user) {
    if (!_data.GetstringtableDatabase().Find(id)) Fault("{} names string id {}, which the string table lacks", user, id);
  }

  static bool PlainName(const std::string& name) {
    // "-999" needs its own test: its characters are all allowed below, so the missing-value mark
    // would otherwise pass as a name.
    if (name.empty() || name == "-999") return false;
    // Read as unsigned char because std::isalnum is undefined for negative values, which bytes of
    // non-ASCII text can give where char is signed.
    for (unsigned char c : name)
      if (!(std::isalnum(c) || c == '_' || c == '-')) return false;
    return true;
  }

  void Episodes() {
    const auto& rows = _data.GetepisodeDatabase().Rows();
    // Returning here leaves _lastLevel at 0, so Stages then reports every stage row as outside the
    // levels.
    if (rows.size() < 2) {
      Fault("the episode table needs at least one playable episode and the coming-soon row");
      return;
    }
    int32_t nextLevel = 1;
    // Stops one short of the end: the last row is the coming-soon row and is checked separately
    // below.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
      const auto& row = rows[i];
      const std::string who = fmt::format("episode {}", row.id);
      if (row.id != static_cast<int32_t>(i + 1)) Fault("{} is row {}: episodes are numbered from 1 in order", who, i + 1);
      if (row.start_level != nextLevel)
        Fault("{} starts at level {}, expected {} (a gap or an overlap)", who, row.start_level, nextLevel);
      if (row.end_level < row.start_level) Fault("{} ends at level {} before its start {}", who, row.end_level, row.start_level);
      // Continues from this row's own end, so one gap is reported once and not again for each
      // later episode. With episodes 1..20 and 21..50, the coming-soon row must start at 51 and
      // _lastLevel becomes 50.
      nextLevel = row.end_level + 1;
      for (int32_t id : {row.episode_text_title, row.episode_text, row.episode_text_eng}) StringId(id, who);
      if (!PlainName(row.wallpaper)) Fault("{} has no plain wallpaper name (\"{}\")", who, row.wallpaper);
      if (!PlainName(row.intro_movie)) Fault("{} has no plain intro video name (\"{}\")", who, row.intro_movie);
    }
    _lastLevel = nextLevel - 1;
    const auto& soon = rows.back();
    if (soon.start_level != nextLevel)
      Fault("the coming-soon row (episode {}) starts at level {}, expected {}", soon.id, soon.start_level, nextLevel);
    if (soon.end_level < soon.start_level) Fault("the coming-soon row ends before it starts");
    StringId(soon.episode_text_title, "the coming-soon row");
    if (_lastLevel > WLData_episode::LAST_LEVEL_OF_GAME)
      Fault("the game has {} levels, more than {}", _lastLevel, WLData_episode::LAST_LEVEL_OF_GAME);
  }

  void Stages() {
    const auto& stages = _data.GetstageHDatabase();
    // The clamp keeps a negative last level, possible with a bad end_level, from turning into a
    // huge size_t.
    if (stages.Count() != static_cast<size_t>(std::max(_lastLevel, 0)))
      Fault("the stage table has {} rows for {} levels", stages.Count(), _lastLevel);
    for (int32_t level = 1; level <= _lastLevel; ++level)
      if (!stages.Find(level)) Fault("level {} has no stage row", level);
    // Remembers the first set that used each picture. emplace keeps that entry on a repeat, so a
    // third use is still reported against the first set; a picture listed twice in one set is
    // reported with the same set id twice.
    std::map<int32_t, int32_t> pictureOwner;
    for (const auto& set : _data.GetimgsetHDatabase().Rows()) {
      const std::string who = fmt::format("image set {}", set.id);
      if (set.image_list.empty()) Fault("{} has no picture", who);
      for (int32_t picture : set.image_list) {
        if (picture < 1) Fault("{} names picture {} (picture indexes start at 1)", who, picture);
        auto [it, inserted] = pictureOwner.emplace(picture, set.id);
        if (!inserted) Fault("picture {} is in image sets {} and {}", picture, it->second, set.id);
      }
      // A title may be left out with -999, but after_text gets no such exemption.
      if (set.after_text_title != DATA_EMPTY) StringId(set.after_text_title, who);
      StringId(set.after_text, who);
    }
    for (const auto& stage : stages.Rows()) {
      const std::string who = fmt::format("stage {}", stage.id);
      if (stage.id < 1 || stage.id > _lastLevel) Fault("{} lies outside the levels 1..{}", who, _lastLevel);
      // The reference was resolved while loading, so a null here means no image set matched the
      // id.
      if (!stage.imgset_id_ref) Fault("{} names image set {}, which does not exist", who, stage.imgset_id);
      Mix(stage, who);
    }
  }

  void Mix(const WLData_stageHRow& stage, const std::string& who) {
    // The list is empty both for "-999" and for text that is not goal_mix. Returning protects the
    // [0] reads below; the four lists are filled together, so one goal means the other three have
    // an entry too.
    if (stage.diff_goal_count.empty()) {
      Fault("{} has no difficulty mix (diff_count_1 \"{}\")", who, stage.diff_count_1);
      return;
    }
    const int32_t easy = stage.diff_easyList[0], hard = stage.diff_hardList[0], veryHard = stage.diff_veryHardList[0];
    // Each count is one decimal digit, so up to 9 can be asked for: 9 easy exceeds the 8
    // available, and 3 very hard exceeds 2.
    if (easy > GameConfig::Level_E_Piece_Count || hard > GameConfig::Level_H_Piece_Count ||
        veryHard > GameConfig::Level_VH_Piece_Count)
      Fault("{} asks for {} easy, {} hard, {} very hard pieces; a picture has {}/{}/{}", who, easy, hard, veryHard,
            GameConfig::Level_E_Piece_Count, GameConfig::Level_H_Piece_Count, GameConfig::Level_VH_Piece_Count);
    const int32_t total = easy + hard + veryHard;
    if (total < 1) Fault("{} has no pieces to find", who);
    // "6_321" gives 3 + 2 + 1 = 6 and matches its goal; "6_322" adds up to 7 and is reported.
    if (stage.diff_goal_count[0] != total)
      Fault("{} has a goal of {} but a mix of {} pieces (\"{}\")", who, stage.diff_goal_count[0], total, stage.diff_count_1);
  }

  void Music() {
    const auto& rows = _data.GetmusicDatabase().Rows();
    if (rows.empty()) Fault("the music table has no track");
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto& row = rows[i];
      const std::string who = fmt::format("music track {}", row.id);
      if (row.id != static_cast<int32_t>(i + 1)) Fault("{} is row {}: tracks are numbered from 1 in order", who, i + 1);
      if (!PlainName(row.music)) Fault("{} has no plain clip name (\"{}\")", who, row.music);
      StringId(row.music_title, who);
      StringId(row.artist_name, who);
    }
  }

  void Subtitles() {
    const auto& table = _data.GetsubtitleDatabase();
    for (const auto& row : table.Rows()) {
      const std::string who = fmt::format("subtitle {}", row.id);
      // A line may appear at time 0, but it must stay for at least one tenth.
      if (row.sub_appear_time < 0 || row.sub_remain_time <= 0)
        Fault("{} has the times {} + {} (tenths of a second)", who, row.sub_appear_time, row.sub_remain_time);
      StringId(row.sub_string, who);
    }
    const auto& episodes = _data.GetepisodeDatabase().Rows();
    for (size_t i = 0; i + 1 < episodes.size(); ++i) {
      const auto& lines = table.GetSubtitles(episodes[i].id);
      if (lines.empty()) Fault("episode {} has no subtitle line", episodes[i].id);
      // Compares neighbours in the order GetSubtitles gives them. A line at 10 that stays 20 ends
      // at 30, so the next may start at 30 but not at 29. Starting at 1 also skips an empty list.
      for (size_t k = 1; k < lines.size(); ++k)
        if (lines[k]->sub_appear_time < lines[k - 1]->sub_appear_time + lines[k - 1]->sub_remain_time)
          Fault("subtitle {} starts before subtitle {} ends", lines[k]->id, lines[k - 1]->id);
    }
  }

  void Common() {
    const auto* cooldown = _data.GetcommonDatabase().Find(1);
    // The null test comes first, so value is read only when the row exists.
    if (!cooldown || cooldown->value <= 0) Fault("common row 1 (the hint cooldown in seconds) is missing or not positive");
  }

  void Share() {
    const auto& rows = _data.GetShareDatabase().Rows();
    if (rows.empty()) Fault("the share table has no row");
    for (const auto& row : rows)
      if (row.store_address_aos.empty() || row.store_address_ios.empty()) Fault("share row {} lacks a store address", row.id);
  }

  void StringCells() {
    // GetLocalString does not fall back to English, so an empty cell would show as blank text.
    // Each one gets its own fault, up to eleven per row.
    for (const auto& row : _data.GetstringtableDatabase().Rows())
      for (E_LanguageIndex language : ALL_LANGUAGES)
        if (row.GetLocalString(language).empty())
          Fault("string {} has an empty {} cell", row.id, LanguageColumnName(language));
  }

  // Held by reference: the tables must outlive the Lint.
  const WLDataManager& _data;
  std::vector<std::string> _faults;
  // Last playable level, written by Episodes and read by Stages.
  int32_t _lastLevel = 0;
};

}  // namespace

std::vector<std::string> TableLint(const WLDataManager& data) { return Lint(data).Run(); }

}  // namespace WenloSoft
