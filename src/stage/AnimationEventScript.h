// AnimationEventScript: the receiver placed next to the animators of the screens, whose
// animation data call it by name: TouchBlock() raises the lobby's full-screen touch block
// (TouchBlockPopup of the global manager), TouchAble() lowers it;
// PopupGameClearCheckStarCount() and GachaResultSound() are kept for the animations that name
// them and do nothing. Outside the lobby (no global manager) the touch block calls do nothing.
// It receives the events of the animator on its element (a clip's "events"); the clear
// popup's "show" raises the block as it starts and lowers it as it ends. Main thread only.
#pragma once

#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"

namespace WenloSoft {

class AnimationEventScript : public Engine::Component, public Engine::IAnimationEventReceiver {
 public:
  void TouchBlock();
  void TouchAble();
  void PopupGameClearCheckStarCount() {}
  void GachaResultSound() {}

  // Calls the receiver named `event`; answers false (and logs) for a name it does not have.
  bool Receive(std::string_view event);
  // The animator's call: the same receivers, quietly (the animator logs a name nobody takes).
  bool OnAnimationEvent(std::string_view function) override;

 private:
  bool Dispatch(std::string_view event);
};

}  // namespace WenloSoft
