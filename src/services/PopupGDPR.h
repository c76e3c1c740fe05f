// PopupGDPR: the consent popup a player in the European Union accepts before first entering
// the lobby. The lobby's start button opens it (GlobalManager.CheckGDPR) when the game
// configuration marks the region (GameConfig.isEU) and "gdprAgree" is 0 or absent.
// - Set(true): the title-screen form: the popup hides everything behind it (FULL_HIDE),
//   "inTitleObj" shows, "btnClose" declines.
// - Accept ("btnAgree"): "menu_select", "gdprAgree" = 1 (committed), isAgree, hide. At the end
//   of the hide the popup finishes as every popup does and its hide action enters the lobby.
// - Decline ("btnClose"): "menu_select", "gdprAgree" = 0 (committed), hide. At the end of the
//   hide the player record is saved and the application quits; the next start asks again.
// - Learn more ("btnLearnMore"): "menu_select", the privacy policy page in the system browser
//   (Engine::Device::Browser()); its address is the setting "privacy_policy_url".
// The back key is refused while it shows: the player answers with one of the buttons.
// Texts: "text_title" string 90024, "text_sub_dec" string 90029 (the consent text; 90025 is
// the cloud-save question). Destroyed after use. Main thread only.
#pragma once

#include <string>

#include "frame/popups/AnimatorPopup.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace WenloSoft {

class WLText;

class PopupGDPR : public AnimatorPopup {
 public:
  static constexpr const char* KEY_GDPR_AGREE = "gdprAgree";
  // The build's marking of the consent region (int, 1 = in the region), read into
  // GameConfig.isEU when the lobby starts.
  static constexpr const char* KEY_IS_EU = "isEU";
  static constexpr const char* KEY_PRIVACY_POLICY_URL = "privacy_policy_url";
  static constexpr const char* DEFAULT_PRIVACY_POLICY_URL = "https://www.wenlosoft.com/privacy";

  WLText* text_title = nullptr;
  WLText* text_sub_dec = nullptr;
  Engine::Button* btnLearnMore = nullptr;
  Engine::GameObject* inTitleObj = nullptr;
  Engine::Button* btnAgree = nullptr;
  Engine::Button* btnClose = nullptr;
  bool isAgree = false;

  // GameConfig.isEU from the setting "isEU" when it is stored (else the configuration's value
  // stays).
  static void ReadRegionSetting();
  // The consent rule of the start button: true when the popup has to be asked.
  static bool IsConsentNeeded();
  static std::string PrivacyPolicyUrl();

  void Set(bool isMainTitle);
  void OnClickAgree();
  void OnClickDecline();
  void OnClickLearnMore();

  void WenloAwake() override;
  void SetPopupShowType() override;
  void OnHide() override;
};

}  // namespace WenloSoft
