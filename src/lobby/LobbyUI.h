// LobbyUI: the lobby screen's root component (the element "LobbyUI" of "02_Lobby"), what the
// lobby's manager asks of the lobby screen (ILobbyScreen). It holds the title description (the
// display language's picture, in the larger frame for Japanese and Chinese), the bottom bar with
// the settings, wallpaper and music buttons (their menus are reached through LobbyMenus; one
// that is not installed is logged as not available), and the episode row (LobbyEpisodeScroll).
// When shown after a clear that raised the highest level it moves on, at the next fixed step: to
// the next level inside the episode, or, after an episode's last level, to the next episode once
// the episode-complete popup (PopupDone) has closed.
//
// Elements, named after the fields: "_btnSetting", "_btnWallpaper", "_btnMusic" (Buttons) under
// "_goBottomBar", "_imgTitleDesc" and "_imgTitleDescLarge" (Images), and the LobbyEpisodeScroll
// under the screen. The manager's start control "StartBtn" shows until the lobby is entered.
#pragma once

#include "frame/ILobbyScreen.h"
#include "frame/LobbyMenus.h"
#include "platform/scene/Component.h"

namespace Engine {
class Button;
class GameObject;
class Image;
}  // namespace Engine

namespace WenloSoft {

class LobbyEpisodeScroll;

class LobbyUI : public Engine::Component, public ILobbyScreen {
 public:
  Engine::Button* _btnSetting = nullptr;
  Engine::Button* _btnWallpaper = nullptr;
  Engine::Button* _btnMusic = nullptr;
  Engine::GameObject* _goBottomBar = nullptr;
  Engine::Image* _imgTitleDesc = nullptr;
  Engine::Image* _imgTitleDescLarge = nullptr;
  LobbyEpisodeScroll* _episodeScroll = nullptr;

  void SetActive(bool b) override;
  void Initilize() override;
  void MoveNextLevel();
  void RefreshLanguage();
  void RefreshBGM();
  void Close() override;
  void PlayInitAni() override;
  void ResetData() override;
  void OnDragLobbyScroll(bool isNext) override;

  void ShowBottomBar(bool show);
  // The bottom bar's buttons.
  void OnClickSetting();
  void OnClickMenu(E_LobbyMenu menu);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Bind();
  void RefreshTitleDesc();
  // The clear's move on, run from the main-thread queue.
  void MoveOnAfterClear();
  bool _bound = false;
};

// Registers the lobby's screen components by class name (called by the game's one list).
void RegisterLobbyComponents();

}  // namespace WenloSoft
