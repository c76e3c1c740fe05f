// LobbyEpisodeScrollItem: one episode's item of the lobby's episode row, the root component of
// the screen object "LobbyEpisodeScrollItem_<episode>" (parked as "LobbyItem_<episode>"). It
// shows its episode open (the enter balloon once the row's opening has played), locked (the lock
// mark) or coming soon (neither), in focus at full size with the animated illustration, out of
// focus at 0.62 with the still one, and hands touches of its enter button to the episode row.
//
// Elements, named after the fields: "_cgIllust" (a CanvasGroup over both illustrations),
// "_goIllust" (still; may be absent) with its child "text", "_skeleton" (animated; may be absent)
// with its child "AnimationRoot/text", "_btnEnter" (a Button), "_goOpen" (the balloon, with an
// Animator that has "playopen") and "_goClose" (the lock mark, with an Animator that has
// "close_show"). The item's own Animator has "open". The "text" children show only once more
// than 30 episodes are cleared.
// Contract: the item is made once and reused by every lobby (the parking place keeps it between
// scenes); Initialize places it, Select shows it for the episode in focus. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "frame/ui/DisplayBehaviour.h"
#include "platform/core/Routine.h"

namespace Engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
}  // namespace Engine

namespace WenloSoft {

class LobbyEpisodeScrollItem : public DisplayBehaviour {
 public:
  using DelegateSelectEpisode = std::function<void(LobbyEpisodeScrollItem* item, int32_t episode)>;

  static constexpr float DURATION = 0.2f;                     // seconds of the focus scale
  static constexpr int32_t TEXT_AFTER_CLEARED_EPISODES = 30;  // "text" shows beyond this many

  int32_t _episode = 0;
  Engine::GameObject* _goIllust = nullptr;
  Engine::GameObject* _skeleton = nullptr;
  Engine::Button* _btnEnter = nullptr;
  Engine::GameObject* _goOpen = nullptr;
  Engine::GameObject* _goClose = nullptr;
  Engine::CanvasGroup* _cgIllust = nullptr;
  float _unselectScale = 0.62f;
  DelegateSelectEpisode _delegateSelectEpisode;
  bool _isOpen = false;

  template <class V>
  void VisitFields(V& v) {
    v("_episode", _episode);
    v("_unselectScale", _unselectScale);
  }
  ENGINE_SERIALIZED_FIELDS(DisplayBehaviour)

  // Keeps the callback, puts the item under parent at x = (episode - 1) * space, y 0, and resets it.
  void Initialize(Engine::GameObject* parent, float space, DelegateSelectEpisode callback);
  // Shows the item for the episode in focus (bShow false: hidden), scaled over DURATION when
  // isSmoothMove.
  void Select(int32_t selectEpisode, bool bShow, bool isSmoothMove);
  // The balloon with "playopen", for an open episode only.
  void ShowBalloon();
  void HideBalloonAtInit();
  // The lock mark's "close_show" (the feedback of a touch on a locked episode).
  void PlayCloseAni();
  // The item's own "open".
  void PlayOpenAni();

  int32_t episode() const { return _episode; }
  bool isOpen() const { return _isOpen; }

  void WenloAwake() override;

 private:
  // Own animator on and "open" from its start; one frame later the own and the balloon's
  // animators go off.
  void ResetItem();
  void ShowTextChild(Engine::GameObject* holder, const char* path, bool show);
  Engine::Routine SwitchAnimatorsOff();

  Engine::Animator* _animator = nullptr;
  Engine::Animator* _aniBalloon = nullptr;
  Engine::Animator* _aniClose = nullptr;
  Engine::RoutineHandle _resetTask;
};

}  // namespace WenloSoft
