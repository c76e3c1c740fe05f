/*
 * Asks whether to leave the game: WenloAwake finds the two buttons by name and ties them to OnYes
 * and OnNo, while Show and Hide add the lobby's drag switch to the base popup's work. No leaves
 * through Hide, so answering it also turns dragging back on.
 */
#include "frame/popups/Popupend.h"

#include "frame/SceneChangeManager.h"
#include "frame/SceneElements.h"
#include "frame/popups/PopupTexts.h"
#include "frame/ui/WLText.h"
#include "platform/core/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

namespace WenloSoft {

void Popupend::WenloAwake() {
  AnimatorPopup::WenloAwake();
  _buttonYes = FindComponent<Engine::Button>(*gameObject(), "_buttonYes");
  _buttonNo = FindComponent<Engine::Button>(*gameObject(), "_buttonNo");
  // The label is searched under its own button because both labels are named "text_play".
  if (_buttonYes) {
    _yesButtonText = FindComponent<WLText>(*_buttonYes->gameObject(), "text_play");
    _buttonYes->onClick.AddListener([this] { OnYes(); });
  }
  if (_buttonNo) {
    _noButtonText = FindComponent<WLText>(*_buttonNo->gameObject(), "text_play");
    _buttonNo->onClick.AddListener([this] { OnNo(); });
  }
}

void Popupend::SetPopupShowType() {
  _ePopupShowType = E_PopupShowType::NONE_HIDE;
}

void Popupend::Show() {
  AnimatorPopup::Show();
  SetLobbyDrag(false);
}

void Popupend::Hide() {
  AnimatorPopup::Hide();
  SetLobbyDrag(true);
}

void Popupend::OnYes() {
  PopupTexts::PlayEffect("menu_select");
  Engine::App().Quit();
}

void Popupend::OnNo() {
  PopupTexts::PlayEffect("menu_select");
  Hide();
}

void Popupend::SetLobbyDrag(bool enable) {
  // The scene is read at each call; elsewhere, or with no switch installed, this does nothing.
  if (SceneChangeManager::currentScene() == E_Scene::Lobby && lobbyDragSwitch) lobbyDragSwitch(enable);
}

}  // namespace WenloSoft
