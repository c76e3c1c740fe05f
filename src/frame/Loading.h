// Loading: the scene-aware front of the loading overlay, the touch block and the connectivity
// check. In the title and stage scenes it forwards to the scene's LoadingManager (the overlay
// with its background and without its icon serves as the touch block); in the lobby scene to
// the lobby's manager (GlobalManager), which installs itself as the lobby front while it lives.
// Every screen uses this front, never the managers directly. Main thread only.
//
//   operation                        title / stage scene            lobby scene
//   isShow()                         the overlay is shown           the overlay or the touch block
//   ShowLoading(on, cb)              LoadingManager.ShowLoading     lobby (on, no BG, icon, popup)
//   ShowLoading(on, bg, icon, net)   LoadingManager.ShowLoading     lobby ShowLoading, same values
//   ConnectCheck(on, icon, cb)       LoadingManager.ConnectCheck    lobby ShowLoading(on, cb)
//   SetTouchBlock(on)                ShowLoadingNoConnect(on)       the lobby's touch block
//
// A scene without its manager logs the request and answers callback(false) at once.
// ShowNoConnectionPopup tells the player that the connectivity check failed (the OK popup with
// the no-connection text); the scene-flow module installs it (RegisterSceneFlowComponents).
#pragma once

#include <functional>

namespace WenloSoft {

class Loading {
 public:
  Loading() = delete;

  using Callback = std::function<void(bool)>;

  // What the lobby scene's manager offers the front.
  class LobbyFront {
   public:
    virtual ~LobbyFront() = default;
    virtual bool IsLoadingShown() const = 0;  // the overlay or the touch block is shown
    virtual void ShowLoading(bool isActive, bool isActiveBG, bool isActiveIcon, bool isNetworkPopup,
                             Callback callback) = 0;
    virtual void SetTouchBlock(bool isActive) = 0;
  };
  // The lobby's manager installs itself at creation and removes itself (nullptr) at its end.
  static void SetLobbyFront(LobbyFront* front);

  static bool isShow();
  static void ShowLoading(bool isActive, Callback callback);
  static void ShowLoading(bool isActive, bool isActiveBG, bool isActiveIcon, bool isNetworkPopup,
                          Callback callback);
  static void ConnectCheck(bool isActive, bool isActiveIcon, Callback callback);
  static void SetTouchBlock(bool isActive);

  // Installs how the no-connection popup is shown; answers the previous way (tests put it back).
  static std::function<void()> SetNoConnectionPopup(std::function<void()> show);
  static void ShowNoConnectionPopup();
};

}  // namespace WenloSoft
