// Loading, saving and merging the player record, and the progress values derived from it.
#include "player/AccountProperties.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/WLDataManager.h"
#include "platform/store/SettingsStore.h"
#include "player/MyInfo.h"
#include "player/PlayerLog.h"

namespace WenloSoft {

namespace {

const WLData_episode& Episodes() {
  return WLDataManager::Instance().GetepisodeDatabase();
}

// The greatest end_level of the episode table (the coming-soon row's level when the table is
// authored as the game ships it), or none while the table has no rows.
std::optional<int32_t> LastLevel() {
  const auto& rows = Episodes().listepisodeRow();
  if (rows.empty()) return std::nullopt;
  int32_t last = 1;
  for (const auto& row : rows) last = std::max(last, row.end_level);
  return last;
}

}  // namespace

int32_t AccountProperties::ClampLevel(int32_t level) {
  if (level < 1) return 1;
  if (std::optional<int32_t> last = LastLevel(); last && level > *last) return *last;
  return level;
}

int32_t AccountProperties::CheckedLevel(int32_t level, std::string_view source) {
  if (level < 1) {
    PlayerLog::Error(fmt::format("{}: level {} lies below the first level; using 1", source, level));
    return 1;
  }
  if (std::optional<int32_t> last = LastLevel(); last && level > *last)
    PlayerLog::Warning(fmt::format("{}: level {} lies beyond the last level of the game ({}); it is kept as it is "
                                   "and looked up as {}",
                                   source, level, *last, *last));
  return level;
}

void AccountProperties::LoadData() {
  Engine::SettingsStore& store = Engine::Settings();

  // 1. The identifier, from the older key when the newer one was never written.
  if (store.HasKey(KEY_USER_ID))
    user_id = Engine::ReadText(store, KEY_USER_ID, "");
  else
    user_id = Engine::ReadText(store, KEY_USER_ID_OLD, "");

  // 2. The highest level: a non-zero older key wins over the newer one.
  const int32_t legacy = Engine::ReadWholeNumber(store, KEY_HIGHEST_LEVEL_OLD, 0);
  highestLevel = legacy != 0 ? legacy : Engine::ReadWholeNumber(store, KEY_HIGHEST_LEVEL, 1);
  highestLevel = CheckedLevel(highestLevel, legacy != 0 ? KEY_HIGHEST_LEVEL_OLD : KEY_HIGHEST_LEVEL);

  // 3. Opened lists: rebuilt from progress on a device that still carries the older key (its
  //    stored list texts are ignored), else read back.
  if (legacy != 0) {
    wallpaperOpenInfo.clear();
    for (int32_t episode = 1; episode < highestEpisode(); ++episode) wallpaperOpenInfo.push_back(episode);
    MusicOpenInfo.clear();
    for (int32_t id = 1; id <= LEGACY_MUSIC_COUNT; ++id) MusicOpenInfo.push_back(id);
    // Committed by the next commit of the store, together. The rebuilt lists are written with
    // the level keys: a commit by anyone before the next save must not leave the older key
    // zeroed beside the list texts it replaced, or the next start would lose the rebuilt lists.
    store.SetInt(KEY_HIGHEST_LEVEL, highestLevel);
    store.SetInt(KEY_HIGHEST_LEVEL_OLD, 0);
    store.SetString(KEY_WALLPAPER_OPEN_INFO, ConvertJsonDataFromWallpaperOpenInfo());
    store.SetString(KEY_MUSIC_OPEN_INFO, ConvertJsonDataFromMusicOpenInfo());
  } else {
    wallpaperOpenInfo = ConvertWallpaperOpenInfoFromJsonData();
    MusicOpenInfo = ConvertMusicOpenInfoFromJsonData();
    // Music track 1 is always open.
    if (std::find(MusicOpenInfo.begin(), MusicOpenInfo.end(), 1) == MusicOpenInfo.end())
      MusicOpenInfo.push_back(1);
  }

  // 4. Stage-clear records.
  hideStageInfo = ConvertStageClearInfoFromJsonData(store.GetString(KEY_HIDE_STAGE_INFO, ""));

  // 5. The running selection starts at the newest level.
  selectLevel = highestLevel;
  selectEpisode = highestEpisode();

  // 6, 7. Watched videos and the hint flag.
  watchEpisodeVideo = Engine::ReadWholeNumber(store, KEY_WATCH_EPISODE_VIDEO, 0);
  if (watchEpisodeVideo < 0) {
    PlayerLog::Error(fmt::format("{}: {} is below 0; using 0", KEY_WATCH_EPISODE_VIDEO, watchEpisodeVideo));
    watchEpisodeVideo = 0;
  }
  _isHintUse = Engine::ReadWholeNumber(store, KEY_IS_HINT_USE, 1) == 1;
}

void AccountProperties::SaveData() {
  Engine::SettingsStore& store = Engine::Settings();
  store.SetString(KEY_USER_ID, user_id.value_or(""));
  store.SetInt(KEY_HIGHEST_LEVEL, highestLevel);
  store.SetString(KEY_HIDE_STAGE_INFO, ConvertJsonDataFromStageClearInfo());
  store.SetString(KEY_WALLPAPER_OPEN_INFO, ConvertJsonDataFromWallpaperOpenInfo());
  store.SetString(KEY_MUSIC_OPEN_INFO, ConvertJsonDataFromMusicOpenInfo());
  store.SetInt(KEY_WATCH_EPISODE_VIDEO, watchEpisodeVideo);
  store.SetInt(KEY_IS_HINT_USE, _isHintUse ? 1 : 0);
  // One transaction: the store logs a failed commit and keeps the values for the next one.
  store.Commit();
}

void AccountProperties::OverWriteData(const AccountProperties& other) {
  user_id = other.user_id;
  highestLevel = CheckedLevel(other.highestLevel, "OverWriteData");
  selectLevel = highestLevel;
  // A deep copy through the text, as the cloud copy carries it.
  hideStageInfo = ConvertStageClearInfoFromJsonData(other.ConvertJsonDataFromStageClearInfo());
  watchEpisodeVideo = std::max(0, other.watchEpisodeVideo);
  SaveData();
}

void AccountProperties::SetisHintUse(bool value) {
  _isHintUse = value;
  MyInfo::Instance().account().SaveData();
}

int32_t AccountProperties::clearedLevel() const {
  return ClampLevel(highestLevel) - 1;
}

int32_t AccountProperties::highestEpisode() const {
  return Episodes().GetEpisodeByLevel(ClampLevel(highestLevel));
}

int32_t AccountProperties::currentLevel() const {
  return Episodes().GetEpisodeLastClearLevelByLevel(ClampLevel(highestLevel));
}

bool AccountProperties::IsComingSoon(int32_t episode) {
  return episode >= Episodes().GetEpisodeCount();
}

const WLData_stageHRow* AccountProperties::GetSelectStageData() {
  return WLDataManager::Instance().GetstageHRow(MyInfo::Instance().account().selectLevel);
}

void AccountProperties::ReportProgress(const std::string& achievementId, ProgressDone onSuccess,
                                       ProgressDone onFailed) const {
  ReportPlayerProgress(achievementId, std::move(onSuccess), std::move(onFailed));
}

}  // namespace WenloSoft
