// The log lines of the player module (bad stored values, refused calls), written through the
// game's debug log (WLDebug). Used by every file of src/player.
#pragma once

#include <string_view>

namespace WenloSoft::PlayerLog {
void Warning(std::string_view text);
void Error(std::string_view text);
}  // namespace WenloSoft::PlayerLog
