// ILobbyScreen: what the lobby's manager (GlobalManager) asks of the lobby screen and its
// episode scroll, implemented by the lobby screen's component on the element "LobbyUI": show it
// (it then moves on after a new clear) and initialise it when the scene is made, close it when a
// stage is entered, play the episode scroll's opening animation, reset the scroll for the touch
// screen, and turn the episode page on a background drag. The gallery's detail view, while it
// shows, takes the drag instead.
#pragma once

namespace WenloSoft {

class ILobbyScreen {
 public:
  virtual ~ILobbyScreen() = default;
  virtual void SetActive(bool b) { (void)b; }
  virtual void Initilize() = 0;
  virtual void Close() = 0;
  virtual void PlayInitAni() = 0;
  virtual void ResetData() = 0;
  virtual void OnDragLobbyScroll(bool isNext) = 0;
  virtual bool IsGalleryDetailShowing() const { return false; }
  virtual void NextImage() {}
  virtual void PrevImage() {}
};

}  // namespace WenloSoft
