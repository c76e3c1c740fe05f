/*
 * Moves the record on in place: with both levels at 12 they become 13, while selectLevel 5 against
 * highestLevel 12 returns before anything is written.
 */
#include "stage/StageProgress.h"

#include "player/AccountProperties.h"

namespace WenloSoft {

bool ApplyStageClearProgress(AccountProperties& record) {
  if (record.selectLevel != record.highestLevel) return false;
  ++record.highestLevel;
  ++record.selectLevel;
  record.isClearedNewLevel = true;
  return true;
}

}  // namespace WenloSoft
