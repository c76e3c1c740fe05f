/*
 * Moves the three sound choices between the fields and the settings store, and picks the track to
 * start with. Volumes are checked while loading, but the track number is checked only in
 * StartTrackId, against the music table.
 */
#include "player/OptionProperties.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "data/WLDataManager.h"
#include "platform/core/Random.h"
#include "platform/store/SettingsStore.h"
#include "player/PlayerLog.h"

namespace WenloSoft {

namespace {

float ReadVolume(const char* key) {
  const float stored = Engine::ReadNumber(Engine::Settings(), key, 1.0f);
  // Comes before the clamp, which cannot bring NaN into range. Infinities also end here and read
  // as 1.
  if (!std::isfinite(stored)) {
    PlayerLog::Error(fmt::format("{}: the stored volume is not a number; using 1", key));
    return 1.0f;
  }
  const float clamped = std::clamp(stored, 0.0f, 1.0f);
  if (clamped != stored)
    PlayerLog::Error(
        fmt::format("{}: the stored volume {} lies outside 0..1; using {}", key, stored, clamped));
  return clamped;
}

}  // namespace

void OptionProperties::LoadData() {
  bgmVolume = ReadVolume(KEY_BGM_VOLUME);
  effectVolume = ReadVolume(KEY_EFFECT_VOLUME);
  selectedBGMIndex = Engine::ReadWholeNumber(Engine::Settings(), KEY_SELECTED_BGM_INDEX, 0);
}

void OptionProperties::SaveData() {
  Engine::SettingsStore& store = Engine::Settings();
  store.SetFloat(KEY_BGM_VOLUME, bgmVolume);
  store.SetFloat(KEY_EFFECT_VOLUME, effectVolume);
  store.SetInt(KEY_SELECTED_BGM_INDEX, selectedBGMIndex);
  store.Commit();
}

int32_t OptionProperties::StartTrackId(Engine::Random& random) const {
  const WLData_music& music = WLDataManager::Instance().GetmusicDatabase();
  const int32_t count = static_cast<int32_t>(music.Count());
  // Must precede the draw, which would otherwise have an empty range, 1 up to but excluding 1.
  if (count == 0) {
    PlayerLog::Error("StartTrackId: the music table has no rows; no track to play");
    return 0;
  }
  if (selectedBGMIndex != 0 && selectedBGMIndex != -1) {
    if (music.Get(selectedBGMIndex)) return selectedBGMIndex;
    PlayerLog::Error(
        fmt::format("{}: no music row {}; playing a random track", KEY_SELECTED_BGM_INDEX, selectedBGMIndex));
  }
  // The upper bound is excluded: 12 rows give Range(1, 13), so ids 1 to 12. This counts on the row
  // ids running from 1 without gaps.
  return random.Range(1, count + 1);
}

}  // namespace WenloSoft
