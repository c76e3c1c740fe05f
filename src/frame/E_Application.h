// E_Application: what happened to the application, as the lobby's manager handles it: focus
// (no handling), pause and quit (both save the player record).
#pragma once

#include <cstdint>

namespace WenloSoft {

enum class E_Application : int32_t { FOCUS = 0, PAUSE = 1, QUIT = 2 };

}  // namespace WenloSoft
