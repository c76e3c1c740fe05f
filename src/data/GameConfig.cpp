/*
 * Creates the shared instance lazily and passes LoadJson straight to the delegate.
 */
#include "data/GameConfig.h"

namespace WenloSoft {

GameConfig& GameConfig::Instance() {
  static GameConfig instance;
  return instance;
}

void GameConfig::LoadJson() {
  if (delegateLoadComplete) delegateLoadComplete();
}

}  // namespace WenloSoft
