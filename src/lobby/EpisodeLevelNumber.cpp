/*
 * Shows one level in the lobby's row, with its locked, open and selected looks, and reports
 * touches to its owner. SetData prepares it invisible, PlayAni starts the timer that reveals it,
 * and StopAni cancels that timer. The open state is kept in the button's interactable flag and the
 * selected state in the ring's active flag, so the queries read the elements themselves. The
 * static selectNumber lets a clicked number unselect the previous one without knowing its
 * siblings.
 */
#include "lobby/EpisodeLevelNumber.h"

#include <string>

#include "frame/SceneElements.h"
#include "frame/popups/PopupTexts.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "player/MyInfo.h"

namespace WenloSoft {

namespace {
constexpr const char* kAppearState = "Lvopen";
}

void EpisodeLevelNumber::Awake() {
  Bind();
}

void EpisodeLevelNumber::Bind() {
  if (_bound) return;
  // The flag also guards the listener below: binding twice would run OnClickLevel twice for one
  // click.
  _bound = true;
  Engine::GameObject& root = *gameObject();
  _goLevelSelect = FindElement(root, "_goLevelSelect");
  _goLevelOpen = FindElement(root, "_goLevelOpen");
  _goLevelLock = FindElement(root, "_goLevelLock");
  _txtLevelSelect = FindComponent<Engine::Text>(root, "_txtLevelSelect");
  _txtLevelOpen = FindComponent<Engine::Text>(root, "_txtLevelOpen");
  _txtLevelLock = FindComponent<Engine::Text>(root, "_txtLevelLock");
  _btnLevel = FindComponent<Engine::Button>(root, "_btnLevel");
  _canvasGroup = root.GetComponent<Engine::CanvasGroup>();
  _aniOpen = root.GetComponent<Engine::Animator>();
  if (_btnLevel) _btnLevel->onClick.AddListener([this] { OnClickLevel(); });
}

void EpisodeLevelNumber::OnDestroy() {
  StopAni();
  // Another number may have been selected since, so the shared reference is cleared just when it
  // points here.
  if (selectNumber.get() == this) selectNumber = {};
}

void EpisodeLevelNumber::SetData(int32_t realLevel, int32_t displayLevel,
                                 std::function<void(int32_t)> callback) {
  Bind();
  if (_canvasGroup) _canvasGroup->alpha = 0;
  if (_aniOpen) _aniOpen->SetEnabled(false);
  _delegateClick = std::move(callback);
  _realLevel = realLevel;
  // Named by place, so a script (and a reader of the scene tree) can tell the numbers apart.
  gameObject()->SetName("EpisodeLevelNumber_" + std::to_string(displayLevel));
  const std::string label = std::to_string(displayLevel);
  for (Engine::Text* text : {_txtLevelSelect, _txtLevelOpen, _txtLevelLock})
    if (text) text->SetText(label);
  // With a highest level of 25, levels up to and including 25 are open and 26 is locked.
  SetOpen(MyInfo::Instance().account().highestLevel >= realLevel);
  // The first number sits at x = 0 and the third at 2 x 63 = 126; the panel centres the row by
  // moving the parent.
  rectTransform().SetAnchoredPosition({static_cast<float>(displayLevel - 1) * SPACING, 0});
}

void EpisodeLevelNumber::Select(bool isSelect) {
  Bind();
  if (_goLevelSelect) _goLevelSelect->SetActive(isSelect);
  if (isSelect) selectNumber = this;
}

void EpisodeLevelNumber::SetOpen(bool isOpen) {
  Bind();
  if (_goLevelOpen) _goLevelOpen->SetActive(isOpen);
  if (_goLevelLock) _goLevelLock->SetActive(!isOpen);
  if (_btnLevel) _btnLevel->interactable = isOpen;
}

bool EpisodeLevelNumber::isSelected() const {
  return _goLevelSelect && _goLevelSelect->activeSelf();
}

bool EpisodeLevelNumber::isOpen() const {
  return _btnLevel && _btnLevel->interactable;
}

void EpisodeLevelNumber::OnClickLevel() {
  if (!isOpen()) return;  // a locked number takes no touch
  PopupTexts::PlayEffect("menu_select");
  // The previous number is unselected first; if it is this same number, Select(true) turns its
  // ring back on.
  if (EpisodeLevelNumber* previous = selectNumber.get()) previous->Select(false);
  Select(true);
  if (_delegateClick) _delegateClick(_realLevel);
}

void EpisodeLevelNumber::PlayAni(int index) {
  // A restart replaces the pending appearance, so a number has at most one timer and _appearTimer
  // refers to it.
  StopAni();
  _appearTimer = StartRoutine(Appear(static_cast<double>(index) * APPEAR_INTERVAL));
}

Engine::Routine EpisodeLevelNumber::Appear(double delay) {
  // Even the first waits for the next frame, so a hide in the frame of the start (the lobby's
  // opening) does not keep it hidden; the n-th number appears (n - 1) x 0.2 s after the start.
  co_await Engine::WaitSeconds(delay);
  // The panel may have hidden the number while the timer ran, so it is activated again before it
  // is made opaque.
  gameObject()->SetActive(true);
  if (_canvasGroup) _canvasGroup->alpha = 1;
  if (_aniOpen) {
    _aniOpen->SetEnabled(true);
    if (_aniOpen->HasState(kAppearState)) _aniOpen->Play(kAppearState, 0, 0);
  }
}

void EpisodeLevelNumber::StopAni() {
  if (_appearTimer) StopRoutine(_appearTimer);
  _appearTimer = {};
}

}  // namespace WenloSoft
