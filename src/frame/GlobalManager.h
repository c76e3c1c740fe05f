// GlobalManager: the one manager of the lobby scene "02_Lobby" (a scene singleton that lives and
// dies with the scene). When the scene is made it sets the application up (60 frames a second,
// the screen never sleeps, the fixed step of GameConfig.fixedDeltaTime, the game clock, the game
// service, first-day detection by "newTitle", the analytics start-up with the "new_user"
// events), shows the lobby screen and its own loading overlay, which fades out when it starts.
// It owns the lobby's overlay and touch block (the lobby front of Loading), routes the back key
// in the lobby, turns horizontal drags of 50 px or more on the background into page turns,
// shows the touch balloon, saves the player record when the application pauses (focus lost) or
// quits, and asks for consent before the lobby is entered.
//
// Elements, by name under its own object (named after the fields): "templateEpisodeLevelNumber",
// "LobbyUI" (with the lobby screen's ILobbyScreen component), "PieceItem", "Check_ox",
// "checkObjectPool", "LoadingPopup" (with a CanvasGroup; "LoadingPopupBG", "LoadingPopupIcon"
// under it), "TouchBlockPopup", "_touchArea" (a full-screen raycast target behind the lobby
// screen) and "aniTouchBalloon" (with an Animator that has the state "Touch"); and the start
// control "StartBtn" (a Button), bound to OnClickStartBtn.
//
// The back key goes to the scene's popup stack first (PopupSingleton); the exit question is
// its Popupend. The game service and the consent popup come with their own subsystem and are
// reached through the hooks below; one that is not installed is logged and skipped (the consent
// step then goes straight to the lobby).
#pragma once

#include <functional>
#include <string>

#include "frame/E_Application.h"
#include "frame/E_Scene.h"
#include "frame/Loading.h"
#include "frame/LoadingOverlay.h"
#include "frame/WLSceneSingleton.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace Engine {
class Animator;
class GameObject;
class Input;
class RectTransform;
}  // namespace Engine

namespace WenloSoft {

class ILobbyScreen;

class GlobalManager : public WLSceneSingleton<GlobalManager>, public Loading::LobbyFront {
 public:
  static constexpr float DRAG_DISTANCE = 50.0f;  // pixels of horizontal travel that turn a page
  static constexpr int TARGET_FRAME_RATE = 60;

  // The parts of other subsystems the lobby's start-up and its start button reach.
  struct Hooks {
    std::function<void()> initializeGameService;  // configure the game service
    std::function<void()> gpgsLogin;              // silent sign-in, no callbacks
    // Shows the consent popup from the main title; onHidden runs once when it has gone.
    std::function<void(std::function<void()> onHidden)> showConsentPopup;
  };
  static Hooks& hooks();

  Engine::GameObject* templateEpisodeLevelNumber = nullptr;
  Engine::GameObject* LobbyUI = nullptr;
  Engine::GameObject* PieceItem = nullptr;
  Engine::GameObject* Check_ox = nullptr;
  Engine::GameObject* checkObjectPool = nullptr;
  Engine::GameObject* LoadingPopup = nullptr;
  Engine::GameObject* LoadingPopupBG = nullptr;
  Engine::GameObject* LoadingPopupIcon = nullptr;
  Engine::CanvasGroup* cgLoadingPopup = nullptr;
  Engine::GameObject* TouchBlockPopup = nullptr;
  Engine::Animator* aniTouchBalloon = nullptr;
  bool isChangeScene = false;
  bool isFirstDay = false;

  // Loading overlay (the lobby's side of Loading).
  void ShowLoading(bool isActive, Loading::Callback callback) {
    ShowLoading(isActive, false, true, true, std::move(callback));
  }
  void ShowLoading(bool isActive, bool isActiveBG, bool isActiveIcon, Loading::Callback callback) {
    ShowLoading(isActive, isActiveBG, isActiveIcon, true, std::move(callback));
  }
  void ShowLoading(bool isActive, bool isActiveBG, bool isActiveIcon, bool isNetworkPopup,
                   Loading::Callback callback) override;
  void ShowLoadingNoConnect(bool isActive, bool isActiveBG, bool isActiveIcon);
  bool IsLoadingShown() const override;
  void SetTouchBlock(bool isActive) override;

  void LoadScene(E_Scene scene);
  void OnClickStartBtn();
  void CheckGDPR();
  void GoLobbyUI();
  // The platform's one-button dialog; an empty button label takes string 90005.
  void ShowOneButton(const std::string& strMessage, std::function<void()> del,
                     const std::string& strButton = {});
  void SetActiveTouchBalloon(bool isActive);
  void ShowBalloonWithTouch();
  // The pointer is less than 50 px to either side of where the background was pressed.
  bool IsInvalidDrag() const;
  void ShowTouchScreen();
  void StartLoadingLobbyResource();

  // Whether a horizontal drag on the background turns the episode page (menus, the lobby
  // screen, the episode scroll and the exit popup set it), and whether the lobby's main screen
  // (not a menu) is showing.
  bool enableLobbyDrag = true;
  bool isLobby = true;

  const std::string& defaultFont() const;
  const std::string& japanFont() const;
  const std::string& chinaFont() const;

  // The background's press and release (screen pixels), from the touch area.
  void OnBackgroundDown(Engine::Vector2 position);
  void OnBackgroundUp(Engine::Vector2 position);
  // Focus and pause reduce to one focus value; quitting is QUIT.
  void OnFocusEvent(bool hasFocus);
  void OnApplication(E_Application what);

  bool sceneChangeStarted() const { return static_cast<bool>(_sceneChangeTask); }

  void WenloAwake() override;
  void Term() override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void InitAPI();
  void HandleBackKey(Engine::Input& input);
  // The popup stack's side of the lobby's back key: a popup on top that is showing takes the
  // key (hidden when it accepts the back key, else the key does nothing).
  enum class PopupBackKey { NoPopup, Handled };
  PopupBackKey LobbyBackKeyToPopupStack(Engine::Input& input);
  // The exit question (Popupend) through the scene's popup stack.
  void ShowExitPopup();
  ILobbyScreen* lobbyScreen() const;

  LoadingOverlay _overlay;
  Engine::RectTransform* _rectTrans = nullptr;
  Engine::GameObject* _touchArea = nullptr;
  Engine::RoutineHandle _sceneChangeTask;
  bool _bFocus = true;
  Engine::Vector3 _vecDownPosition{};
  int _focusListener = 0;
  int _pauseListener = 0;
  int _quitListener = 0;
};

// Registers the scene-flow components ("GlobalManager", "LoadingManager") and the popups for
// the scenes' prefabs, installs the no-connection popup of Loading and the exit popup's switch
// of the lobby's page dragging. Programs call it once at start (more calls do nothing).
void RegisterSceneFlowComponents();

}  // namespace WenloSoft
