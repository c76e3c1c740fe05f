// Shared by the fuzz targets: the engine log neither echoes nor remembers lines, so a
// long run is neither slowed by stderr nor grows its history without end.
#pragma once

#include "platform/core/Log.h"

namespace Fuzz {
inline void QuietLog() {
  static bool once = [] {
    Engine::Log::SetEcho(false);
    return true;
  }();
  (void)once;
  Engine::Log::ClearHistory();
}
}  // namespace Fuzz
