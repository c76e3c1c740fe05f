/*
 * Shows and hides the found, miss and hint marks of one pooled picture element. Found and miss
 * share `_ani`, so showing one replaces the other, and `_missShown` tells them apart; the hint has
 * its own element and timer. InitUI must have bound the elements first, and InitState returns the
 * mark to a blank state between uses.
 */
#include "stage/CheckItem.h"

#include "data/GameConfig.h"
#include "platform/core/Application.h"
#include "platform/anim/Tween.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "stage/IngameManager.h"
#include "stage/StageElements.h"
#include "stage/StageServices.h"

namespace WenloSoft {

void CheckItem::InitUI() {
  _trans = gameObject();
  _ani = FindElement(*gameObject(), "AnimationRoot");
  _hint_ani = FindElement(*gameObject(), "ingame_hint");
}

bool CheckItem::isHintRunning() const {
  return _hintAni && Engine::App().GetRoutines().IsRunning(_hintAni);
}

bool CheckItem::isFoundShown() const { return _ani && _ani->activeSelf() && !_missShown; }

void CheckItem::InitState() {
  // Timers stop before anything is hidden, so an old one cannot fire into the mark's next use.
  if (_hintAni) StopRoutine(_hintAni);
  _hintAni = {};
  if (_missTimer) StopRoutine(_missTimer);
  _missTimer = {};
  _missShown = false;
  if (_ani) {
    Engine::Tweens::Kill(_ani.get());
    _ani->SetActive(false);
  }
  if (_hint_ani) {
    Engine::Tweens::Kill(_hint_ani.get());
    _hint_ani->SetActive(false);
  }
  rectTransform().SetLocalPosition({0, 0, 0});
}

void CheckItem::CheckOAni(Engine::Vector3 position) {
  rectTransform().SetPosition(position);
  if (!_ani) return;
  if (auto* image = _ani->GetComponent<Engine::Image>()) {
    image->SetSpriteRef(foundSprite);
    // An earlier miss may have faded this shared image to 0.
    image->SetAlpha(1);
  }
  _ani->SetActive(true);
  // "hideMode": the found mark pops in and stays.
  _ani->rectTransform().SetLocalScale({0.3f, 0.3f, 1});
  Engine::Tweens::Scale(*_ani, {1, 1, 1}, 0.25).SetEase(Engine::Ease::OutBack);
}

void CheckItem::ClickWrongPos(Engine::Vector3 position) {
  rectTransform().SetPosition(position);
  rectTransform().SetZ(-10);
  PlayStageEffect("tf_error");
  _missShown = true;
  if (_ani) {
    if (auto* image = _ani->GetComponent<Engine::Image>()) {
      image->SetSpriteRef(missSprite);
      image->SetAlpha(1);
      // "x": the miss mark shakes in and fades out within its second.
      Engine::Tweens::Fade(*image, 0, 0.4).SetDelay(0.6);
    }
    _ani->SetActive(true);
    _ani->rectTransform().SetLocalRotation(0);
    Engine::Tweens::Rotate(*_ani, 12, 0.08).SetLoops(4, Engine::LoopType::Yoyo);
  }
  // The mark is passed as a parameter, not captured: the coroutine frame keeps parameters, while
  // the lambda object is gone once this method returns.
  auto body = [](CheckItem* self) -> Engine::Routine {
    co_await Engine::WaitSeconds(MISS_TIME);
    // Cleared before the release, so an InitState reached from there would not stop the routine it
    // runs in.
    self->_missTimer = {};
    self->_missShown = false;
    if (self->_ani) self->_ani->SetActive(false);
    if (auto* manager = IngameManager::InstanceIfAny()) manager->ReleaseCheckItemPool(self, true);
  };
  // A repeat miss restarts the wait: shown at 0 s and again at 0.7 s, the mark goes at 1.7 s, not
  // 1.0 s.
  if (_missTimer) StopRoutine(_missTimer);
  _missTimer = StartRoutine(body(this));
}

void CheckItem::UseHintItem(Engine::Vector3 position) {
  if (isHintRunning()) return;
  rectTransform().SetPosition(position);
  if (_hint_ani) {
    _hint_ani->SetActive(true);
    // "hint": a pulse for as long as the hint lasts.
    _hint_ani->rectTransform().SetLocalScale({1, 1, 1});
    Engine::Tweens::Scale(*_hint_ani, {1.25f, 1.25f, 1}, 0.35).SetLoops(-1, Engine::LoopType::Yoyo);
  }
  auto body = [](CheckItem* self) -> Engine::Routine {
    co_await Engine::WaitSeconds(GameConfig::HINT_ANI_TIME);
    if (self->_hint_ani) {
      // The pulse loops endlessly (-1), so it must be killed here.
      Engine::Tweens::Kill(self->_hint_ani.get());
      self->_hint_ani->SetActive(false);
    }
    self->_hintAni = {};
    if (auto* manager = IngameManager::InstanceIfAny()) manager->isHintAni = false;
  };
  _hintAni = StartRoutine(body(this));
}

// Until the timer ends, isHintRunning stays true and UseHintItem does nothing.
void CheckItem::HideHintAni() {
  if (_hint_ani) _hint_ani->SetActive(false);
}


}  // namespace WenloSoft
