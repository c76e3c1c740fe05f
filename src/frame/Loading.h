// Loading: the scene-aware front of the loading overlay and the touch block. In the title and
// stage scenes it forwards to the scene's LoadingManager (the overlay with its background and
// without its icon serves as the touch block); in the lobby scene to the lobby's own overlay,
// which the lobby's manager installs with SetLobbyFront. Every screen uses this front, never the
// managers directly. Main thread only.
// Not here yet: the overlay forms with a connectivity check (ShowLoading, ConnectCheck).
#pragma once

#include <functional>

namespace WenloSoft {

class Loading {
 public:
  Loading() = delete;

  // What the lobby scene's manager offers the front.
  struct LobbyFront {
    std::function<bool()> isShow;                 // its overlay or its touch block is shown
    std::function<void(bool isActive)> setTouchBlock;
  };
  static void SetLobbyFront(LobbyFront front);

  // The overlay (or, in the lobby, the overlay or the touch block) is shown.
  static bool isShow();
  static void SetTouchBlock(bool isActive);
};

}  // namespace WenloSoft
