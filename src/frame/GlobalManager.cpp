/*
 * Runs the lobby scene: it wires the elements, starts the services and handles the loading
 * overlay, the touch block, the back key, background swipes and saving on pause or quit.
 * WenloAwake raises the overlay before the lobby is built, Start fades it out, and Term removes
 * the listeners that WenloAwake registered. The start button leads through the consent check to
 * GoLobbyUI, and LoadScene leads on to the stage. The overlay and the touch block are shared
 * state: while either shows, the back key does nothing. Game service and consent popup are reached
 * through hooks that may be empty, so each is tested before its call.
 */
#include "frame/GlobalManager.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "data/GameConfig.h"
#include "data/WLDataManager.h"
#include "data/WLStringIds.h"
#include "frame/ILobbyMenus.h"
#include "frame/ILobbyScreen.h"
#include "frame/SceneChangeManager.h"
#include "frame/WLDebug.h"
#include "frame/SceneElements.h"
#include "frame/WLUtility.h"
#include "frame/popups/PopupSingleton.h"
#include "frame/popups/Popupend.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/device/LocalTime.h"
#include "platform/device/NativeDialog.h"
#include "platform/device/NetworkProbe.h"
#include "platform/device/ScreenSleep.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventInterfaces.h"
#include "player/FontManager.h"
#include "player/MyInfo.h"
#include "player/WLDate.h"
#include "services/AnalyticsManager.h"

