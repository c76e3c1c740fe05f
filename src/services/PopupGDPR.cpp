/*
 * Asks the player for consent and keeps the answer in the settings store. ReadRegionSetting copies
 * the stored region mark into GameConfig, where IsConsentNeeded reads it, so it has to run first.
 * WenloAwake finds the elements and wires two of the buttons; Set(true) wires the decline button
 * and so has to follow it. Both answers store their value, set isAgree and hide; OnHide then reads
 * isAgree to choose between finishing normally and ending the game.
 */
#include "services/PopupGDPR.h"

#include <fmt/format.h>

#include "data/GameConfig.h"
#include "data/WLStringIds.h"
#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/popups/PopupTexts.h"
#include "frame/ui/WLText.h"
#include "platform/core/Application.h"
#include "platform/device/WebBrowser.h"
#include "platform/scene/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "player/MyInfo.h"

namespace WenloSoft {

namespace {
// Commits at once, so the answer is handed to the store before the hide begins; after a decline
// that hide ends in Quit.
void StoreAgree(int value) {
  Engine::SettingsStore& settings = Engine::Settings();
  settings.SetInt(PopupGDPR::KEY_GDPR_AGREE, value);
  settings.Commit();
}
}  // namespace

void PopupGDPR::ReadRegionSetting() {
  Engine::SettingsStore& settings = Engine::Settings();
  if (!settings.HasKey(KEY_IS_EU)) return;
  GameConfig::Instance().isEU = settings.GetInt(KEY_IS_EU, 0) != 0;
}

bool PopupGDPR::IsConsentNeeded() {
  // An absent key reads as 0, the same value a decline stores, so a player who declined is asked
  // again just like one who never answered.
  return GameConfig::Instance().isEU && Engine::Settings().GetInt(KEY_GDPR_AGREE, 0) == 0;
}

std::string PopupGDPR::PrivacyPolicyUrl() {
  return Engine::Settings().GetString(KEY_PRIVACY_POLICY_URL, DEFAULT_PRIVACY_POLICY_URL);
}

void PopupGDPR::WenloAwake() {
  AnimatorPopup::WenloAwake();
  // A hide by the back key would reach OnHide with isAgree still false and quit the game.
  _bApplyAndroidBackButton = false;
  Engine::GameObject& root = *gameObject();
  text_title = FindComponent<WLText>(root, "text_title");
  text_sub_dec = FindComponent<WLText>(root, "text_sub_dec");
  btnLearnMore = FindComponent<Engine::Button>(root, "btnLearnMore");
  inTitleObj = FindElement(root, "inTitleObj");
  btnAgree = FindComponent<Engine::Button>(root, "btnAgree");
  btnClose = FindComponent<Engine::Button>(root, "btnClose");
  // The labels follow the language from their ids (they are shown after this).
  if (text_title) text_title->stringTableId = WLStringIds::CONSENT_TITLE;
  if (text_sub_dec) text_sub_dec->stringTableId = WLStringIds::CONSENT_TEXT;
  if (btnAgree) btnAgree->onClick.AddListener([this] { OnClickAgree(); });
  if (btnLearnMore) btnLearnMore->onClick.AddListener([this] { OnClickLearnMore(); });
  // Reports missing elements by name; the null checks above let the popup go on without them. An
  // element that exists but lacks its component is not reported here.
  for (const char* name :
       {"text_title", "text_sub_dec", "btnLearnMore", "inTitleObj", "btnAgree", "btnClose"})
    if (!FindElement(root, name))
      WLDebug::LogError(fmt::format("PopupGDPR: the popup has no element {}", name));
}

void PopupGDPR::SetPopupShowType() {
  _ePopupShowType = E_PopupShowType::FULL_HIDE;
}

void PopupGDPR::Set(bool isMainTitle) {
  // The screen has the title-screen form only; the other uses have none to hide.
  if (!isMainTitle) return;
  _ePopupShowType = E_PopupShowType::FULL_HIDE;
  if (inTitleObj) inTitleObj->SetActive(true);
  if (btnClose) {
    // Clearing first keeps a repeated Set(true) from stacking listeners, which would run the
    // decline twice on one click.
    btnClose->onClick.RemoveAllListeners();
    btnClose->onClick.AddListener([this] { OnClickDecline(); });
  }
}

void PopupGDPR::OnClickAgree() {
  PopupTexts::PlayEffect("menu_select");
  StoreAgree(1);
  isAgree = true;
  Hide();
}

void PopupGDPR::OnClickDecline() {
  PopupTexts::PlayEffect("menu_select");
  StoreAgree(0);
  isAgree = false;
  Hide();
}

void PopupGDPR::OnClickLearnMore() {
  PopupTexts::PlayEffect("menu_select");
  Engine::Device::Browser().Open(PrivacyPolicyUrl(), [](bool opened) {
    if (!opened) WLDebug::LogWarning("PopupGDPR: the privacy policy page could not be opened");
  });
}

void PopupGDPR::OnHide() {
  // isAgree starts false, so a hide that did not come from OnClickAgree counts as a decline. That
  // path skips the base OnHide, so the popup's normal completion does not run.
  if (isAgree) {
    AnimatorPopup::OnHide();
    return;
  }
  // Declined: the game does not go on. What the player has is saved before it ends.
  WLDebug::Log("PopupGDPR: consent declined; the game closes");
  MyInfo::Instance().account().SaveData();
  Engine::App().Quit();
}

}  // namespace WenloSoft
