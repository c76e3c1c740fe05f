/*
 * Connects the lobby screen to its scene elements and passes requests on to the episode row. Bind
 * does the lookup and wiring once; Awake, SetActive, Initilize and PlayInitAni each call it first,
 * so they work in whichever order they arrive. Other menus reach back through two hooks in the
 * LobbyMenus singleton, installed by Bind and emptied by OnDestroy. A recorded clear travels from
 * SetActive through the main-thread queue to MoveOnAfterClear, and from there to the row.
 */
#include "lobby/LobbyUI.h"

#include <memory>

#include "frame/GlobalManager.h"
#include "frame/MainThreadQueue.h"
#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/popups/PopupDone.h"
#include "frame/popups/PopupSingleton.h"
#include "frame/popups/PopupTexts.h"
#include "frame/ui/ImageTextManager.h"
#include "lobby/EpisodeLevelInfo.h"
#include "lobby/EpisodeLevelNumber.h"
#include "lobby/LobbyEpisodeScroll.h"
#include "lobby/LobbyEpisodeScrollItem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/LocalizationProperties.h"
#include "player/MyInfo.h"

namespace WenloSoft {

void LobbyUI::Awake() {
  Bind();
}

void LobbyUI::Bind() {
  // A second pass would add a second listener to each button, and one press would then run its
  // handler twice.
  if (_bound) return;
  _bound = true;
  Engine::GameObject& root = *gameObject();
  _btnSetting = FindComponent<Engine::Button>(root, "_btnSetting");
  _btnWallpaper = FindComponent<Engine::Button>(root, "_btnWallpaper");
  _btnMusic = FindComponent<Engine::Button>(root, "_btnMusic");
  _goBottomBar = FindElement(root, "_goBottomBar");
  _imgTitleDesc = FindComponent<Engine::Image>(root, "_imgTitleDesc");
  _imgTitleDescLarge = FindComponent<Engine::Image>(root, "_imgTitleDescLarge");
  _episodeScroll = root.GetComponentInChildren<LobbyEpisodeScroll>(true);
  // A missing row is only logged here. Each later use of _episodeScroll tests it for null, so the
  // rest of the screen keeps working without it.
  if (!_episodeScroll) WLDebug::LogError("LobbyUI: the lobby has no episode row (LobbyEpisodeScroll)");

  // Creating the lobby: the buttons, the bottom bar, the title description.
  if (_btnSetting) _btnSetting->onClick.AddListener([this] { OnClickSetting(); });
  if (_btnWallpaper) _btnWallpaper->onClick.AddListener([this] { OnClickMenu(E_LobbyMenu::WALLPAPER); });
  if (_btnMusic) _btnMusic->onClick.AddListener([this] { OnClickMenu(E_LobbyMenu::MUSIC); });
  ShowBottomBar(true);
  RefreshTitleDesc();

  LobbyMenus& menus = LobbyMenus::Instance();
  // The singleton holds these hooks, not this component, so they capture a Ref and test it before
  // each call, where the button listeners capture plain this.
  Engine::Ref<LobbyUI> self = this;
  menus.showBottomBar = [self](bool show) {
    if (self) self->ShowBottomBar(show);
  };
  menus.refreshLanguage = [self] {
    if (self) self->RefreshLanguage();
  };
}

void LobbyUI::OnDestroy() {
  LobbyMenus& menus = LobbyMenus::Instance();
  menus.showBottomBar = {};
  menus.refreshLanguage = {};
}

void LobbyUI::RefreshTitleDesc() {
  ImageTextManager* pictures = ImageTextManager::Instance();
  // Without a picture manager, or without a picture, the frames keep the sprite they have. The
  // choice between the two frames below is still made.
  auto desc = pictures ? pictures->GetTitleDesc() : nullptr;
  const bool large = LocalizationProperties::UsesLargeTitleFrame(LocalizationProperties::currentLanguage());
  // Both frames get the picture and exactly one is activated: with large true, _imgTitleDesc goes
  // off and _imgTitleDescLarge comes on.
  for (Engine::Image* frame : {_imgTitleDesc, _imgTitleDescLarge})
    if (frame && desc) frame->SetSprite(desc);
  if (_imgTitleDesc) _imgTitleDesc->gameObject()->SetActive(!large);
  if (_imgTitleDescLarge) _imgTitleDescLarge->gameObject()->SetActive(large);
}

void LobbyUI::ShowBottomBar(bool show) {
  if (_goBottomBar) _goBottomBar->SetActive(show);
}

// ---------------------------------------------------------------- bottom bar

void LobbyUI::OnClickSetting() {
  PopupTexts::PlayEffect("menu_select");
  const auto& open = LobbyMenus::Instance().openMoreUI;
  // Returning here, before ShowBottomBar(false), keeps the bar on screen when no menu opens.
  // Otherwise the player would be left without its buttons.
  if (!open) {
    WLDebug::LogWarning("LobbyUI: the More menu is not available");
    return;
  }
  open();
  ShowBottomBar(false);
}

void LobbyUI::OnClickMenu(E_LobbyMenu menu) {
  PopupTexts::PlayEffect("menu_select");
  const auto& open = LobbyMenus::Instance().openMenu;
  if (!open) {
    // Any value other than WALLPAPER is logged as the music menu, so a further E_LobbyMenu value
    // needs its own text here.
    WLDebug::LogWarning(menu == E_LobbyMenu::WALLPAPER ? "LobbyUI: the wallpaper menu is not available"
                                                       : "LobbyUI: the music menu is not available");
    return;
  }
  open(menu);
}

// ---------------------------------------------------------------- what the manager asks

void LobbyUI::SetActive(bool b) {
  // The manager can call this before Awake has run, so the elements are bound here if they are not
  // yet.
  Bind();
  gameObject()->SetActive(b);
  if (GlobalManager* manager = GlobalManager::InstanceIfAny()) manager->enableLobbyDrag = b;
  AccountProperties& record = MyInfo::Instance().account();
  if (!record.isClearedNewLevel) return;
  // Cleared before the move is queued: another SetActive call before the queue runs finds the flag
  // false, so one clear gives one move.
  record.isClearedNewLevel = false;
  Engine::Ref<LobbyUI> self = this;
  // The move runs later from the queue, when this screen may already be gone, hence the Ref test
  // inside.
  MainThreadQueue::Instance()->AddThread([self] {
    if (self) self->MoveOnAfterClear();
  });
}

void LobbyUI::MoveOnAfterClear() {
  const AccountProperties& record = MyInfo::Instance().account();
  // With selectEpisode 3 and highestEpisode() 3 the row moves at once. With 3 and 4 the clear
  // opened a new episode, and the popup comes first.
  if (record.selectEpisode == record.highestEpisode()) {
    // The clear stayed inside the episode.
    MoveNextLevel();
    return;
  }
  // The clear finished the episode: the episode-complete popup first.
  Engine::Ref<LobbyUI> self = this;
  // The action sits behind a shared pointer because the lambda below is copied to two places.
  // Taking it out with exchange empties it for both copies, so whichever runs first moves the row
  // and the other does nothing.
  auto moveOn = std::make_shared<std::function<void()>>([self] {
    if (self) self->MoveNextLevel();
  });
  auto once = [moveOn] {
    if (auto action = std::exchange(*moveOn, {})) action();
  };
  PopupSingleton* popups = PopupSingleton::Instance();
  popups->Show<PopupDone>(
      {}, [once](PopupDone* popup) { popup->delegateOnHideComplete = once; }, false, once);
}

void LobbyUI::Initilize() {
  Bind();
  if (_episodeScroll) _episodeScroll->Initialize();
}

void LobbyUI::MoveNextLevel() {
  if (_episodeScroll) _episodeScroll->MoveNextLevel();
}

void LobbyUI::RefreshLanguage() {
  RefreshTitleDesc();
  if (_episodeScroll) _episodeScroll->RefreshLanguage();
  // An empty std::function throws when called, so the hook is tested before the call, as in
  // RefreshBGM.
  if (const auto& marks = LobbyMenus::Instance().refreshLanguageMarks) marks();
}

void LobbyUI::RefreshBGM() {
  if (const auto& marks = LobbyMenus::Instance().refreshBGMMarks) marks();
}

void LobbyUI::Close() {
  if (_episodeScroll) _episodeScroll->Close();
}

void LobbyUI::PlayInitAni() {
  Bind();
  // The start control is looked up on each call and not kept, and a scene without it is accepted.
  if (Engine::GameObject* start = FindElement(*gameObject(), "StartBtn")) start->SetActive(false);
  if (_episodeScroll) _episodeScroll->PlayInitAni();
}

void LobbyUI::ResetData() {
  if (_episodeScroll) _episodeScroll->ResetData();
}

void LobbyUI::OnDragLobbyScroll(bool isNext) {
  if (_episodeScroll) _episodeScroll->OnDragLobbyScroll(isNext);
}

void RegisterLobbyComponents() {
  // The static is initialised on the first call only, so calling this again does not register the
  // classes twice.
  static const bool registered = [] {
    auto& registry = Engine::ComponentRegistry::Instance();
    registry.Register<LobbyUI>("LobbyUI");
    registry.Register<LobbyEpisodeScroll>("LobbyEpisodeScroll");
    registry.Register<LobbyEpisodeScrollItem>("LobbyEpisodeScrollItem");
    registry.Register<EpisodeLevelInfo>("EpisodeLevelInfo");
    registry.Register<EpisodeLevelNumber>("EpisodeLevelNumber");
    return true;
  }();
  (void)registered;
}

}  // namespace WenloSoft
