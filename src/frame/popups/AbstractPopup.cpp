#include "frame/popups/AbstractPopup.h"

#include "data/GameConfig.h"
#include "frame/SceneElements.h"
#include "frame/popups/PopupSingleton.h"
#include "frame/popups/PopupTemplates.h"
#include "platform/core/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace WenloSoft {

namespace {
void StackTouchBlock(bool active) {
  if (PopupSingleton* stack = PopupSingleton::InstanceIfAny()) stack->SetTouchBlock(active);
}
}  // namespace

// ---------------------------------------------------------------- creation

void AbstractPopup::Awake() {
  _bSilent = false;
  destroyAfterUse = true;
  _bApplyAndroidBackButton = true;
  _trans = gameObject();
  _localPosition = gameObject()->rectTransform().localPosition();
  _nTargetAlphaAtShow = GameConfig::Instance().blackCoverDefaultAlpha;
  imageBlackBg = FindComponent<Engine::Image>(*gameObject(), "imageBlackBg");
  WenloAwake();
  SetPopupShowType();
}

void AbstractPopup::WenloAwake() {
  StackTouchBlock(true);
}

void AbstractPopup::EnterCachedState() {
  if (!gameObject()->activeSelf()) return;
  _bCaching = true;
  gameObject()->SetActive(false);
  _bCaching = false;
}

// ---------------------------------------------------------------- show and hide

void AbstractPopup::Show() {
  ShowState();
  OnShow();
}

void AbstractPopup::ShowState() {
  bNowShow = true;
  gameObject()->SetActive(true);
  BlackBgCrossFadeAlpha(true, true);
}

void AbstractPopup::OnShow() {
  StackTouchBlock(false);
  if (auto action = std::exchange(delegateOnShowComplete, {})) action();
}

void AbstractPopup::Hide() {
  // A popup that is already hidden leaves the touch block as it is.
  if (IsHide()) return;
  StackTouchBlock(true);
  HideImmediately();
}

void AbstractPopup::HideImmediately() {
  if (IsHide()) return;
  bNowShow = false;
  OnHide();
}

bool AbstractPopup::IsHide() const {
  return !bNowShow || !gameObject()->activeInHierarchy();
}

void AbstractPopup::OnHide() {
  StackTouchBlock(false);
  if (auto action = std::exchange(delegateOnHideComplete, {})) action();
  if (prePopupName.empty()) {
    gameObject()->SetActive(false);
    return;
  }
  PopupSingleton* stack = PopupSingleton::InstanceIfAny();
  if (!stack) {
    gameObject()->SetActive(false);
    return;
  }
  // The replaced popup comes back on top and this one goes in the same step.
  Engine::Ref<AbstractPopup> self = this;
  stack->Show(prePopupName, [self] {
    if (self) self->gameObject()->SetActive(false);
  });
}

void AbstractPopup::SetAsLastSibling() {
  gameObject()->SetAsLastSibling();
}
void AbstractPopup::SetAsFirstSibling() {
  gameObject()->SetAsFirstSibling();
}

// ---------------------------------------------------------------- deactivation

void AbstractPopup::OnDisable() {
  if (_bCaching) return;
  WenloOnDisable();
}

void AbstractPopup::WenloOnDisable() {
  if (!destroyAfterUse) return;
  if (PopupSingleton* stack = PopupSingleton::InstanceIfAny()) stack->Remove(assetName);
  if (!assetName.empty()) PopupTemplates::Release(assetName);
  // Deactivated because it is being destroyed already (its scene is going): nothing more.
  if (!gameObject()->IsDestroyed()) Engine::GameObject::Destroy(gameObject());
}

void AbstractPopup::OnDestroy() {
  WenloOnDestroy();
}

void AbstractPopup::WenloOnDestroy() {
  delegateOnShowComplete = {};
  delegateOnHideComplete = {};
  // A kept popup goes with its scene: its template is no longer in use. (A popup destroyed
  // after use released it when it was deactivated.)
  if (!destroyAfterUse && !assetName.empty()) PopupTemplates::Release(assetName);
}

// ---------------------------------------------------------------- dimming

void AbstractPopup::BlackBgCrossFadeAlpha(bool bShow, bool bTween) {
  const float target = bShow ? _nTargetAlphaAtShow : _nTargetAlphaAtHide;
  if (bTween)
    StartBlackBgFade(bShow, target);
  else
    SetBlockingBgAlpha(target);
}

void AbstractPopup::StartBlackBgFade(bool bShow, float target) {
  if (!imageBlackBg) return;
  if (_fadeTask) StopRoutine(_fadeTask);
  _fadeTask = StartRoutine(BlackBgFade(bShow, target));
}

Engine::Routine AbstractPopup::BlackBgFade(bool bShow, float target) {
  if (bShow) SetBlockingBgAlpha(_nStartAlphaAtShow);
  // The step is fixed from the first frame: a slow first frame makes the whole fade faster,
  // a later hitch does not change it.
  const float dt = static_cast<float>(Engine::App().GetTime().deltaTime());
  const float step = bShow ? SHOW_FADE_SPEED * dt : -HIDE_FADE_SPEED * dt;
  for (;;) {
    if (!imageBlackBg) co_return;
    float alpha = imageBlackBg->color.a + step;
    // Reached, up to the rounding of the summed steps (which must not cost an extra frame).
    if ((bShow && alpha >= target - FADE_EPSILON) || (!bShow && alpha <= target + FADE_EPSILON)) {
      SetBlockingBgAlpha(target);
      co_return;
    }
    SetBlockingBgAlpha(alpha);
    co_await Engine::WaitFrames(1);
  }
}

void AbstractPopup::SetBlockingBgAlpha(float alpha) {
  if (imageBlackBg) imageBlackBg->SetAlpha(alpha);
}

void AbstractPopup::SetBlockingBgAlphaImmediately(float alpha) {
  if (_fadeTask) StopRoutine(_fadeTask);
  _fadeTask = {};
  SetBlockingBgAlpha(alpha);
}

bool AbstractPopup::IsBlockBgFadeOut() const {
  return imageBlackBg && imageBlackBg->color.a <= 0.1f;
}

// ---------------------------------------------------------------- back key

bool AbstractPopup::isBackButtonConsumed() {
  return _nBackButtonFrame == Engine::App().GetTime().frameCount() ||
         Engine::App().GetInput().backKeyConsumed();
}

void AbstractPopup::ConsumeBackButton() {
  _nBackButtonFrame = Engine::App().GetTime().frameCount();
  Engine::App().GetInput().ConsumeBackKey();
}

}  // namespace WenloSoft
