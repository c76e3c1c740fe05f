// LoadingManager: the loading overlay and touch block of the title and the stage scene (a scene
// singleton of each). Its elements, by name under its own: "loadingPopup" (the full-screen
// overlay, with a CanvasGroup), and under it "_loadingPopupBG" (the dark background) and
// "_loadingPopupIcon" (the spinning icon). The overlay is hidden when the manager is made.
// Reached through Loading (Loading.h), never directly.
//
// - ShowLoading(on, bg, icon, net, cb): on shows the overlay and runs the connectivity check
//   (ActiveTrue) when `net` asks for it or the device reports a network; a failed check hides
//   the overlay at once, with `net` shows the no-connection popup, then cb(answer). With
//   neither, cb(false) at once and nothing shows. Off fades the overlay out over 0.7 s and calls
//   cb(false) at once (ActiveFalse).
// - ConnectCheck(on, icon, cb): on probes with the overlay shown (it stays shown: the caller
//   hides it); off is ActiveFalse.
// - ShowLoadingNoConnect(on, bg, icon): the overlay without a check (the touch block).
// The check runs on the manager: when the scene goes before the answer, the answer is dropped.
#pragma once

#include <functional>

#include "frame/LoadingOverlay.h"
#include "frame/WLSceneSingleton.h"

namespace Engine {
class CanvasGroup;
class GameObject;
}  // namespace Engine

namespace WenloSoft {

class LoadingManager : public WLSceneSingleton<LoadingManager> {
 public:
  using Callback = std::function<void(bool)>;
  static constexpr double FADE_TIME = LoadingOverlay::FADE_TIME;

  Engine::GameObject* loadingPopup = nullptr;
  Engine::CanvasGroup* _cgLoadingPopup = nullptr;
  Engine::GameObject* _loadingPopupBG = nullptr;
  Engine::GameObject* _loadingPopupIcon = nullptr;

  // The overlay is shown (also while it fades out).
  bool isShow() const { return _overlay.isShow(); }

  void ShowLoading(bool isActive, Callback callback) {
    ShowLoading(isActive, false, true, std::move(callback));
  }
  void ShowLoading(bool isActive, bool isActiveBG, bool isActiveIcon, Callback callback) {
    ShowLoading(isActive, isActiveBG, isActiveIcon, true, std::move(callback));
  }
  void ShowLoading(bool isActive, bool isActiveBG, bool isActiveIcon, bool isNetworkPopup, Callback callback);

  void ConnectCheck(bool isActive, bool isActiveIcon, Callback callback);
  // Shows the overlay with the parts asked for, probes, and answers; the overlay stays shown.
  // The first value is not read: the probe always shows the overlay.
  void ConnectCheck(bool isActive, bool isActiveBG, bool isActiveIcon, Callback callback);

  void ShowLoadingNoConnect(bool isActive) { ShowLoadingNoConnect(isActive, true, false); }
  void ShowLoadingNoConnect(bool isActive, bool isActiveBG, bool isActiveIcon);

  void WenloAwake() override;

 private:
  void ActiveTrue(bool isActiveBG, bool isActiveIcon, bool isNetworkPopup, Callback callback);
  void ActiveFalse(Callback callback);

  LoadingOverlay _overlay;
};

}  // namespace WenloSoft
