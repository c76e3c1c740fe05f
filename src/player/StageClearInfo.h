// StageClearInfo: one stage-clear entry of the player record's hideStageInfo list (a level).
// Loaded, saved and carried in the cloud copy with the record (AccountProperties).
#pragma once

#include <cstdint>

namespace WenloSoft {

struct StageClearInfo {
  int32_t Index = 0;  // the level
  bool operator==(const StageClearInfo&) const = default;
};

}  // namespace WenloSoft
