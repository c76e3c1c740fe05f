// LoadingManager: the loading overlay and touch block of the title and the stage scene (a scene
// singleton of each). Its elements, by name under its own: "loadingPopup" (the full-screen
// overlay, with a CanvasGroup), and under it "_loadingPopupBG" (the dark background) and
// "_loadingPopupIcon" (the spinning icon). The overlay is hidden when the manager is made.
// Shown at opacity 1 at once; hidden with a fade to 0 over 0.7 s, then deactivated.
// Reached through Loading (Loading.h).
#pragma once

#include "frame/WLSceneSingleton.h"
#include "platform/scene/Ref.h"

namespace Engine {
class CanvasGroup;
class GameObject;
}  // namespace Engine

namespace WenloSoft {

class LoadingManager : public WLSceneSingleton<LoadingManager> {
 public:
  static constexpr double FADE_TIME = 0.7;

  Engine::GameObject* loadingPopup = nullptr;
  Engine::CanvasGroup* _cgLoadingPopup = nullptr;
  Engine::GameObject* _loadingPopupBG = nullptr;
  Engine::GameObject* _loadingPopupIcon = nullptr;

  // The overlay is shown (also while it fades out).
  bool isShow() const;
  void ShowLoadingNoConnect(bool isActive) { ShowLoadingNoConnect(isActive, true, false); }
  void ShowLoadingNoConnect(bool isActive, bool isActiveBG, bool isActiveIcon);

  void WenloAwake() override;
};

}  // namespace WenloSoft
