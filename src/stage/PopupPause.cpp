/*
 * Runs the pause popup: sliders write straight into the shared player options, and an animation
 * brackets each opening and closing. Show and Hide share isPlayAni and _aniTask, so a close asked
 * for while either animation holds the flag is dropped, not queued. Close clicks and the back key
 * both end in Hide, which removes the popup and saves the options only in its animation's
 * callback. Leaving the stage goes another way: the confirmation's yes starts a scene change and
 * never passes through Hide.
 */
#include "stage/PopupPause.h"

#include "data/WLDataRows.h"
#include "frame/SceneChangeManager.h"
#include "frame/SceneElements.h"
#include "frame/popups/PopupSingleton.h"
#include "frame/popups/PopupTexts.h"
#include "frame/sound/WLSound.h"
#include "frame/sound/WLSoundPlayerBase.h"
#include "frame/ui/AnimationWidgets.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "player/AccountProperties.h"
#include "player/MyInfo.h"
#include "services/AnalyticsManager.h"

namespace WenloSoft {

namespace {
OptionProperties& Options() {
  return MyInfo::Instance().option();
}
}  // namespace

void PopupPause::WenloAwake() {
  AnimatorPopup::WenloAwake();
  // The stage leaves the back key to an open pause popup, which answers it itself.
  _bApplyAndroidBackButton = false;
  // Opened often during a stage: kept in the stack instead of loaded for every pause.
  destroyAfterUse = false;
  Engine::GameObject& root = *gameObject();
  _btnClose = FindComponent<Engine::Button>(root, "_btnClose");
  _btnApply = FindComponent<Engine::Button>(root, "_btnApply");
  _btnQuit = FindComponent<Engine::Button>(root, "_btnQuit");
  _btnQuitYes = FindComponent<Engine::Button>(root, "_btnQuitYes");
  _btnQuitNo = FindComponent<Engine::Button>(root, "_btnQuitNo");
  _sliderEffect = FindComponent<Engine::Slider>(root, "_sliderEffect");
  _sliderBGM = FindComponent<Engine::Slider>(root, "_sliderBGM");
  _goQuitPopup = FindElement(root, "_goQuitPopup");
  _goWarning = FindElement(root, "_goWarning");
  _ani = FindComponent<Engine::Animator>(root, "_ani");
  // Listeners are attached here and not in Show, which runs again for every pause of this kept
  // popup: added there, they would pile up and one click would run its handler several times.
  if (_btnQuit) _btnQuit->onClick.AddListener([this] { OnClickQuit(); });
  for (Engine::Button* close : {_btnClose, _btnApply})
    if (close) close->onClick.AddListener([this] { OnClickClose(); });
  if (_sliderEffect) _sliderEffect->onValueChanged.AddListener([this](float v) { OnChangeEffectVolume(v); });
  if (_sliderBGM) _sliderBGM->onValueChanged.AddListener([this](float v) { OnChangeBGMVolume(v); });
  if (_btnQuitYes) _btnQuitYes->onClick.AddListener([this] { OnClickQuitYes(); });
  if (_btnQuitNo) _btnQuitNo->onClick.AddListener([this] { OnClickQuitNo(); });
}

void PopupPause::SetPopupShowType() {
  _ePopupShowType = E_PopupShowType::SEMI_HIDE;
}

void PopupPause::SetButtonsInteractable(bool interactable) {
  for (Engine::Button* button : {_btnClose, _btnApply, _btnQuit, _btnQuitYes, _btnQuitNo})
    if (button) button->interactable = interactable;
}

void PopupPause::ShowQuitPopup(bool show) {
  if (_goQuitPopup) _goQuitPopup->SetActive(show);
}

void PopupPause::Show() {
  AnimatorPopup::Show();
  ShowQuitPopup(false);
  // Set without notifying, so that loading the stored volumes does not run the change handlers,
  // which would write them back and set the players again.
  if (_sliderEffect) _sliderEffect->SetValueWithoutNotify(Options().effectVolume);
  if (_sliderBGM) _sliderBGM->SetValueWithoutNotify(Options().bgmVolume);
  UpdateWarning();
  // The last Hide left the buttons off, and the same popup object is shown again.
  SetButtonsInteractable(true);
  Engine::App().GetInput().SetMultiTouchEnabled(false);
  isPlayAni = true;
  // A leftover animation is stopped before the flag's new owner starts, so its callback cannot
  // clear isPlayAni in the middle of this one.
  if (_aniTask) StopRoutine(_aniTask);
  _aniTask = StartRoutine(AnimationPlayer::PlayAnimatorState(_ani, STATE_SHOW, SHOW_DONE, [this] {
    _aniTask = {};
    isPlayAni = false;
  }));
}

void PopupPause::Hide() {
  // Refuses while the popup is still opening, already closing or hidden.
  if (isPlayAni || IsHide()) return;
  isPlayAni = true;
  Engine::App().GetInput().SetMultiTouchEnabled(true);
  SetButtonsInteractable(false);
  ShowQuitPopup(false);
  if (_aniTask) StopRoutine(_aniTask);
  _aniTask = StartRoutine(AnimationPlayer::PlayAnimatorState(_ani, STATE_HIDE, [this] {
    _aniTask = {};
    // The base class's Hide is called by name: the popup's own would return at once, as isPlayAni
    // is still set here.
    AnimatorPopup::Hide();
    isPlayAni = false;
    // The volumes reach storage only now, when the popup has gone.
    Options().SaveData();
  }));
}

void PopupPause::OnClickClose() {
  // The sound comes before Hide decides, so a press that Hide refuses is still heard.
  PopupTexts::PlayEffect("menu_select");
  Hide();
}

void PopupPause::OnChangeEffectVolume(float value) {
  Options().effectVolume = value;
  // The option is stored even when no sound object exists; only the live change is skipped.
  if (WLSound* sound = WLSound::InstanceIfAny()) sound->effect().Setvolume(value);
}

void PopupPause::OnChangeBGMVolume(float value) {
  Options().bgmVolume = value;
  if (WLSound* sound = WLSound::InstanceIfAny()) sound->bgm().Setvolume(value);
  UpdateWarning();
}

void PopupPause::UpdateWarning() {
  if (_goWarning) _goWarning->SetActive(Options().bgmVolume <= 0);
}

void PopupPause::OnClickQuit() {
  PopupTexts::PlayEffect("menu_select");
  ShowQuitPopup(true);
  // The notice gives way to the confirmation; OnClickQuitNo brings it back through UpdateWarning
  // if the music is still at 0.
  if (_goWarning) _goWarning->SetActive(false);
}

void PopupPause::OnClickQuitNo() {
  PopupTexts::PlayEffect("menu_select");
  ShowQuitPopup(false);
  UpdateWarning();
}

bool PopupPause::CloseQuitPopup() {
  if (!_goQuitPopup || !_goQuitPopup->activeSelf()) return false;
  OnClickQuitNo();
  return true;
}

void PopupPause::OnClickQuitYes() {
  PopupTexts::PlayEffect("menu_select");
  Engine::App().GetInput().SetMultiTouchEnabled(false);
  // The handle is never cleared here, so a second yes neither logs the failure again nor starts
  // another scene change.
  if (_sceneChangeTask) return;
  if (const WLData_stageHRow* stage = AccountProperties::GetSelectStageData())
    AnalyticsManager::EventLog(AnalyticsEvents::STAGE_FAIL, AnalyticsEvents::PARAM_STAGE_ID,
                               static_cast<int64_t>(stage->index()));
  _sceneChangeTask = SceneChangeManager::ChangeScene(E_Scene::Lobby);
}

void PopupPause::LateUpdate() {
  // Hidden, covered by another popup or behind the touch block, this popup leaves the key
  // unconsumed for others.
  if (!Engine::App().GetInput().backKeyDown() || isBackButtonConsumed() || IsHide()) return;
  PopupSingleton* stack = PopupSingleton::InstanceIfAny();
  if (!stack || stack->currentPopup() != this || stack->isTouchBlockShow()) return;
  ConsumeBackButton();
  if (!CloseQuitPopup()) OnClickClose();
}

}  // namespace WenloSoft
