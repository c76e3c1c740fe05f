// SceneChangeManager: which of the game's three scenes is current, and the change from one to
// another: the touch block goes up in the scene being left, one frame passes, the next scene
// loads with its activation held back until it is nearly loaded (progress 0.9), one more second
// passes, then it replaces the current scene and the callback runs. The change runs on the
// persistent host, so it survives the scene it leaves. The new scene lowers the touch block
// itself (the stage when its controller starts, the lobby when its manager starts). A scene
// that cannot be loaded leaves the current one in place with its touch block lowered again and
// a log line; a value that names no scene starts nothing. A change asked for while another has
// not activated yet replaces it (the earlier one's callback never runs). Used by the lobby, the stage's popups
// and the host.
#pragma once

#include <functional>

#include "frame/E_Scene.h"
#include "platform/core/Routine.h"

namespace WenloSoft {

class SceneChangeManager {
 public:
  SceneChangeManager() = delete;

  static constexpr double ACTIVATION_DELAY = 1.0;

  // "01_Title", "02_Lobby", "03_Ingame"; "" for any other value.
  static const char* SceneName(E_Scene scene);
  // The active scene by its name; any other name reads as Title.
  static E_Scene currentScene();
  // Starts the change and answers its handle (empty for a value that names no scene). Callers
  // keep the handle and start no second change while it is set. The callback runs once the new
  // scene is allowed to replace the current one (it does so at the end of that frame).
  static Engine::RoutineHandle ChangeScene(E_Scene type, std::function<void()> callback = {});
};

}  // namespace WenloSoft
