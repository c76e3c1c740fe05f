/*
 * Shows one episode in the row and reports presses of its enter button through a callback.
 * WenloAwake finds the parts once, Initialize sets the callback and the place for each lobby, and
 * Select then sets size, pictures and lock for the current focus. Select also decides _isOpen, on
 * which ShowBalloon depends, so it has to run first. Animators are mostly kept off and switched on
 * just before a state is played.
 */
#include "lobby/LobbyEpisodeScrollItem.h"

#include <fmt/format.h>

#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "player/AccountProperties.h"
#include "player/MyInfo.h"

namespace WenloSoft {

namespace {
constexpr const char* kOpenState = "open";
constexpr const char* kBalloonState = "playopen";
constexpr const char* kLockState = "close_show";
constexpr float kUnfocusedIllustAlpha = 0.3f;

Engine::Animator* AnimatorOf(Engine::GameObject* object) {
  return object ? object->GetComponent<Engine::Animator>() : nullptr;
}

void Switch(Engine::Animator* animator, bool on) {
  if (animator) animator->SetEnabled(on);
}
}  // namespace

void LobbyEpisodeScrollItem::WenloAwake() {
  Engine::GameObject& root = *gameObject();
  _goIllust = FindElement(root, "_goIllust");
  _skeleton = FindElement(root, "_skeleton");
  _btnEnter = FindComponent<Engine::Button>(root, "_btnEnter");
  _goOpen = FindElement(root, "_goOpen");
  _goClose = FindElement(root, "_goClose");
  _cgIllust = FindComponent<Engine::CanvasGroup>(root, "_cgIllust");
  _animator = root.GetComponent<Engine::Animator>();
  _aniBalloon = AnimatorOf(_goOpen);
  _aniClose = AnimatorOf(_goClose);
  if (!_btnEnter)
    WLDebug::LogError(
        fmt::format("LobbyEpisodeScrollItem {}: the item has no enter button _btnEnter", _episode));
  else
    _btnEnter->onClick.AddListener([this] {
      // The callback is read at the moment of the press, so Initialize can replace it for a new
      // lobby without adding another listener.
      if (_delegateSelectEpisode) _delegateSelectEpisode(this, _episode);
    });
  HideBalloonAtInit();
}

void LobbyEpisodeScrollItem::Initialize(Engine::GameObject* parent, float space,
                                        DelegateSelectEpisode callback) {
  _delegateSelectEpisode = std::move(callback);
  Engine::GameObject& self = *gameObject();
  if (parent && self.parent() != parent) self.SetParent(parent, false);
  // Episode 1 lies at x 0 and episode 4 at 3 * 421 = 1263 with the smallest spacing.
  self.rectTransform().SetAnchoredPosition({static_cast<float>(_episode - 1) * space, 0});
  ResetItem();
}

void LobbyEpisodeScrollItem::ResetItem() {
  Switch(_animator, true);
  if (_animator && _animator->HasState(kOpenState)) _animator->Play(kOpenState, 0, 0);
  // A switch-off still waiting from an earlier reset would cut the new "open" short, so it is
  // stopped first.
  StopRoutine(_resetTask);
  _resetTask = StartRoutine(SwitchAnimatorsOff());
}

Engine::Routine LobbyEpisodeScrollItem::SwitchAnimatorsOff() {
  // The animators stay on for one frame so that the start of "open" can be applied before they
  // stop.
  co_await Engine::WaitFrames(1);
  Switch(_animator, false);
  Switch(_aniBalloon, false);
}

void LobbyEpisodeScrollItem::ShowTextChild(Engine::GameObject* holder, const char* path, bool show) {
  if (!holder) return;
  if (Engine::GameObject* text = holder->FindChild(path)) text->SetActive(show);
}

void LobbyEpisodeScrollItem::Select(int32_t selectEpisode, bool bShow, bool isSmoothMove) {
  ResetItem();
  HideBalloonAtInit();
  Engine::GameObject& self = *gameObject();
  if (!bShow) {
    // A hidden item needs no scaling, and a finished tween would start its "open" animation.
    Engine::Tweens::Kill(&self);
    Hide();
    return;
  }
  Show();
  const AccountProperties& record = MyInfo::Instance().account();
  const bool showText = record.clearedEpisode() > TEXT_AFTER_CLEARED_EPISODES;
  const bool inFocus = _episode == selectEpisode;
  const float scale = inFocus ? 1.0f : _unselectScale;
  // Removes the tween of the previous focus together with its completion, which could otherwise
  // play "open" on an item that has just lost the focus.
  Engine::Tweens::Kill(&self);
  if (isSmoothMove) {
    Engine::Tween tween = Engine::Tweens::Scale(self, {scale, scale, 1}, DURATION);
    // The scale takes 0.2 s, normally well past the one-frame switch-off of ResetItem, so the
    // animator enabled here stays on. An immediate move has no such follow-up.
    if (inFocus) tween.OnComplete([this] { PlayOpenAni(); });
  } else {
    self.rectTransform().SetLocalScale({scale, scale, 1});
  }
  if (inFocus) {
    self.SetAsFirstSibling();
    if (_cgIllust) _cgIllust->alpha = 1;
    if (_goIllust) _goIllust->SetActive(false);
    if (_skeleton) _skeleton->SetActive(true);
    ShowTextChild(_skeleton, "AnimationRoot/text", showText);
  } else {
    if (_cgIllust) _cgIllust->alpha = kUnfocusedIllustAlpha;
    if (_goIllust) _goIllust->SetActive(true);
    ShowTextChild(_goIllust, "text", showText);
    if (_skeleton) _skeleton->SetActive(false);
  }

  // With a highest episode of 5, items 1 to 5 are open and item 6 is locked, unless it is coming
  // soon.
  _isOpen = record.highestEpisode() >= _episode && !AccountProperties::IsComingSoon(_episode);
  HideBalloonAtInit();
  if (_goClose) {
    // A locked episode shows the lock; the coming-soon one shows nothing.
    _goClose->SetActive(!_isOpen && !AccountProperties::IsComingSoon(_episode));
    // The lock mark stands still until PlayCloseAni switches its animator on for a touch.
    if (!_isOpen) Switch(_aniClose, false);
  }
}

void LobbyEpisodeScrollItem::ShowBalloon() {
  // Uses the state from the last Select; a locked or coming-soon episode never gets the balloon.
  if (!_isOpen || !_goOpen) return;
  _goOpen->SetActive(true);
  Switch(_aniBalloon, true);
  // Plays from time 0, so the balloon pops up afresh each time it is shown.
  if (_aniBalloon && _aniBalloon->HasState(kBalloonState)) _aniBalloon->Play(kBalloonState, 0, 0);
}

void LobbyEpisodeScrollItem::HideBalloonAtInit() {
  if (_goOpen) _goOpen->SetActive(false);
}

void LobbyEpisodeScrollItem::PlayCloseAni() {
  Switch(_aniClose, true);
  // Starting from time 0 lets repeated touches on a locked episode replay the feedback.
  if (_aniClose && _aniClose->HasState(kLockState)) _aniClose->Play(kLockState, 0, 0);
}

void LobbyEpisodeScrollItem::PlayOpenAni() {
  Switch(_animator, true);
  if (_animator && _animator->HasState(kOpenState)) _animator->Play(kOpenState, 0, 0);
}

}  // namespace WenloSoft
