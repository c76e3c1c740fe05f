// ILobbyMenus: what the lobby's manager (GlobalManager) asks of the lobby's More frame, which
// implements it (menus/MoreUI, nested under the element "LobbyUI"): whether the gallery's
// viewer is showing, and its previous and next picture for the background swipe.
#pragma once

namespace WenloSoft {

class ILobbyMenus {
 public:
  virtual ~ILobbyMenus() = default;
  virtual bool IsGalleryDetailShowing() const = 0;
  virtual void NextImage() = 0;
  virtual void PrevImage() = 0;
};

}  // namespace WenloSoft
