#include "data/WLStringIds.h"
#include "frame/GlobalManager.h"
#include "frame/Loading.h"
#include "frame/LoadingManager.h"
#include "frame/popups/PopupComponents.h"
#include "frame/popups/PopupSingleton.h"
#include "frame/popups/PopupTexts.h"
#include "frame/popups/Popupend.h"
#include "platform/scene/ComponentRegistry.h"

namespace WenloSoft {

namespace {
// The no-connection message (string 90007) in the scene's OK popup.
void ShowNoConnection() {
  PopupSingleton::Instance()->ShowOK(PopupTexts::LocalString(WLStringIds::NETWORK_ERROR), {});
}
}  // namespace

void RegisterSceneFlowComponents() {
  static const bool registered = [] {
    auto& r = Engine::ComponentRegistry::Instance();
    r.Register<GlobalManager>("GlobalManager");
    r.Register<LoadingManager>("LoadingManager");
    Loading::SetNoConnectionPopup(ShowNoConnection);
    // The exit question stops the lobby's page drag while it shows.
    Popupend::lobbyDragSwitch = [](bool enableLobbyDrag) {
      if (GlobalManager* manager = GlobalManager::InstanceIfAny()) manager->enableLobbyDrag = enableLobbyDrag;
    };
    RegisterPopupComponents();
    return true;
  }();
  (void)registered;
}

}  // namespace WenloSoft
