// LobbyEpisodeScroll: the lobby's horizontal row of episode items (LobbyEpisodeScrollItem), one
// in focus at a time, with the previous and next buttons, the background swipes the lobby frame
// hands over (OnDragLobbyScroll), and the level panel (EpisodeLevelInfo) of the episode in focus.
// It enters a stage from the enter button of the item in focus: the selected level, through the
// episode's intro popup before the episode's first level while its video is unwatched.
//
// Items: for each episode row the parked "LobbyItem_<n>" (the title preloads them), else the
// archive's "LobbyEpisodeScrollItem_<n>" made here; an episode whose item cannot be had leaves a
// gap (logged). Close parks every item again for the next lobby. Items from two before to two
// after the one in focus are shown, the rest hidden.
//
// Elements, named after the fields: "_transItemParent" (moved to scroll), "_centerMark",
// "_rightMark" (their x distance is the items' spacing, at least 421), "_btnPrev", "_btnNext",
// and the level panel (the EpisodeLevelInfo under the scroll). The scroll's own Animator plays
// "lobby_open". Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/scene/Component.h"

namespace Engine {
class Animator;
class Button;
class GameObject;
}  // namespace Engine

namespace WenloSoft {

class EpisodeLevelInfo;
class LobbyEpisodeScrollItem;

class LobbyEpisodeScroll : public Engine::Component {
 public:
  static constexpr float DURATION = 0.2f;
  static constexpr float MIN_SPACE = 421.0f;
  static constexpr const char* POOL_NAME = "LobbyItem_{0}";
  static constexpr const char* ASSET_NAME = "LobbyEpisodeScrollItem_{0}";

  int32_t _currentEpisode = 0;
  int32_t _loadCount = 0;
  int32_t _maxEpisode = 0;
  std::vector<LobbyEpisodeScrollItem*> _listScrollItem;
  float _space = MIN_SPACE;

  Engine::Button* _btnPrev = nullptr;
  Engine::Button* _btnNext = nullptr;
  Engine::GameObject* _transItemParent = nullptr;
  Engine::GameObject* _centerMark = nullptr;
  Engine::GameObject* _rightMark = nullptr;
  EpisodeLevelInfo* _levelInfo = nullptr;

  void Initialize();
  void SelectItem(int32_t episode, bool isSmoothMove, bool isPlaySound);
  void OnSelectEpisode(LobbyEpisodeScrollItem* item, int32_t episode);
  void MoveNextLevel();
  void OnDragLobbyScroll(bool isNext);
  void PlayInitAni();
  void ResetData() { SelectItem(1, false, false); }
  void RefreshLanguage();
  void Close();
  int32_t currentEpisode() const { return _currentEpisode; }
  // The item of an episode, or none (a gap, or before Initialize).
  LobbyEpisodeScrollItem* ItemOf(int32_t episode) const;

 protected:
  void Awake() override;

 private:
  void Bind();
  LobbyEpisodeScrollItem* TakeItem(int32_t episode);
  void EnterStage(int32_t level);
  Engine::Routine PlayOpen();
  Engine::Routine InputOffForAFrame();

  Engine::Animator* _animator = nullptr;
  Engine::RoutineHandle _openTask;
  bool _bound = false;
  bool _entering = false;
};

}  // namespace WenloSoft
