#include "player/PlayerLog.h"

#include "platform/core/Log.h"

namespace WenloSoft::PlayerLog {
// Become WLDebug's warning and error lines once the frame's debug log is below this module.
void Warning(std::string_view text) { Engine::Log::Warning(text); }
void Error(std::string_view text) { Engine::Log::Error(text); }
}  // namespace WenloSoft::PlayerLog
