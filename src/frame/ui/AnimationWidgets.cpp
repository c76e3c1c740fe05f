/*
 * Plays animator states on screen elements and can wait for them to finish. Both waiting routines
 * end up in the plain call, as does the helper component, so the activity check and the rewind to
 * time 0 sit in one place.
 */
#include "frame/ui/AnimationWidgets.h"

#include "platform/core/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"

namespace WenloSoft {

namespace {
bool ElementActive(const Engine::Ref<Engine::Animator>& animator) {
  Engine::Animator* live = animator.get();
  return live && !live->IsDestroyed() && live->gameObject() && live->gameObject()->activeInHierarchy();
}
}  // namespace

void AnimationPlayer::PlayAnimatorState(Engine::Animator* animator_, const std::string& strAnimName_) {
  if (!animator_ || animator_->IsDestroyed() || !animator_->gameObject()) return;
  if (!animator_->gameObject()->activeInHierarchy()) return;
  animator_->SetEnabled(true);
  animator_->Play(strAnimName_, -1, 0.0f);
}

Engine::Routine AnimationPlayer::PlayAnimatorState(Engine::Animator* animator_, std::string strAnimName_,
                                                   std::function<void()> onComplete_) {
  return PlayAnimatorState(animator_, std::move(strAnimName_), 1.0f, std::move(onComplete_));
}

Engine::Routine AnimationPlayer::PlayAnimatorState(Engine::Animator* animator_, std::string strAnimName_,
                                                   float percent_, std::function<void()> onComplete_) {
  // The wait loop goes through this Ref rather than the raw pointer, since the animator may be
  // destroyed between frames.
  Engine::Ref<Engine::Animator> animator(animator_);
  PlayAnimatorState(animator_, strAnimName_);
  co_await Engine::WaitFrames(1);
  // At exactly percent_ the loop still waits another frame. If the element was inactive from the
  // start, nothing plays and the completion follows after the single frame above.
  while (ElementActive(animator) && animator->GetCurrentStateInfo().normalizedTime <= percent_)
    co_await Engine::WaitFrames(1);
  // Moved into a local and emptied first, so the captured objects are released when this block
  // ends.
  if (onComplete_) {
    auto complete = std::move(onComplete_);
    onComplete_ = {};
    complete();
  }
}

void AnimatorOnOffHelper::WenloAwake() {
  _animator = gameObject()->GetComponent<Engine::Animator>();
}

void AnimatorOnOffHelper::OnEnable() {
  if (!animationName.empty()) AnimationPlayer::PlayAnimatorState(_animator.get(), animationName);
}

void AnimatorOnOffHelper::PlayAnimatorState(const std::string& strAnimationName_) {
  animationName = strAnimationName_;
  // A hidden element only stores the name; OnEnable plays it when the element is next shown.
  if (IsShowInHierachy()) AnimationPlayer::PlayAnimatorState(_animator.get(), animationName);
}

void ImageAnimationSelftUpdate::Update() {
  if (gameObject()->GetComponent<Engine::Graphic>()) _lastMarkedFrame = Engine::App().GetTime().frameCount();
}

}  // namespace WenloSoft
