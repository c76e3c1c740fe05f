// The stage's diagnostic lines, written through the game's debug log (WLDebug): error lines
// always, information and warning lines while its write switch is on.
#pragma once

#include <string_view>

namespace WenloSoft::StageLog {

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

}  // namespace WenloSoft::StageLog
