// The stage's diagnostic lines, behind one pair of functions so the switch to the game's debug
// log is one place. Error lines are always written; information lines too (they are rare: one
// per stage set-up at most).
#pragma once

#include <string_view>

namespace WenloSoft::StageLog {

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

}  // namespace WenloSoft::StageLog
