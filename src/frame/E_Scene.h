// E_Scene: the game's three scenes. Their names as the content knows them, and the mapping back
// from a name, are SceneChangeManager's (SceneName, currentScene).
#pragma once

#include <cstdint>

namespace WenloSoft {

enum class E_Scene : int32_t { NONE = -1, Title = 0, Lobby = 1, InGame = 2 };

}  // namespace WenloSoft
