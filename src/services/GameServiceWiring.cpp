/*
 * Joins the game-service code to the lobby through GlobalManager's hooks, so the lobby manager can
 * call it by way of function objects. Registration fills the hooks once, and the consent hook
 * makes sure the lobby's continuation runs whether the popup is hidden or cannot be shown.
 */
#include "services/GameServiceWiring.h"

#include "frame/GlobalManager.h"
#include "frame/WLDebug.h"
#include "frame/popups/PopupComponents.h"
#include "frame/popups/PopupSingleton.h"
#include "platform/scene/ComponentRegistry.h"
#include "services/PopupAchievements.h"
#include "services/PopupGDPR.h"
#include "services/WLGpgs.h"

namespace WenloSoft {

namespace {

void ShowConsentPopup(std::function<void()> onHidden) {
  // The copies of enterLobby share this one function. The exchange empties it before the call, so
  // the continuation runs at most once even if both the hide and the failure callback fire.
  auto once = std::make_shared<std::function<void()>>(std::move(onHidden));
  auto enterLobby = [once] {
    if (auto action = std::exchange(*once, {})) action();
  };
  PopupSingleton* stack = PopupSingleton::InstanceIfAny();
  if (!stack) {
    WLDebug::LogError("PopupGDPR: the lobby has no popup stack; the lobby opens without the consent popup");
    return enterLobby();
  }
  stack->Show<PopupGDPR>(
      {},
      [enterLobby](PopupGDPR* popup) {
        popup->Set(true);
        popup->delegateOnHideComplete = enterLobby;
      },
      false,
      [enterLobby] {
        // Without its screen the player would wait behind the touch block for good.
        WLDebug::LogError("PopupGDPR: the consent popup cannot be shown; the lobby opens without it");
        enterLobby();
      });
}

}  // namespace

void RegisterGameServiceComponents() {
  // The initialiser of a function-local static runs once, which makes repeated calls harmless.
  static const bool registered = [] {
    RegisterPopupComponents();
    auto& r = Engine::ComponentRegistry::Instance();
    r.Register<PopupGDPR>("PopupGDPR");
    r.Register<PopupAchievements>("PopupAchievements");
    GlobalManager::Hooks& hooks = GlobalManager::hooks();
    hooks.initializeGameService = [] {
      // The region is read before the service is initialised.
      PopupGDPR::ReadRegionSetting();
      WLGpgs::Instance()->initialize();
    };
    hooks.gpgsLogin = [] { WLGpgs::Instance()->GpgsLoginSilently(); };
    hooks.showConsentPopup = ShowConsentPopup;
    return true;
  }();
  (void)registered;
}

}  // namespace WenloSoft
