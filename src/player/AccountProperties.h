// AccountProperties: the player's progress record — how far the player has come, which episode
// videos were watched, the wallpapers and music opened one by one, the hint flag — and the
// selection of the running game (level to play, episode shown). MyInfo holds the device's
// record (account) and the cloud copy (accountServer); the stage, the lobby, the menus and the
// cloud-save panel read and write it through MyInfo.
//
// Stored in the settings store (Engine::Settings()) under these keys:
//   "user_id_2" string (older "user_id" read when it is missing), "clearedHideEpisode_2" int
//   (the highest level; the older "clearedHideEpisode" is migrated and zeroed), "hideStageInfo",
//   "wallpaperOpenInfo", "MusicOpenInfo" (compact JSON texts, the empty string for an empty
//   list), "watchEpisodeVideo" int, "isHintUse" int 1/0.
//
// Stored values are untrusted: a list text that is not JSON, lacks its member, is too long or
// holds non-numbers gives the numbers that do read (or an empty list) and a log line. A number
// key written as text ('5') or as a real (5.0) reads as that number; any other value is named in
// a warning and kept aside under Engine::DamagedValueKey before the next save replaces it. A
// stored level below 1 reads as 1 (with a log line). A level beyond the last level of the episode
// table (a pack that shrank, a cloud copy from a longer pack) is kept as it is, so a save writes
// it back unchanged: only the look-ups (the derived values, the stage entry points) clamp it.
// SaveData writes every key and then commits once, so a crash before the commit leaves the
// previous committed record whole.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/ProgressReporter.h"
#include "player/StageClearInfo.h"

namespace WenloSoft {

struct WLData_stageHRow;

class AccountProperties {
 public:
  static constexpr const char* KEY_USER_ID = "user_id_2";
  static constexpr const char* KEY_USER_ID_OLD = "user_id";
  static constexpr const char* KEY_HIGHEST_LEVEL = "clearedHideEpisode_2";
  static constexpr const char* KEY_HIGHEST_LEVEL_OLD = "clearedHideEpisode";
  static constexpr const char* KEY_HIDE_STAGE_INFO = "hideStageInfo";
  static constexpr const char* KEY_WALLPAPER_OPEN_INFO = "wallpaperOpenInfo";
  static constexpr const char* KEY_MUSIC_OPEN_INFO = "MusicOpenInfo";
  static constexpr const char* KEY_WATCH_EPISODE_VIDEO = "watchEpisodeVideo";
  static constexpr const char* KEY_IS_HINT_USE = "isHintUse";
  // The music tracks a device that carries the older level key had opened.
  static constexpr int32_t LEGACY_MUSIC_COUNT = 7;
  // A list text longer than this is not read (a real one is a few kilobytes).
  static constexpr size_t MAX_LIST_TEXT_BYTES = 1u << 20;

  // Stored (P) fields.
  std::optional<std::string> user_id;  // none until loaded or taken from a cloud copy
  int32_t highestLevel = 1;            // one more than the levels cleared in order
  int32_t watchEpisodeVideo = 0;       // highest episode whose intro video was seen; 0 none
  std::vector<StageClearInfo> hideStageInfo;
  std::vector<int32_t> wallpaperOpenInfo;
  std::vector<int32_t> MusicOpenInfo;
  // Held in memory only (S).
  int32_t selectLevel = 0;
  int32_t selectEpisode = 0;
  bool isClearedNewLevel = false;

  // Hint use is always open to the player: reads true whatever the stored flag.
  bool isHintUse() const { return true; }
  // Stores the player's flag and saves MyInfo's current account at once.
  void SetisHintUse(bool value);
  // The player's own stored flag (what "isHintUse" holds).
  bool hintFlag() const { return _isHintUse; }

  // Fills the record from the settings store (with the migration from the older level key).
  void LoadData();
  // Writes the kept fields and commits the settings store.
  void SaveData();
  // Takes over the other record's identifier, level, stage-clear list and watched video, keeps
  // this record's opened lists and hint flag, and saves.
  void OverWriteData(const AccountProperties& other);

  // The list texts.
  std::string ConvertJsonDataFromStageClearInfo() const;
  static std::vector<StageClearInfo> ConvertStageClearInfoFromJsonData(std::string_view text);
  std::string ConvertJsonDataFromWallpaperOpenInfo() const;
  static std::vector<int32_t> ConvertWallpaperOpenInfoFromJsonData();
  std::string ConvertJsonDataFromMusicOpenInfo() const;
  static std::vector<int32_t> ConvertMusicOpenInfoFromJsonData();
  // "" for an empty list; else {"<title>":[n,...]}.
  static std::string ConvertJsonDataFromList(std::string_view title, const std::vector<int32_t>& list);
  // [] for ""; else the whole numbers of the array under member `title`.
  static std::vector<int32_t> ConvertListFromJsonData(std::string_view title, std::string_view text);

  // The first entry whose Index is `index`, appended when there is none. The reference stays
  // valid until the list changes.
  StageClearInfo& GetStageClearInfoByStageIndex(int32_t index);
  StageClearInfo& ADDStageClearInfoData(int32_t index);

  // Derived values (computed on every read from the episode table).
  int32_t clearedLevel() const;
  int32_t highestEpisode() const;
  int32_t clearedEpisode() const { return highestEpisode() - 1; }
  int32_t currentLevel() const;
  // True for the last row of the episode table (episodes still to come) and beyond.
  static bool IsComingSoon(int32_t episode);
  bool IsComingSoon() const { return IsComingSoon(highestEpisode()); }
  // The stage row of selectLevel of MyInfo's current account, or none.
  static const WLData_stageHRow* GetSelectStageData();

  // Reports progress 100 for an achievement to the game service (see ProgressReporter.h).
  void ReportProgress(const std::string& achievementId, ProgressDone onSuccess = {},
                      ProgressDone onFailed = {}) const;

  // The level clamped into 1 .. the last level of the episode table (only the lower bound while
  // the table has no rows). The derived values look levels up through it.
  static int32_t ClampLevel(int32_t level);

 private:
  // A level read from `source` as it is kept: raised to 1 when below it (with a log line), kept
  // as it is beyond the last level of the episode table (with a log line saying so).
  static int32_t CheckedLevel(int32_t level, std::string_view source);

  bool _isHintUse = false;
};

}  // namespace WenloSoft
