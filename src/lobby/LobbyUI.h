// LobbyUI: the lobby screen's root component (the element "LobbyUI" of "02_Lobby"), what the
// lobby's manager asks of the lobby screen (ILobbyScreen). Today it carries the way back into
// play: the enter button "_btnEnter" enters the stage of the player's selected level (the next
// level after a clear, the highest level otherwise), with the level shown on its label
// "_txtLevel". It shows once the lobby is entered (the manager's start button "StartBtn" then
// gives way to it). The episode scroll with its items, level numbers and intro videos grows here.
#pragma once

#include <cstdint>

#include "frame/ILobbyScreen.h"
#include "platform/scene/Component.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace WenloSoft {

class LobbyUI : public Engine::Component, public ILobbyScreen {
 public:
  Engine::Button* _btnEnter = nullptr;
  Engine::Text* _txtLevel = nullptr;

  // The level the enter button plays: the record's selected level, kept inside the levels the
  // tables have (a record from a longer pack keeps its level but plays the last stage).
  static int32_t LevelToEnter();
  // The enter button: "menu_select", no more page turns, the analytics "menu" event of a stage,
  // the record's selectLevel, then the stage scene through the lobby's manager.
  void OnClickEnter();

  void Initilize() override;
  void Close() override {}
  void PlayInitAni() override;
  void ResetData() override { RefreshLevel(); }
  void OnDragLobbyScroll(bool isNext) override;

  void Awake() override;

 private:
  void RefreshLevel();
  void ShowEnter(bool show);
  bool _entering = false;
};

// Registers the lobby's screen components by class name (called by the game's one list).
void RegisterLobbyComponents();

}  // namespace WenloSoft
