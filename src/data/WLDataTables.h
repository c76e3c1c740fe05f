// The eight content tables: common, episode, imgsetH, stageH, music, subtitle, stringtable,
// share. Each holds its rows in file order and the id dictionary (WLData_Table); the image-set
// and stage tables derive their lists at load (Init), the episode table answers the
// level-to-episode questions and the subtitle table the lines of one episode's video.
// Owned by WLDataManager; every game screen reads them through it.
#pragma once

#include "data/CallerLocation.h"
#include <unordered_map>
#include <vector>

#include "data/WLDataRows.h"
#include "data/WLDataTable.h"

namespace WenloSoft {

struct WLData_commonTraits {
  static constexpr const char* NAME = "common";
  static constexpr const char* LIST = "listcommonRow";
  static constexpr const char* NULL_TEXT = "WLData_common is null [ id = ";
  static constexpr const char* SAME_ID_TEXT = "[commonRow] class have same id = ";
};
struct WLData_episodeTraits {
  static constexpr const char* NAME = "episode";
  static constexpr const char* LIST = "listepisodeRow";
  static constexpr const char* NULL_TEXT = "WLData_episode is null [ id = ";
  static constexpr const char* SAME_ID_TEXT = "[episodeRow] class have same id = ";
};
struct WLData_imgsetHTraits {
  static constexpr const char* NAME = "imgsetH";
  static constexpr const char* LIST = "listimgsetHRow";
  static constexpr const char* NULL_TEXT = "WLData_imgsetH is null [ id = ";
  static constexpr const char* SAME_ID_TEXT = "[imgsetHRow] class have same id = ";
};
struct WLData_stageHTraits {
  static constexpr const char* NAME = "stageH";
  static constexpr const char* LIST = "liststageHRow";
  static constexpr const char* NULL_TEXT = "WLData_stageH is null [ id = ";
  static constexpr const char* SAME_ID_TEXT = "[stageHRow] class have same id = ";
};
struct WLData_musicTraits {
  static constexpr const char* NAME = "music";
  static constexpr const char* LIST = "listmusicRow";
  static constexpr const char* NULL_TEXT = "WLData_music is null [ id = ";
  static constexpr const char* SAME_ID_TEXT = "[WLData_musicRow] class have same id = ";
};
struct WLData_subtitleTraits {
  static constexpr const char* NAME = "subtitle";
  static constexpr const char* LIST = "listsubtitleRow";
  static constexpr const char* NULL_TEXT = "WLData_subtitle is null [ id = ";
  static constexpr const char* SAME_ID_TEXT = "[subtitleRow] class have same id = ";
};
struct WLData_stringtableTraits {
  static constexpr const char* NAME = "stringtable";
  static constexpr const char* LIST = "liststringtableRow";
  static constexpr const char* NULL_TEXT = "WLData_stringtable is null [ id = ";
  static constexpr const char* SAME_ID_TEXT = "[stringtableRow] class have same id = ";
};
struct WLData_shareTraits {
  static constexpr const char* NAME = "share";
  static constexpr const char* LIST = "listshareRow";
  static constexpr const char* NULL_TEXT = "WLData_share is null [ id = ";
  static constexpr const char* SAME_ID_TEXT = "[shareRow] class have same id = ";
};

class WLData_common : public WLData_Table<WLData_commonRow, WLData_commonTraits> {
 public:
  const std::vector<Row>& listcommonRow() const { return Rows(); }
};

class WLData_episode : public WLData_Table<WLData_episodeRow, WLData_episodeTraits> {
 public:
  const std::vector<Row>& listepisodeRow() const { return Rows(); }

  // The first row in table order whose start_level..end_level holds the level, or none.
  const WLData_episodeRow* GetEpisodeRowByLevel(int32_t level) const;
  // The id of that row, or 1 when no row holds the level.
  int32_t GetEpisodeByLevel(int32_t level) const;
  // The 1-based place of a level inside its episode (the episode of min(level, 288)), clamped
  // to 1 .. the episode's level count. 1 when that episode has no row.
  int32_t GetEpisodeLastClearLevelByLevel(
      int32_t level, const CallerLocation& caller = CallerLocation::current()) const;
  int32_t GetEpisodeCount() const { return static_cast<int32_t>(Count()); }

  // Levels beyond this one count as the last level of the full game when placing a level.
  static constexpr int32_t LAST_LEVEL_OF_GAME = 288;
};

class WLData_imgsetH : public WLData_Table<WLData_imgsetHRow, WLData_imgsetHTraits> {
 public:
  const std::vector<Row>& listimgsetHRow() const { return Rows(); }
  // Builds image_list of every row.
  void Init() override;
};

class WLData_stageH : public WLData_Table<WLData_stageHRow, WLData_stageHTraits> {
 public:
  const std::vector<Row>& liststageHRow() const { return Rows(); }
  // Points every row's imgset_id_ref at its image set (a missing set is reported by the lookup
  // and leaves the reference empty).
  void SetReference(const WLData_imgsetH& imgsetH);
  // Runs InitData on every row; a diff_count_1 that is neither "-999" nor "goal_mix" is
  // reported and leaves that stage without a mix.
  void Init() override;
};

class WLData_music : public WLData_Table<WLData_musicRow, WLData_musicTraits> {
 public:
  const std::vector<Row>& listmusicRow() const { return Rows(); }
};

class WLData_subtitle : public WLData_Table<WLData_subtitleRow, WLData_subtitleTraits> {
 public:
  const std::vector<Row>& listsubtitleRow() const { return Rows(); }
  // The lines of one episode's video in table order; built on the first request for that
  // episode and kept (the table never changes after loading). Main thread only.
  const std::vector<const WLData_subtitleRow*>& GetSubtitles(int32_t episode) const;

 private:
  mutable std::unordered_map<int32_t, std::vector<const WLData_subtitleRow*>> _dicSubtitleCache;
};

class WLData_stringtable : public WLData_Table<WLData_stringtableRow, WLData_stringtableTraits> {
 public:
  const std::vector<Row>& liststringtableRow() const { return Rows(); }
};

class WLData_share : public WLData_Table<WLData_shareRow, WLData_shareTraits> {
 public:
  const std::vector<Row>& listshareRow() const { return Rows(); }
};

}  // namespace WenloSoft
