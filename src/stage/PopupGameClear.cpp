#include "stage/PopupGameClear.h"

#include <fmt/format.h>

#include "data/WLDataManager.h"
#include "data/WLDataRows.h"
#include "frame/SceneChangeManager.h"
#include "frame/SceneElements.h"
#include "frame/popups/PopupSingleton.h"
#include "frame/popups/PopupTexts.h"
#include "frame/ui/AnimationWidgets.h"
#include "frame/ui/WLText.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "player/AccountProperties.h"
#include "player/MyInfo.h"
#include "services/WLGpgs.h"
#include "stage/FitToScreen.h"
#include "stage/IngameManager.h"
#include "stage/StageLog.h"

namespace WenloSoft {

void PopupGameClear::WenloAwake() {
  AbstractPopup::WenloAwake();
  // The popup answers the back key itself (LateUpdate), not through the stack.
  _bApplyAndroidBackButton = false;
  Engine::GameObject& root = *gameObject();
  _rectTitle = FindElement(root, "_rectTitle");
  _rectContent = FindElement(root, "_rectContent");
  _btnClose = FindComponent<Engine::Button>(root, "_btnClose");
  _txtTitle = FindComponent<WLText>(root, "_txtTitle");
  _txtDesc = FindComponent<WLText>(root, "_txtDesc");
  _aniDesc = FindComponent<Engine::Animator>(root, "_aniDesc");
  if (_btnClose) _btnClose->onClick.AddListener([this] { OnClickClose(); });
}

void PopupGameClear::SetPopupShowType() {
  _ePopupShowType = E_PopupShowType::SEMI_HIDE;
}

int32_t PopupGameClear::ClearedStageId(const AccountProperties& record) {
  // A clear of the newest stage has already moved selectLevel on to the next one.
  return record.isClearedNewLevel ? record.selectLevel - 1 : record.selectLevel;
}

void PopupGameClear::SetStoryTexts(int32_t stageId) {
  std::string title, desc;
  const WLData_stageHRow* stage = WLDataManager::Instance().GetstageHRow(stageId);
  const WLData_imgsetHRow* imageSet = stage ? stage->imgset_id_ref : nullptr;
  if (!imageSet) {
    StageLog::Error(fmt::format("PopupGameClear: stage {} has no {}; the story stays empty", stageId,
                                stage ? "image set" : "stage row"));
  } else {
    if (imageSet->after_text_title != NO_TEXT) title = PopupTexts::LocalString(imageSet->after_text_title);
    desc = PopupTexts::LocalString(imageSet->after_text);
  }
  if (_txtTitle) _txtTitle->ChangeText(title);
  if (_txtDesc) _txtDesc->ChangeText(desc);
}

void PopupGameClear::PlaceTextBlocks(bool isChangeHorizontal, float pictureLeft) {
  for (Engine::GameObject* block : {_rectTitle, _rectContent}) {
    if (!block) continue;
    Engine::RectTransform& rect = block->rectTransform();
    if (isChangeHorizontal) {
      // pictureLeft is a scene x; 78 layout units of the blocks' parent space to its right.
      const float parentScale = rect.localScale().x != 0 ? rect.lossyScale().x / rect.localScale().x : 1;
      Engine::Vector3 at = rect.position();
      at.x = pictureLeft + TEXT_LEFT * parentScale;
      rect.SetPosition(at);
    } else {
      // The vertical layout position is kept as the screen places it.
      rect.SetAnchoredPosition({TEXT_LEFT, rect.anchoredPosition().y});
    }
  }
}

void PopupGameClear::Show() {
  AbstractPopup::Show();
  Engine::App().GetInput().SetMultiTouchEnabled(false);
  _isCompleteAni = false;
  SetStoryTexts(ClearedStageId(MyInfo::Instance().account()));
  // The picture is narrowed horizontally only by the fitting of very wide screens.
  IngameManager* stage = IngameManager::InstanceIfAny();
  const bool narrowed = stage && stage->_fitToScreen && stage->_fitToScreen->isChangeHorizontal();
  PlaceTextBlocks(narrowed, stage ? stage->GetOriginalImageLeftPosition() : 0);
  // Every episode achievement earned so far is reported again at each clear.
  WLGpgs::Instance()->CheckAchievements();

  if (_showTask) StopRoutine(_showTask);
  if (_loopTask) StopRoutine(_loopTask);
  if (_aniDesc) {
    _showTask = StartRoutine(AnimationPlayer::PlayAnimatorState(_aniDesc, STATE_SHOW, [this] {
      _showTask = {};
      OnPlayAni();
    }));
  } else {
    OnPlayAni();
  }
  auto loop = [](PopupGameClear* self) -> Engine::Routine {
    co_await Engine::WaitSeconds(LOOP_DELAY);
    if (self->_aniDesc) self->_aniDesc->Play(STATE_LOOP);
  };
  _loopTask = StartRoutine(loop(this));
}

void PopupGameClear::OnPlayAni() {
  _isCompleteAni = true;
}

void PopupGameClear::OnClickClose() {
  if (_isCompleteAni) {
    if (!_sceneChangeTask) _sceneChangeTask = SceneChangeManager::ChangeScene(E_Scene::Lobby);
    return;
  }
  // The first press only skips the story's animation to its end.
  _isCompleteAni = true;
  if (_showTask) StopRoutine(_showTask);
  _showTask = {};
  if (_aniDesc) _aniDesc->Play(STATE_SHOW, -1, 1);
}

void PopupGameClear::LateUpdate() {
  if (!Engine::App().GetInput().backKeyDown() || isBackButtonConsumed()) return;
  PopupSingleton* stack = PopupSingleton::InstanceIfAny();
  if (!stack || stack->currentPopup() != this) return;
  ConsumeBackButton();
  OnClickClose();
}

}  // namespace WenloSoft
