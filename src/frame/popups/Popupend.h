// Popupend: the exit question of the back key (lobby, title's start screen). Yes quits the game
// (the application's quit listeners save the record); No hides the popup. Created for each
// show and destroyed when hidden. While it shows in the lobby, page dragging is off.
// Elements: "_buttonYes", "_buttonNo" (buttons), each with its localized label under its child
// "text_play" (strings 90001, 90002); the question "_textMessage" (string 90006).
#pragma once

#include <functional>

#include "frame/popups/AnimatorPopup.h"

namespace Engine {
class Button;
}  // namespace Engine

namespace WenloSoft {

class WLText;

class Popupend : public AnimatorPopup {
 public:
  Engine::Button* _buttonYes = nullptr;
  Engine::Button* _buttonNo = nullptr;
  WLText* _yesButtonText = nullptr;
  WLText* _noButtonText = nullptr;

  // The lobby's page-drag switch (GlobalManager.enableLobbyDrag); the lobby's manager installs
  // it. Not installed: nothing to switch.
  static inline std::function<void(bool enableLobbyDrag)> lobbyDragSwitch;

  void OnYes();
  void OnNo();

  void WenloAwake() override;
  void SetPopupShowType() override;
  void Show() override;
  void Hide() override;

 private:
  static void SetLobbyDrag(bool enable);
};

}  // namespace WenloSoft
