// OptionProperties: the player's sound choices — background-music volume, sound-effect volume
// and the chosen background track — stored under "bgmVolume", "effectVolume" (floats, default
// 1) and "selectedBGMIndex" (int, default 0: a track drawn at random; N >= 1: the music row N).
// Part of MyInfo; the boot sequence loads it, the settings menu and the pause menu save it.
// Stored values are untrusted: a volume outside 0..1 is clamped, one that is not a number reads
// as 1. Main thread only.
#pragma once

#include <cstdint>

namespace Engine {
class Random;
}

namespace WenloSoft {

class OptionProperties {
 public:
  static constexpr const char* KEY_BGM_VOLUME = "bgmVolume";
  static constexpr const char* KEY_EFFECT_VOLUME = "effectVolume";
  static constexpr const char* KEY_SELECTED_BGM_INDEX = "selectedBGMIndex";

  float bgmVolume = 1;
  float effectVolume = 1;
  int32_t selectedBGMIndex = 0;

  void LoadData();
  // Stores the three values in field order and commits the settings store.
  void SaveData();

  // The music row id to play at start: selectedBGMIndex when it is neither 0 nor -1 and names a
  // row of the music table; otherwise an id drawn uniformly from 1 to the number of music rows.
  // 0 when the music table has no rows.
  int32_t StartTrackId(Engine::Random& random) const;
};

}  // namespace WenloSoft
