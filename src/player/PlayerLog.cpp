#include "player/PlayerLog.h"

#include "frame/WLDebug.h"

namespace WenloSoft::PlayerLog {
// Warnings follow the debug log's write switch; errors are always written.
void Warning(std::string_view text) { WLDebug::LogWarning(text); }
void Error(std::string_view text) { WLDebug::LogError(text); }
}  // namespace WenloSoft::PlayerLog
