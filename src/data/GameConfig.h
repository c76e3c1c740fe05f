// GameConfig: the game's fixed tuning values. Named constants are compiled into their users
// (piece counts per difficulty, design resolution, animation times, pool growth); the run-time
// members are read by the popups (dimming), the music fades and the consent check. One
// process-wide instance, created on first use; it reads no file: LoadJson only hands over to
// the next boot step, which the data tables call when they are loaded.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Config.h"

namespace WenloSoft {

class GameConfig : public Config<GameConfig> {
 public:
  static GameConfig& Instance();

  // Run-time members with their values at creation.
  float blackCoverDefaultAlpha = 0.8f;
  float bgmVolume = 1.0f;
  float bgmFadeOutTime = 0.5f;
  float bgmFadeInTime = 0.5f;
  float bgmFadeTickTime = 0.3f;
  bool isEU = false;
  std::vector<std::string> arrayStrIsoCodeForEU = {
      "AT", "BE", "HR", "BG", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE",
      "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB"};

  static constexpr const char* DEV_VERSION = "0.0.0";
  // The fixed simulation step (the main-thread queue's tick, the per-second counters).
  static constexpr float fixedDeltaTime = 0.2f;
  // fixedDeltaTime as the engine's step: the float 0.2f widens to 0.2000000030, which twelve
  // 1/60-s frames fall just short of; rounded to the microsecond it is the 0.2 s it stands for.
  static double FixedStepSeconds() { return std::round(static_cast<double>(fixedDeltaTime) * 1e6) / 1e6; }

  static constexpr int Level_E_Piece_Count = 8;
  static constexpr int Level_H_Piece_Count = 8;
  static constexpr int Level_VH_Piece_Count = 2;
  static constexpr int DESIRED_WIDTH = 1136;
  static constexpr int DESIRED_HEIGHT = 640;
  static constexpr float HINT_ANI_TIME = 3.5f;
  static constexpr int PoolAddValue = 6;
  static constexpr float DELAY_LEVEL_NUMBER_APPEAR = 0.2f;
  static constexpr int BUNDLE_VERSION_CODE = 0;
  static constexpr float HINT_ANI_TIME_GAMEOVER = 3.0f;
  static constexpr float HINT_ANI_TIME_SPEED = 1.0f;
  static constexpr float EFF_MOVE_TIME = 0.5f;
  static constexpr int MAX_HEART = 5;
  static constexpr int MaxSpecialModeUnlock = 4;
  static constexpr int MAX_SKILL_PLUS = 10;
  static constexpr int MAP_SCROLL_HORIZONTAL = 2272;
  static constexpr int MAP_SCROLL_VERTICAL = 1280;
  static constexpr const char* CAMERA_DEFAULT = "Default";
  static constexpr const char* CAMERA_HIGHLIGHT = "Highlight";
  static constexpr const char* CAMERA_UI = "UI";
  static constexpr int ORIGINAL_FRAME = 60;
  static constexpr const char* APP_STORE_URL = "";

  // Calls delegateLoadComplete at once when it is set; reads nothing.
  void LoadJson();

  template <class V> void VisitFields(V& v) {
    v("blackCoverDefaultAlpha", blackCoverDefaultAlpha); v("bgmVolume", bgmVolume);
    v("bgmFadeOutTime", bgmFadeOutTime); v("bgmFadeInTime", bgmFadeInTime);
    v("bgmFadeTickTime", bgmFadeTickTime); v("isEU", isEU);
    v("arrayStrIsoCodeForEU", arrayStrIsoCodeForEU);
  }
};

}  // namespace WenloSoft
