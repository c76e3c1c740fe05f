// The animation helpers of the screens:
//  - AnimationPlayer::PlayAnimatorState(animator, state): only when the animator's element is
//    active, enable the animator and play the state from its start. The completion forms are
//    routines the caller starts on a host: they play the state, wait one frame, then wait frame
//    by frame while the element is active and the state's normalized time is at most percent_
//    (1 without it), and call onComplete_ once (also when the element was hidden meanwhile, or
//    the animator went away).
//  - AnimatorOnOffHelper: a DisplayBehaviour that plays `animationName` on its element's
//    animator every time the element is enabled; PlayAnimatorState(name) remembers the name and
//    plays it when the element is active.
//  - ImageAnimationSelftUpdate: marks its picture for redrawing every frame so that animated
//    picture properties show up. The UI here rebuilds every picture's geometry each frame, so the
//    mark is only the frame stamp (lastMarkedFrame) that shows the component is live.
#pragma once

#include <functional>
#include <string>

#include "frame/ui/DisplayBehaviour.h"
#include "platform/anim/Animator.h"
#include "platform/core/Routine.h"

namespace WenloSoft {

class AnimationPlayer {
 public:
  static void PlayAnimatorState(Engine::Animator* animator_, const std::string& strAnimName_);
  static Engine::Routine PlayAnimatorState(Engine::Animator* animator_, std::string strAnimName_,
                                           std::function<void()> onComplete_);
  static Engine::Routine PlayAnimatorState(Engine::Animator* animator_, std::string strAnimName_,
                                           float percent_, std::function<void()> onComplete_);
};

class AnimatorOnOffHelper : public DisplayBehaviour {
 public:
  std::string animationName;

  template <class V>
  void VisitFields(V& v) {
    v("animationName", animationName);
  }
  ENGINE_SERIALIZED_FIELDS(DisplayBehaviour)

  void WenloAwake() override;
  void PlayAnimatorState(const std::string& strAnimationName_);
  Engine::Animator* animator() const { return _animator.get(); }

 protected:
  void OnEnable() override;

 private:
  Engine::Ref<Engine::Animator> _animator;
};

class ImageAnimationSelftUpdate : public Engine::Component {
 public:
  long long lastMarkedFrame() const { return _lastMarkedFrame; }

 protected:
  void Update() override;

 private:
  long long _lastMarkedFrame = -1;
};

}  // namespace WenloSoft
