// AnimatorPopup: a popup whose appearing and disappearing are states of an animator on the
// popup's own element (animatorRoot; may be absent): "popup_animator_show" plays on show and
// OnShow follows when it has played to its end, then "popup_animator_idle"; "popup_animator_hide"
// plays on hide and OnHide follows at its end. Without an animator OnShow / OnHide follow on the
// next frame. The dimming fades in as for every popup; on hide the hide state's clip does the
// dimming. The touch block stays up while either state plays. Main thread only.
#pragma once

#include "frame/popups/AbstractPopup.h"

namespace Engine {
class Animator;
}

namespace WenloSoft {

class AnimatorPopup : public AbstractPopup {
 public:
  static constexpr const char* STATE_SHOW = "popup_animator_show";
  static constexpr const char* STATE_IDLE = "popup_animator_idle";
  static constexpr const char* STATE_HIDE = "popup_animator_hide";

  Engine::Animator* animatorRoot = nullptr;

  void WenloAwake() override;
  void Show() override;
  void OnShow() override;
  void Hide() override;
  void OnHide() override;

 private:
  // Plays `state` and calls `then` once it has played to its end (or on the next frame without
  // an animator); a newer show or hide replaces a running one.
  void PlayThen(const char* state, void (AnimatorPopup::*then)());
  Engine::RoutineHandle _stateTask;
};

}  // namespace WenloSoft
