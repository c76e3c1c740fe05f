/*
 * Opens and closes the More frame: a sliding column of buttons and the menus behind them, paired
 * by slot number. Show brings in the column, and OnClickButton slides it out again and shows the
 * menu of that slot. OpenMenuDirectly shows a menu without the column, for the lobby's own
 * buttons. currentMenu records which menu was opened and is null while only the column is up,
 * which tells the back key what to close. The lobby reaches the frame through functions that
 * WenloAwake places in LobbyMenus.
 */
#include "menus/MoreUI.h"

#include <fmt/format.h>

#include "frame/GlobalManager.h"
#include "frame/LobbyMenus.h"
#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/popups/AbstractPopup.h"
#include "frame/popups/PopupSingleton.h"
#include "frame/sound/WLSound.h"
#include "frame/sound/WLSoundPlayerBase.h"
#include "platform/anim/Tween.h"
#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsManager.h"

namespace WenloSoft {

namespace {
Engine::Ref<MoreUI> g_instance;

void PlayEffect(const char* name) {
  WLSound::Instance()->effect().Play(name);
}

// HandleBackKey reads this flag and leaves the back key alone while it is true, so Show clears it
// and Hide sets it again.
void SetIsLobby(bool value) {
  if (GlobalManager* manager = GlobalManager::InstanceIfAny()) manager->isLobby = value;
}
}  // namespace

MoreUI* MoreUI::InstanceIfAny() {
  return g_instance.get();
}

void MoreUI::WenloAwake() {
  g_instance = this;
  Engine::GameObject& root = *gameObject();
  transButtons = FindElement(root, "Buttons");
  Engine::GameObject* menus = FindElement(root, "Menus");
  btns.assign(SLOT_COUNT, nullptr);
  moreMenus.assign(SLOT_COUNT, nullptr);
  // Button i opens menu i, so both lists are filled in one pass and keep a null where something is
  // missing. The menu lookup stays inside "Menus" and the button lookup inside "Buttons".
  for (int i = 0; i < SLOT_COUNT; ++i) {
    const auto slot = static_cast<size_t>(i);
    if (menus)
      if (Engine::GameObject* element = FindElement(*menus, kMenuNames[slot]))
        moreMenus[slot] = element->GetComponent<AbstractMoreMenu>();
    if (moreMenus[slot])
      moreMenus[slot]->gameObject()->SetActive(false);
    else
      WLDebug::LogWarning(fmt::format("MoreUI: slot {} has no menu {}", i, kMenuNames[slot]));
    if (transButtons) btns[slot] = FindComponent<Engine::Button>(*transButtons, kButtonNames[slot]);
    if (btns[slot])
      btns[slot]->onClick.AddListener([this, i] { OnClickButton(i); });
    else
      WLDebug::LogError(fmt::format("MoreUI: the column has no button {}", kButtonNames[slot]));
  }
  currentMenu = nullptr;
  btnClose = FindComponent<Engine::Button>(root, "btnClose");
  if (btnClose) {
    btnClose->onClick.AddListener([this] {
      PlayEffect("tf_menu_slide");
      Hide();
    });
    btnClose->gameObject()->SetActive(false);
  } else {
    WLDebug::LogError("MoreUI: the frame has no close button btnClose");
  }
  if (!transButtons) WLDebug::LogError("MoreUI: the frame has no column Buttons");
  // Duration 0 places the column at its hidden position at once, so it is not seen before the
  // first Show.
  SlideColumn(HIDE_X, 0);
  // The lobby's bottom bar opens the frame and its wallpaper and music menus through these.
  LobbyMenus& lobby = LobbyMenus::Instance();
  Engine::Ref<MoreUI> self = this;
  lobby.openMoreUI = [self] {
    if (self) self->Show();
  };
  lobby.openMenu = [self](E_LobbyMenu menu) {
    if (!self) return;
    // Wallpaper goes to slot 1 and every other value to slot 2, the music menu. A new E_LobbyMenu
    // value would therefore open music until it gets a case here.
    const size_t slot = menu == E_LobbyMenu::WALLPAPER ? 1 : 2;
    self->OpenMenuDirectly(self->moreMenus[slot]);
  };
}

void MoreUI::WenloOnDestroy() {
  // If another frame has registered itself since, the instance and the lobby functions belong to
  // that one and must stay.
  if (g_instance.get() != this) return;
  g_instance = {};
  LobbyMenus& lobby = LobbyMenus::Instance();
  lobby.openMoreUI = {};
  lobby.openMenu = {};
}

// Changes only x and keeps the column's height. A running slide is ended first, because two tweens
// on the same column would pull it to different places when Show and Hide follow each other
// quickly.
void MoreUI::SlideColumn(float x, double duration) {
  if (!transButtons) return;
  Engine::Tweens::Kill(transButtons);
  Engine::RectTransform& rect = transButtons->rectTransform();
  Engine::Vector2 position = rect.anchoredPosition();
  position.x = x;
  if (duration <= 0) {
    rect.SetAnchoredPosition(position);
    return;
  }
  Engine::Tweens::AnchorPos(*transButtons, position, duration);
}

void MoreUI::Show() {
  DisplayBehaviour::Show();
  Engine::GameObject& root = *gameObject();
  // MenuOpenPrepare switches "Buttons" off for a directly opened menu, so the column has to be
  // switched on again here.
  for (const char* name : {"Buttons", "Menus"})
    if (Engine::GameObject* child = root.FindChild(name)) child->SetActive(true);
  if (btnClose) btnClose->gameObject()->SetActive(true);
  // The jump to the hidden position gives the slide a fixed start, even when the column was still
  // on its way out.
  SlideColumn(HIDE_X, 0);
  SlideColumn(0, SHOW_TIME);
  PlayEffect("tf_menu_slide");
  SetIsLobby(false);
  currentMenu = nullptr;
  for (Engine::Button* button : btns)
    if (button)
      if (auto* label = FindComponent<Engine::Text>(*button->gameObject(), "Text"))
        label->fontSize = BUTTON_FONT_SIZE;
}

// Only the column and the close button go away. The frame's element is not switched off here,
// since OnClickButton calls this just before it shows a menu inside the same frame.
void MoreUI::Hide() {
  SetIsLobby(true);
  // The function is empty while nothing has registered a bottom bar, hence the test before the
  // call.
  if (const auto& showBar = LobbyMenus::Instance().showBottomBar) showBar(true);
  currentMenu = nullptr;
  if (btnClose) btnClose->gameObject()->SetActive(false);
  SlideColumn(HIDE_X, HIDE_TIME);
}

void MoreUI::OnClickButton(int index) {
  if (index < 0 || index >= SLOT_COUNT) return;
  const auto slot = static_cast<size_t>(index);
  PlayEffect("menu_select");
  Hide();
  // A null name marks a slot that sends no analytics event.
  if (const char* name = kAnalyticsNames[slot])
    AnalyticsManager::EventLog(AnalyticsEvents::MENU, AnalyticsEvents::PARAM_NAME, name);
  // Has to follow Hide, which resets currentMenu to null; set earlier, the back key would no
  // longer find the open menu.
  currentMenu = moreMenus[slot];
  if (!currentMenu) {
    WLDebug::LogError(fmt::format("MoreUI: the menu {} is not there", kMenuNames[slot]));
    return;
  }
  currentMenu->Show();
}

// Shows the frame for a single menu: "Menus" on, the button column and its close button off.
void MoreUI::MenuOpenPrepare() {
  DisplayBehaviour::Show();
  if (btnClose) btnClose->gameObject()->SetActive(false);
  if (Engine::GameObject* buttons = gameObject()->FindChild("Buttons")) buttons->SetActive(false);
  if (Engine::GameObject* menus = gameObject()->FindChild("Menus")) menus->SetActive(true);
}

// Returns false and leaves the frame untouched when the slot has no menu, so no empty frame
// appears.
bool MoreUI::OpenMenuDirectly(AbstractMoreMenu* menu) {
  if (!menu) {
    WLDebug::LogError("MoreUI: the menu to open is not there");
    return false;
  }
  MenuOpenPrepare();
  currentMenu = menu;
  menu->Show();
  return true;
}

void MoreUI::LateUpdate() {
  HandleBackKey();
}

// Acts only if nothing else has a claim on the key: no loading overlay, not in the lobby, the
// press not yet consumed and no popup showing.
void MoreUI::HandleBackKey() {
  if (!Engine::App().GetInput().backKeyDown()) return;
  if (GlobalManager* manager = GlobalManager::InstanceIfAny())
    if (manager->IsLoadingShown() || manager->isLobby) return;
  if (AbstractPopup::isBackButtonConsumed()) return;
  if (PopupSingleton* popups = PopupSingleton::InstanceIfAny(); popups && popups->IsCurrentPopupShowing())
    return;
  // Marks the press as used before closing anything, so other code that checks
  // isBackButtonConsumed does not react to the same press. One press closes one level: the open
  // menu if there is one, otherwise the column.
  AbstractPopup::ConsumeBackButton();
  if (currentMenu)
    currentMenu->Hide();
  else
    Hide();
}

}  // namespace WenloSoft
