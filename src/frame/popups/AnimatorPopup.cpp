/*
 * Show and Hide each run an animator state through PlayThen, whose completion callback enters
 * OnShow or OnHide, with _stateTask holding the one pending transition.
 */
#include "frame/popups/AnimatorPopup.h"

#include "frame/popups/PopupSingleton.h"
#include "frame/ui/AnimationWidgets.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"

namespace WenloSoft {

namespace {
void StackTouchBlock(bool active) {
  if (PopupSingleton* stack = PopupSingleton::InstanceIfAny()) stack->SetTouchBlock(active);
}
}  // namespace

void AnimatorPopup::WenloAwake() {
  AbstractPopup::WenloAwake();
  animatorRoot = gameObject()->GetComponent<Engine::Animator>();
}

void AnimatorPopup::Show() {
  StackTouchBlock(true);
  // AbstractPopup::Show would call OnShow at once, before the clip has played.
  ShowState();
  PlayThen(STATE_SHOW, &AnimatorPopup::OnShow);
}

void AnimatorPopup::OnShow() {
  StackTouchBlock(false);
  AnimationPlayer::PlayAnimatorState(animatorRoot, STATE_IDLE);
  AbstractPopup::OnShow();
}

void AnimatorPopup::Hide() {
  // A popup that is already hidden leaves the touch block as it is.
  if (IsHide()) return;
  StackTouchBlock(true);
  // Cleared before the clip starts, so a second Hide during it returns early instead of restarting
  // it.
  bNowShow = false;
  PlayThen(STATE_HIDE, &AnimatorPopup::OnHide);
}

void AnimatorPopup::OnHide() {
  StackTouchBlock(false);
  AbstractPopup::OnHide();
}

void AnimatorPopup::PlayThen(const char* state, void (AnimatorPopup::*then)()) {
  if (_stateTask) StopRoutine(_stateTask);
  _stateTask = StartRoutine(AnimationPlayer::PlayAnimatorState(animatorRoot, state, [this, then] {
    // Cleared first because the callback may start another transition, whose new handle must not
    // be overwritten.
    _stateTask = {};
    (this->*then)();
  }));
}

}  // namespace WenloSoft
