/*
 * Runs the connectivity check behind the overlay and reports its result through the caller's
 * callback. Requests to show go through ActiveTrue or ConnectCheck, which set the parts, show the
 * overlay and then probe; requests to hide go through ActiveFalse. The probe may answer after the
 * scene has gone, so its handlers hold a Ref to the game object and test it before anything else.
 */
#include "frame/LoadingManager.h"

#include <utility>

#include "frame/Loading.h"
#include "frame/WLUtility.h"
#include "platform/device/NetworkProbe.h"
#include "platform/scene/GameObject.h"

namespace WenloSoft {

void LoadingManager::WenloAwake() {
  _overlay.Bind(*gameObject(), "loadingPopup", "_loadingPopupBG", "_loadingPopupIcon");
  loadingPopup = _overlay.overlay();
  _cgLoadingPopup = _overlay.group();
  _loadingPopupBG = _overlay.background();
  _loadingPopupIcon = _overlay.icon();
  if (loadingPopup) loadingPopup->SetActive(false);
}

void LoadingManager::ShowLoading(bool isActive, bool isActiveBG, bool isActiveIcon, bool isNetworkPopup,
                                 Callback callback) {
  if (isActive) return ActiveTrue(isActiveBG, isActiveIcon, isNetworkPopup, std::move(callback));
  ActiveFalse(std::move(callback));
}

void LoadingManager::ConnectCheck(bool isActive, bool isActiveIcon, Callback callback) {
  if (isActive) return ConnectCheck(false, false, isActiveIcon, std::move(callback));
  ActiveFalse(std::move(callback));
}

void LoadingManager::ConnectCheck(bool, bool isActiveBG, bool isActiveIcon, Callback callback) {
  // Parts are set before the overlay is shown, so it never appears with those of the previous
  // request.
  _overlay.SetParts(isActiveBG, isActiveIcon);
  _overlay.ShowNow();
  Engine::Ref<Engine::GameObject> self = gameObject();
  WLUtility::GetInternetState([self, callback = std::move(callback)](bool answer) {
    if (!self) return;  // the scene has gone: nobody is left to answer
    if (callback) callback(answer);
  });
}

void LoadingManager::ShowLoadingNoConnect(bool isActive, bool isActiveBG, bool isActiveIcon) {
  _overlay.SetParts(isActiveBG, isActiveIcon);
  if (isActive) return _overlay.ShowNow();
  _overlay.FadeOut();
}

void LoadingManager::ActiveTrue(bool isActiveBG, bool isActiveIcon, bool isNetworkPopup, Callback callback) {
  // With isNetworkPopup false and no network, this answers false before the overlay is touched.
  // With it true the probe runs even then, since its failure is what raises the popup.
  if (!isNetworkPopup && Engine::NetworkProbe::Reachability() == Engine::NetworkReachability::NotReachable) {
    if (callback) callback(false);
    return;
  }
  _overlay.SetParts(isActiveBG, isActiveIcon);
  _overlay.ShowNow();
  Engine::Ref<Engine::GameObject> self = gameObject();
  WLUtility::GetInternetState([this, self, isNetworkPopup, callback = std::move(callback)](bool answer) {
    // Must precede any use of _overlay: the handler captures a raw this, which is only valid while
    // the game object lives.
    if (!self) return;
    if (!answer) {
      // The overlay goes before the popup and the callback, so neither runs with it still covering
      // the screen.
      _overlay.HideNow();
      if (isNetworkPopup) Loading::ShowNoConnectionPopup();
    }
    if (callback) callback(answer);
  });
}

void LoadingManager::ActiveFalse(Callback callback) {
  _overlay.FadeOut();
  // Here false means only that no check was made. The callback runs as the fade starts, so
  // isShow() can still be true inside it.
  if (callback) callback(false);
}

}  // namespace WenloSoft
