/*
 * Gives the lobby's menu pages their shared behaviour: showing a page switches the lobby's two
 * input flags off, hiding it switches them on again. The back button goes through the virtual
 * Hide, so a page can step in before it closes.
 */
#include "menus/AbstractMoreMenu.h"

#include "frame/GlobalManager.h"
#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/sound/WLSound.h"
#include "frame/sound/WLSoundPlayerBase.h"
#include "menus/MoreUI.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

namespace WenloSoft {

namespace {
void SetLobbyFlags(bool inFront) {
  if (GlobalManager* manager = GlobalManager::InstanceIfAny()) {
    manager->enableLobbyDrag = inFront;
    manager->isLobby = inFront;
  }
}
}  // namespace

void AbstractMoreMenu::WenloAwake() {
  btnBack = FindComponent<Engine::Button>(*gameObject(), "btnBack");
  if (btnBack)
    btnBack->onClick.AddListener([this] { OnClickBack(); });
  else
    WLDebug::LogError("AbstractMoreMenu: the menu " + gameObject()->name() + " has no back button btnBack");
}

MoreUI* AbstractMoreMenu::moreUI() const {
  // Looked up on each call rather than kept. A menu without an element or outside a frame gives
  // null, which Hide tests for.
  Engine::GameObject* element = Element();
  return element ? element->GetComponentInParent<MoreUI>() : nullptr;
}

void AbstractMoreMenu::Show() {
  DisplayBehaviour::Show();
  SetLobbyFlags(false);
}

void AbstractMoreMenu::Hide() {
  DisplayBehaviour::Hide();
  SetLobbyFlags(true);
  if (MoreUI* frame = moreUI()) frame->currentMenu = nullptr;
}

void AbstractMoreMenu::OnClickBack() {
  WLSound::Instance()->effect().Play("menu_select");
  Hide();
}

}  // namespace WenloSoft