namespace WenloSoft {

namespace {

// Names of stored settings. A renamed key reads as 0 again, so a new name for newTitle, for
// example, would count each existing player as new once more.
constexpr const char* kNewTitleKey = "newTitle";
constexpr const char* kGpgsLoginKey = "gpgsLogin";
constexpr const char* kGdprAgreeKey = "gdprAgree";
constexpr const char* kTouchState = "Touch";

// Hands the background's press and release to the lobby's manager. Added to the touch area by
// the manager when it wakes.
class BackgroundTouchArea final : public Engine::Component,
                                  public Engine::IPointerDownHandler,
                                  public Engine::IPointerUpHandler {
 public:
  // The manager is looked up at each event instead of being held, so a press or release that comes
  // when there is none is dropped.
  void OnPointerDown(Engine::PointerEventData& event) override {
    if (GlobalManager* manager = GlobalManager::InstanceIfAny()) manager->OnBackgroundDown(event.position);
  }
  void OnPointerUp(Engine::PointerEventData& event) override {
    if (GlobalManager* manager = GlobalManager::InstanceIfAny()) manager->OnBackgroundUp(event.position);
  }
};

void SaveRecord(const char* why) {
  WLDebug::Log(fmt::format("GlobalManager: the record is saved ({})", why));
  MyInfo::Instance().account().SaveData();
}

// An id without a row gives an empty string, so callers need no null test.
std::string LocalString(int32_t id) {
  const WLData_stringtableRow* row = WLDataManager::Instance().GetstringtableRow(id);
  return row ? row->GetLocalString() : std::string{};
}

}  // namespace

GlobalManager::Hooks& GlobalManager::hooks() {
  // One set of hooks serves the whole program and outlives any single lobby scene.
  static Hooks hooks;
  return hooks;
}

// ---------------------------------------------------------------- creation

void GlobalManager::WenloAwake() {
  Engine::GameObject& root = *gameObject();
  templateEpisodeLevelNumber = FindElement(root, "templateEpisodeLevelNumber");
  LobbyUI = FindElement(root, "LobbyUI");
  PieceItem = FindElement(root, "PieceItem");
  Check_ox = FindElement(root, "Check_ox");
  checkObjectPool = FindElement(root, "checkObjectPool");
  _overlay.Bind(root, "LoadingPopup", "LoadingPopupBG", "LoadingPopupIcon");
  LoadingPopup = _overlay.overlay();
  LoadingPopupBG = _overlay.background();
  LoadingPopupIcon = _overlay.icon();
  cgLoadingPopup = _overlay.group();
  TouchBlockPopup = FindElement(root, "TouchBlockPopup");
  _rectTrans = &rectTransform();
  _touchArea = FindElement(root, "_touchArea");
  // The balloon is optional: it is not among the elements reported as missing below, and the
  // balloon methods do nothing without its animator.
  if (Engine::GameObject* balloon = FindElement(root, "aniTouchBalloon"))
    aniTouchBalloon = balloon->GetComponent<Engine::Animator>();
  // A missing element is only reported. Waking goes on, so later code has to test these pointers
  // before using them.
  for (const char* name : {"LobbyUI", "LoadingPopup", "TouchBlockPopup", "_touchArea"})
    if (!FindElement(root, name))
      WLDebug::LogError(fmt::format("GlobalManager: the lobby has no element {}", name));
  // Added only when absent, since a second handler would pass every press and release on twice.
  if (_touchArea && !_touchArea->GetComponent<BackgroundTouchArea>())
    _touchArea->AddComponent<BackgroundTouchArea>();
  if (Engine::GameObject* start = FindElement(root, "StartBtn"))
    if (auto* button = start->GetComponent<Engine::Button>())
      button->onClick.AddListener([this] { OnClickStartBtn(); });
  // Term sets this back to null, so that Loading does not keep a pointer to a manager that has
  // gone.
  Loading::SetLobbyFront(this);

  // 1. The overlay hides the lobby while it is built.
  ShowLoadingNoConnect(true, true, false);
  // 2. The application's pace; the screen stays on while the game runs.
  Engine::Time& time = Engine::App().GetTime();
  time.SetTargetFrameRate(TARGET_FRAME_RATE);
  Engine::Device::SetScreenNeverSleeps(true);
  time.SetFixedDeltaTime(GameConfig::FixedStepSeconds());
  // 3. The game clock from the device's time.
  WLDate::Instance()->SetCurrentTime(Engine::LocalTime::Now());
  // 4. Services and first-day detection.
  InitAPI();
  // 5. The lobby screen.
  if (LobbyUI) LobbyUI->SetActive(true);
  if (ILobbyScreen* lobby = lobbyScreen()) lobby->SetActive(true);
  StartLoadingLobbyResource();
  // 6. The background takes touches over the whole manager.
  if (_touchArea) _touchArea->rectTransform().SetSize(_rectTrans->size());

  // Pause and focus reduce to one focus value; quitting saves.
  Engine::Application& app = Engine::App();
  // The callbacks capture this, so their ids are kept for Term to remove. Pause is passed on
  // inverted, as "has no focus".
  _focusListener = app.AddFocusListener([this](bool hasFocus) { OnFocusEvent(hasFocus); });
  _pauseListener = app.AddPauseListener([this](bool paused) { OnFocusEvent(!paused); });
  _quitListener = app.AddQuitListener([this](bool) { OnApplication(E_Application::QUIT); });
}

void GlobalManager::InitAPI() {
  // A missing hook is only logged; the lobby still comes up without the service.
  if (hooks().initializeGameService)
    hooks().initializeGameService();
  else
    WLDebug::LogWarning("GlobalManager: there is no game service to start");

  Engine::SettingsStore& settings = Engine::Settings();
  // An absent key reads as 0, so the first run sets the mark and commits it at once. The flag
  // follows the mark and not the calendar: a second lobby on the same day already finds 1 and gets
  // false.
  if (settings.GetInt(kNewTitleKey, 0) == 0) {
    settings.SetInt(kNewTitleKey, 1);
    settings.Commit();
    isFirstDay = true;
  } else {
    isFirstDay = false;
  }

  // The completion may come after this scene has gone: it reads the first-day value it was given.
  const bool firstDay = isFirstDay;
  AnalyticsManager::Init([firstDay] {
    if (!firstDay) return;
    AnalyticsManager::EventLog(AnalyticsEvents::NEW_USER, AnalyticsEvents::PARAM_NAME,
                               AnalyticsEvents::NEW_USER_CI);
    AnalyticsManager::EventLog(AnalyticsEvents::NEW_USER, AnalyticsEvents::PARAM_NAME,
                               AnalyticsEvents::NEW_USER_TITLE);
  });

  // Sign-in at startup happens only when the stored value is 1; an absent key reads as 0 and skips
  // it. It comes after the service has been initialized above.
  if (settings.GetInt(kGpgsLoginKey, 0) == 1) {
    if (hooks().gpgsLogin)
      hooks().gpgsLogin();
    else
      WLDebug::LogWarning("GlobalManager: there is no game service to sign in to");
  }
}

void GlobalManager::Start() {
  // The lobby is built: its overlay fades out.
  Loading::ShowLoading(false, {});
}

void GlobalManager::Term() {
  // Loops over the members' addresses so that each id is reset to 0, the value for "not
  // registered"; a second Term then removes no listener.
  for (int* listener : {&_focusListener, &_pauseListener, &_quitListener}) {
    if (*listener) Engine::App().RemoveStateListener(*listener);
    *listener = 0;
  }
  Loading::SetLobbyFront(nullptr);
}

// Searched for on each call and not cached. The result is null when LobbyUI is missing or holds no
// such component, so callers must test it.
ILobbyScreen* GlobalManager::lobbyScreen() const {
  return LobbyUI ? LobbyUI->GetComponentInChildren<ILobbyScreen>(true) : nullptr;
}

// ---------------------------------------------------------------- overlay and touch block

void GlobalManager::ShowLoading(bool isActive, bool isActiveBG, bool isActiveIcon, bool isNetworkPopup,
                                Loading::Callback callback) {
  // Hiding needs no network check, so the callback gets false at once, before the fade has to be
  // over.
  if (!isActive) {
    _overlay.FadeOut();
    if (callback) callback(false);
    return;
  }
  _overlay.SetParts(isActiveBG, isActiveIcon);
  // With no network the answer is false at once and this call does not raise the overlay. When
  // isNetworkPopup is set the check runs all the same, because its failure is what brings up the
  // no-connection popup.
  if (!isNetworkPopup && Engine::NetworkProbe::Reachability() == Engine::NetworkReachability::NotReachable) {
    if (callback) callback(false);
    return;
  }
  _overlay.ShowNow();
  // The check belongs to no scene: its answer reaches the caller even after the lobby has gone
  // (the overlay, held by reference, is then left alone).
  LoadingOverlay overlay = _overlay;
  // After a true answer the overlay stays up, and the caller has to hide it when its work is done.
  // After a false one it is hidden here, before the callback runs.
  WLUtility::GetInternetState([overlay, isNetworkPopup, callback = std::move(callback)](bool answer) mutable {
    if (!answer) {
      overlay.HideNow();
      if (isNetworkPopup) Loading::ShowNoConnectionPopup();
    }
    if (callback) callback(answer);
  });
}

// Drives the same overlay without a network check or callback, for local waits such as building
// the lobby or changing the scene.
void GlobalManager::ShowLoadingNoConnect(bool isActive, bool isActiveBG, bool isActiveIcon) {
  _overlay.SetParts(isActiveBG, isActiveIcon);
  if (isActive) return _overlay.ShowNow();
  _overlay.FadeOut();
}

// The touch block counts as loading too, even with no overlay visible; HandleBackKey applies the
// same test.
bool GlobalManager::IsLoadingShown() const {
  return _overlay.isShow() || (TouchBlockPopup && TouchBlockPopup->activeInHierarchy());
}

void GlobalManager::SetTouchBlock(bool isActive) {
  if (TouchBlockPopup) TouchBlockPopup->SetActive(isActive);
}

// ---------------------------------------------------------------- start, consent, lobby, stage

void GlobalManager::OnClickStartBtn() {
  // The block stays until GoLobbyUI lifts it, so a new path through CheckGDPR must end there or
  // the lobby remains untouchable.
  SetTouchBlock(true);
  if (isFirstDay)
    AnalyticsManager::EventLog(AnalyticsEvents::NEW_USER, AnalyticsEvents::PARAM_NAME,
                               AnalyticsEvents::NEW_USER_LOBBY);
  CheckGDPR();
}

void GlobalManager::CheckGDPR() {
  // Consent is asked for only when isEU is set and the stored value is 0, which is also what an
  // absent key gives. Any other value opens the lobby directly.
  if (!GameConfig::Instance().isEU || Engine::Settings().GetInt(kGdprAgreeKey, 0) != 0) return GoLobbyUI();
  if (!hooks().showConsentPopup) {
    // Without the consent popup the player would stay behind the touch block for good.
    WLDebug::LogError("GlobalManager: the consent popup is not available; the lobby opens without it");
    return GoLobbyUI();
  }
  // The popup may answer after this lobby has gone. The reference is tested for that and the
  // manager is looked up again, so the callback needs no captured this.
  Engine::Ref<Engine::GameObject> self = gameObject();
  hooks().showConsentPopup([self] {
    if (!self) return;
    if (GlobalManager* manager = GlobalManager::InstanceIfAny()) manager->GoLobbyUI();
  });
}

void GlobalManager::GoLobbyUI() {
  if (LobbyUI) LobbyUI->SetActive(true);
  if (ILobbyScreen* lobby = lobbyScreen()) lobby->PlayInitAni();
  SetTouchBlock(false);
}

void GlobalManager::LoadScene(E_Scene scene) {
  SetTouchBlock(true);
  ShowLoadingNoConnect(true, true, false);
  // For the stage, the overlay and the touch block both stay up while the scene change is under
  // way.
  if (scene == E_Scene::InGame) {
    isChangeScene = true;
    if (ILobbyScreen* lobby = lobbyScreen()) lobby->Close();
    if (checkObjectPool) checkObjectPool->SetActive(true);
    // A task that already exists is kept, so a repeated request does not start a second scene
    // change.
    if (!_sceneChangeTask) _sceneChangeTask = SceneChangeManager::ChangeScene(E_Scene::InGame);
    return;
  }
  // Every other value, Title included, only shows the lobby again and fades the overlay; no scene
  // change is started.
  if (checkObjectPool) checkObjectPool->SetActive(false);
  if (LobbyUI) LobbyUI->SetActive(true);
  ShowLoadingNoConnect(false, true, false);
}

void GlobalManager::ShowTouchScreen() {
  if (ILobbyScreen* lobby = lobbyScreen()) lobby->ResetData();
}

void GlobalManager::StartLoadingLobbyResource() {
  if (ILobbyScreen* lobby = lobbyScreen()) lobby->Initilize();
}

// ---------------------------------------------------------------- dialog, fonts

void GlobalManager::ShowOneButton(const std::string& strMessage, std::function<void()> del,
                                  const std::string& strButton) {
  // An empty strButton selects the string table's CONFIRM text as the label.
  std::string label = strButton.empty() ? LocalString(WLStringIds::CONFIRM) : strButton;
  // An empty del is allowed; pressing the button is then only logged.
  Engine::Device::Dialog().Show("Tuffle", strMessage, label, [del = std::move(del)] {
    WLDebug::Log("OK");
    if (del) del();
  });
}

const std::string& GlobalManager::defaultFont() const {
  return FontManager::Instance().defaultFont;
}
const std::string& GlobalManager::japanFont() const {
  return FontManager::Instance().japanFont;
}
const std::string& GlobalManager::chinaFont() const {
  return FontManager::Instance().chinaFont;
}

// ---------------------------------------------------------------- back key

void GlobalManager::Update() {
  HandleBackKey(Engine::App().GetInput());
}

void GlobalManager::HandleBackKey(Engine::Input& input) {
  // The tests run from the outermost layer inwards: a key already consumed, the covers, the popup
  // stack and last the lobby. Each one that applies ends the method, so one press has one effect.
  if (!input.backKeyDown() || AbstractPopup::isBackButtonConsumed()) return;
  if (_overlay.isShow() || (TouchBlockPopup && TouchBlockPopup->activeInHierarchy())) return;
  switch (LobbyBackKeyToPopupStack(input)) {
    case PopupBackKey::NoPopup:
      break;
    case PopupBackKey::Handled:
      return;
  }
  if (SceneChangeManager::currentScene() == E_Scene::Lobby && isLobby) {
    // Consumed before the exit popup is shown, so that code testing isBackButtonConsumed later
    // does not act on the same press.
    AbstractPopup::ConsumeBackButton();
    ShowExitPopup();
  }
}

GlobalManager::PopupBackKey GlobalManager::LobbyBackKeyToPopupStack(Engine::Input&) {
  // A showing popup on top takes the key when it accepts it, and keeps it from the lobby either way.
  PopupSingleton* popups = PopupSingleton::InstanceIfAny();
  // No popup singleton and a refused offer both count as NoPopup, which lets the lobby use the
  // key.
  return popups && popups->OfferBackButton() ? PopupBackKey::Handled : PopupBackKey::NoPopup;
}

void GlobalManager::ShowExitPopup() {
  PopupSingleton::Instance()->Show<Popupend>();
}

// ---------------------------------------------------------------- background drag and balloon

void GlobalManager::OnBackgroundDown(Engine::Vector2 position) {
  // OnBackgroundUp and IsInvalidDrag measure their horizontal distance from this point, so it must
  // be stored at every press.
  _vecDownPosition = {position.x, position.y, 0};
  ShowBalloonWithTouch();
}

void GlobalManager::OnBackgroundUp(Engine::Vector2 position) {
  if (!LobbyUI) return;
  // Only horizontal travel counts. A press at x = 500 released at x = 300 gives -200: a swipe to
  // the left, towards the next item, and far enough if DRAG_DISTANCE is 200 or less.
  const float dx = position.x - _vecDownPosition.x;
  const bool far = std::fabs(dx) >= DRAG_DISTANCE;
  const bool towardsNext = dx < 0;  // released left of the press
  ILobbyScreen* lobby = lobbyScreen();
  // The More frame under the lobby screen, when its gallery viewer shows, takes the swipe.
  ILobbyMenus* menus = LobbyUI->GetComponentInChildren<ILobbyMenus>(true);
  // The swipe goes to the first taker: this viewer, then the lobby's own gallery, then the episode
  // page. Each branch returns, so a single swipe never turns two things.
  if (far && menus && menus->IsGalleryDetailShowing()) {
    if (towardsNext)
      menus->NextImage();
    else
      menus->PrevImage();
    return;
  }
  if (far && lobby && lobby->IsGalleryDetailShowing()) {
    if (towardsNext)
      lobby->NextImage();
    else
      lobby->PrevImage();
    return;
  }
  // enableLobbyDrag holds back only the episode page; the gallery viewers above answer a swipe
  // without it.
  if (!enableLobbyDrag || !far) return;
  WLDebug::Log(
      fmt::format("GlobalManager: the episode page turns to the {} page", towardsNext ? "next" : "previous"));
  if (lobby) lobby->OnDragLobbyScroll(towardsNext);
}

bool GlobalManager::IsInvalidDrag() const {
  // Reads the current pointer position, so it can be asked before the release arrives. The strict
  // comparison matches the >= in OnBackgroundUp: a distance of exactly DRAG_DISTANCE is a drag in
  // both.
  return std::fabs(Engine::App().GetInput().mousePosition().x - _vecDownPosition.x) < DRAG_DISTANCE;
}

void GlobalManager::ShowBalloonWithTouch() {
  if (!aniTouchBalloon) return;
  Engine::GameObject* balloon = aniTouchBalloon->gameObject();
  Engine::GameObject* parent = balloon ? balloon->parent() : nullptr;
  if (!parent) return;
  Engine::Vector2 local;
  // The balloon's position is relative to its parent, so the screen point is converted into the
  // parent's space. If that fails, the balloon stays where it was.
  if (!Engine::Canvas::ScreenToLocal(parent->rectTransform(), Engine::App().GetInput().mousePosition(),
                                     &local))
    return;
  balloon->rectTransform().SetLocalPosition({local.x, local.y, 0});
  // An inactive balloon is still moved but not played, so SetActiveTouchBalloon(false) also
  // silences the touch effect.
  if (balloon->activeInHierarchy()) aniTouchBalloon->Play(kTouchState, -1, 0);
}

void GlobalManager::SetActiveTouchBalloon(bool isActive) {
  if (aniTouchBalloon && aniTouchBalloon->gameObject()) aniTouchBalloon->gameObject()->SetActive(isActive);
}

// ---------------------------------------------------------------- focus, pause, quit

void GlobalManager::OnFocusEvent(bool hasFocus) {
  // Losing focus and being paused can both arrive for one switch away. The first sets _bFocus to
  // false and saves; the second finds no change and returns. Regaining focus only sets the flag,
  // ready for the next loss.
  if (hasFocus == _bFocus) return;
  _bFocus = hasFocus;
  if (!hasFocus) OnApplication(E_Application::PAUSE);
}

void GlobalManager::OnApplication(E_Application what) {
  switch (what) {
    case E_Application::FOCUS:
      return;
    case E_Application::PAUSE:
      return SaveRecord("pause");
    // Quitting does not pass through _bFocus, so the record is saved here even when a pause has
    // just saved it.
    case E_Application::QUIT:
      return SaveRecord("quit");
  }
}

}  // namespace WenloSoft
