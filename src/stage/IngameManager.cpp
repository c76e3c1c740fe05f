#include "stage/IngameManager.h"

#include <fmt/format.h>

#include "data/WLDataManager.h"
#include "frame/Loading.h"
#include "frame/popups/PopupSingleton.h"
#include "platform/anim/Tween.h"
#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "player/MyInfo.h"
#include "services/AnalyticsManager.h"
#include "stage/CheckItem.h"
#include "stage/ColorManager.h"
#include "stage/FoundPieces.h"
#include "stage/PieceItem.h"
#include "stage/PinchableScrollRect.h"
#include "stage/StageElements.h"
#include "stage/StageLog.h"
#include "stage/StageProgress.h"
#include "stage/StageServices.h"

namespace WenloSoft {

namespace {
constexpr const char* kTutorialKey = "tutorial_normal";
AccountProperties& Record() { return MyInfo::Instance().account(); }
}  // namespace

// ---------------------------------------------------------------- creation and lifecycle

void IngameManager::BindElements() {
  const Engine::GameObject& root = *gameObject();
  hide_picture = FindElement(root, "hide_picture");
  orignal_image_hide = FindElement(root, "orignal_image_hide");
  change_origin_image_hide = FindElement(root, "change_origin_image_hide");
  pieceObjectTrans = FindElement(root, "pieceObjectTrans");
  checkObejctTrans = FindElement(root, "checkObejctTrans");
  _pieceItem = FindElement(root, "_pieceItem");
  _checkItem = FindElement(root, "_checkItem");
  _templateHideIconItem = FindElement(root, "_templateHideIconItem");
  _transHideIconParent = FindElement(root, "_transHideIconParent");
  _transHideIconParentForGuide = FindElement(root, "_transHideIconParentForGuide");
  _hlg = _transHideIconParent ? _transHideIconParent->GetComponent<Engine::HorizontalLayoutGroup>() : nullptr;
  _goHideBg = FindElement(root, "_goHideBg");
  hint_btn = FindElement(root, "hint_btn");
  _imgHintCooltime = FindComponent<Engine::Image>(root, "_imgHintCooltime");
  if (_imgHintCooltime) {  // the cool-down fill runs round the button
    _imgHintCooltime->type = Engine::ImageType::Filled;
    _imgHintCooltime->fillMethod = Engine::FillMethod::Radial360;
  }
  pause_btn = FindElement(root, "pause_btn");
  _aniStart = FindElement(root, "_aniStart");
  colorManager = FindComponent<ColorManager>(root, "colorManager");
  _boxCollider2D = orignal_image_hide ? orignal_image_hide->GetComponent<BoxCollider2D>() : nullptr;

  const char* required[] = {"hide_picture", "orignal_image_hide", "change_origin_image_hide", "pieceObjectTrans",
                            "checkObejctTrans", "_pieceItem", "_checkItem", "_templateHideIconItem",
                            "_transHideIconParent", "_transHideIconParentForGuide", "colorManager"};
  for (const char* name : required)
    if (!FindElement(root, name)) StageLog::Error(fmt::format("IngameManager: the stage screen has no element {}", name));
  BindFitElements();
}

void IngameManager::WenloAwake() {
  BindElements();

  // Both picture slots: a tap outside every piece is a miss.
  // The picture's buttons are tapped, never focused (the keyboard taps through the cursor).
  for (Engine::GameObject* slot : {orignal_image_hide, change_origin_image_hide})
    if (auto* button = slot ? slot->GetComponent<Engine::Button>() : nullptr) {
      button->onClick.AddListener([this] { OnClickWrongPlace(); });
      button->navigable = false;
    }
  if (auto* button = hint_btn ? hint_btn->GetComponent<Engine::Button>() : nullptr)
    button->onClick.AddListener([this] { OnClickHintBtn(); });
  if (auto* button = pause_btn ? pause_btn->GetComponent<Engine::Button>() : nullptr)
    button->onClick.AddListener([this] { OnClickPauseBtn(false); });
  if (change_origin_image_hide) change_origin_image_hide->SetActive(false);
  if (_boxCollider2D) _boxCollider2D->SetEnabled(true);

  // The pools: every piece takes its own mark, so the first pieces draw on these marks.
  for (int i = 0; i < INITIAL_MARKS; ++i)
    if (auto* mark = CreateCheckItem()) ReleaseCheckItemPool(mark, true);
  for (int i = 0; i < INITIAL_PIECES; ++i) CreatePieceItem();

  if (_tutorialNormal == -1) _tutorialNormal = Engine::Settings().GetInt(kTutorialKey, 0);

  // Back from the background: a stage never resumes without the player's tap.
  _pauseListener = Engine::App().AddPauseListener([this](bool paused) {
    if (paused) return;
    if (Loading::isShow()) return;
    OnClickPauseBtn(true);
  });
  // The application is closing during the stage: the record is saved.
  _quitListener = Engine::App().AddQuitListener([](bool) { Record().SaveData(); });
}

void IngameManager::Start() {
  // The scene change left its touch block up; the stage takes over from here.
  Loading::SetTouchBlock(false);
}

void IngameManager::OnEnable() {
  Engine::App().GetInput().SetMultiTouchEnabled(true);
  ResetBlackCovers();
  orignal_image = orignal_image_hide && orignal_image_hide->activeInHierarchy() ? orignal_image_hide
                                                                               : change_origin_image_hide;
  change_origin_image = orignal_image == orignal_image_hide ? change_origin_image_hide : orignal_image_hide;
  if (_setupTask) StopRoutine(_setupTask);
  _setupTask = StartRoutine(SetUp());
}

void IngameManager::OnDisable() {
  if (hide_picture) hide_picture->rectTransform().SetLocalScale(_originalScale);
  if (_pinchable) _pinchable->ResetScroll();
  Engine::App().GetInput().SetMultiTouchEnabled(false);
}

void IngameManager::Term() {
  for (int* listener : {&_pauseListener, &_quitListener}) {
    if (*listener) Engine::App().RemoveStateListener(*listener);
    *listener = 0;
  }
}

void IngameManager::Update() {
  HandleBackKey();
  HandleShortcutKeys();
}

void IngameManager::HandleShortcutKeys() {
  const Engine::Input& input = Engine::App().GetInput();
  const bool hint = input.GetKeyDown(Engine::Key::H) || input.GetKeyDown(Engine::Key::PadY);
  const bool pause = input.GetKeyDown(Engine::Key::P) || input.GetKeyDown(Engine::Key::PadStart);
  if (!hint && !pause) return;
  // Only over the play itself: a popup or the loading screen has the keys.
  if (Loading::isShow()) return;
  PopupSingleton* popups = PopupSingleton::InstanceIfAny();
  if (popups && (popups->IsCurrentPopupShowing() || popups->isTouchBlockShow())) return;
  // The buttons' own checks apply: a hidden or disabled button does nothing.
  for (auto [wanted, element] : {std::pair{hint, hint_btn}, std::pair{pause, pause_btn}})
    if (wanted && element && element->activeInHierarchy())
      if (auto* button = element->GetComponent<Engine::Button>()) button->Click();
}

void IngameManager::HandleBackKey() {
  if (!Engine::App().GetInput().backKeyDown() || AbstractPopup::isBackButtonConsumed()) return;
  if (Loading::isShow()) return;
  PopupSingleton* popups = PopupSingleton::InstanceIfAny();
  if (popups && popups->isTouchBlockShow()) return;
  // The popup on top is offered the key first; it takes it or refuses it.
  if (popups && popups->OfferBackButton()) return;
  // An open pause popup takes the key itself.
  if (isPause) return;
  // The key is the stage's only when the pause popup really opens.
  if (OnClickPauseBtn(false)) AbstractPopup::ConsumeBackButton();
}

// ---------------------------------------------------------------- set-up

void IngameManager::FailSetup(std::string reason) {
  _setupError = std::move(reason);
  isTouchBlock = true;
  StageLog::Error(_setupError);
}

Engine::Routine IngameManager::SetUp() {
  // 1. The picture area at its starting scale.
  if (_goHideBg) _goHideBg->SetActive(false);
  if (hide_picture) {
    if (!_isSetOriginalScale) {
      _originalScale = hide_picture->rectTransform().localScale();
      _isSetOriginalScale = true;
    }
    hide_picture->rectTransform().SetLocalScale(_originalScale);
  }
  // 2.
  isPause = false;
  _isGameClearPopup = false;
  _setupDone = false;
  _setupError.clear();
  _selectMapDataList.clear();

  // 3. The selected stage and every picture of its image set, requested at once.
  const int32_t level = Record().selectLevel;
  _selectStageData = WLDataManager::Instance().GetstageHRow(level);
  if (!_selectStageData) {
    FailSetup(fmt::format("Stage {}: there is no stage row for this level; the stage cannot be played", level));
    co_return;
  }
  const WLData_imgsetHRow* imageSet = _selectStageData->imgset_id_ref;
  if (!imageSet || imageSet->image_list.empty()) {
    FailSetup(fmt::format("Stage {}: its image set {} is missing or has no picture; the stage cannot be played", level,
                          _selectStageData->imgset_id));
    co_return;
  }
  _selectMapDataList = GetMapDataFiles(*imageSet);

  // 4. Wait for every picture, checking every 0.1 s from the first one not yet in.
  for (size_t i = 0; i < _selectMapDataList.size();) {
    const auto& file = _selectMapDataList[i];
    if (file->isLoaded() || file->failed()) {
      ++i;
      continue;
    }
    co_await Engine::WaitSeconds(0.1);
  }

  // 5.
  isGameDone = false;
  isTouchBlock = true;
  _nFingerTotalTime = _nFingerAccrueTime = 0;
  _currentDiffIndex = 0;
  isHintAni = _isHintCooltime = false;
  if (_imgHintCooltime) _imgHintCooltime->SetFillAmount(0);

  // 6. Pieces of an earlier play back to the pool, last first.
  while (!orignalPieceItems.empty()) orignalPieceItems.back()->InitData(true);

  // 7. The pictures that can be played; every pooled piece parked.
  _tempMapDataList.clear();
  for (const auto& file : _selectMapDataList)
    if (file->isLoaded() && !file->failed()) _tempMapDataList.push_back(file);
  for (PieceItem* piece : pieceObjectPool) {
    piece->gameObject()->SetParent(pieceObjectTrans, false);
    piece->gameObject()->rectTransform().SetLocalPosition({0, 0, 0});
    piece->gameObject()->rectTransform().SetLocalScale({1, 1, 1});
    if (piece->_checkItem) piece->_checkItem->InitState();
  }
  if (_tempMapDataList.empty()) {
    FailSetup(fmt::format("Stage {}: no picture of image set {} could be loaded; the stage cannot be played", level,
                          imageSet->id));
    co_return;
  }

  // 8. One picture at random; the others were loaded and are not used.
  _currentMapfile = _tempMapDataList[Engine::App().GetRandom().Range(0, static_cast<int>(_tempMapDataList.size()))];
  StageLog::Info(fmt::format("Stage {}: picture {} of image set {}", level, _currentMapfile->mapIndex(), imageSet->id));

  // 9. The picture set-up.
  co_await SetPicture();

  // 10. Taps are ignored for one more frame.
  isMissionAni = true;
  co_await Engine::WaitFrames(1);
  isMissionAni = false;

  // 11. The bottom UI, the tutorial check, the start banner, the bar background. A play with
  //     no pieces has already cleared during the set-up: the clear hid the bottom UI, and
  //     neither it nor the tutorial may come back over the clear.
  if (_isGameClearPopup) {
    _setupDone = true;
    co_return;
  }
  LayoutFit();
  SetBottomUIActive(true);
  CheckTutorial();
  ShowStartBanner();
  if (_goHideBg) _goHideBg->SetActive(true);
  _setupDone = true;
  StageLog::Info(fmt::format("Stage {}: playable", level));
}

Engine::Routine IngameManager::SetPicture() {
  co_await Engine::WaitFrames(1);
  for (PieceItem* piece : pieceObjectPool) piece->gameObject()->rectTransform().SetLocalPosition({0, 0, 0});
  co_await SetPieceSpriteList();
  if (orignal_image) {
    orignal_image->SetActive(true);
    if (auto* image = orignal_image->GetComponent<Engine::Image>()) {
      image->SetEnabled(true);
      image->color = {1, 1, 1, 1};
      image->SetSprite(_currentMapfile->GetOrignalSpriteImage());
    }
    if (auto* button = orignal_image->GetComponent<Engine::Button>()) button->SetEnabled(true);
  }
  if (colorManager) colorManager->Initislize(_currentMapfile, orignal_image, remainWrongCount, &orignalPieceItems);
  UpdateHideScrollView();
}

Engine::Routine IngameManager::SetPieceSpriteList() {
  _selection.Clear();
  for (E_Level level : {E_Level::VERY_HARD, E_Level::HARD, E_Level::EASY}) {
    const int n = PieceSelection::MixCount(*_selectStageData, level, _currentDiffIndex);
    if (n == 0) continue;
    _selection._moreAddCount = n;
    for (int attempt = 0; attempt < repeatCount && _selection._moreAddCount > 0; ++attempt) {
      co_await Engine::WaitFrames(1);
      _selection.CheckRectOverlaps(*_currentMapfile, level, n);
    }
    if (_selection._moreAddCount > 0)
      StageLog::Info(fmt::format("Stage picture {}: {} of {} pieces of level {} found room", _currentMapfile->mapIndex(),
                                 n - _selection._moreAddCount, n, LevelTag(level)));
  }
  remainWrongCount = static_cast<int>(_selection._pieceSpriteList.size());
  if (remainWrongCount == 0) ClearStage(1.5, 1.2);
  co_await Engine::WaitSeconds(0.1);
  for (const auto& sprite : _selection._pieceSpriteList)
    SetNomarlPieceItem(orignalPieceItems, orignal_image, sprite, *_currentMapfile, true);
}

void IngameManager::ShowStartBanner() {
  if (!_aniStart) return;
  _aniStart->SetActive(true);
  PlayStageEffect("tf_btn_enter");
  // "show": the banner pops in, stays, and hides when the state ends.
  _aniStart->rectTransform().SetLocalScale({0.5f, 0.5f, 1});
  Engine::Tweens::Scale(*_aniStart, {1, 1, 1}, 0.3).SetEase(Engine::Ease::OutBack);
  Engine::Ref<Engine::GameObject> banner = _aniStart;
  auto hide = [](Engine::Ref<Engine::GameObject> b) -> Engine::Routine {
    co_await Engine::WaitSeconds(BANNER_TIME);
    if (b) b->SetActive(false);
  };
  StartRoutine(hide(banner));
}

// ---------------------------------------------------------------- clear

void IngameManager::ClearStage(double waitFirst, double waitSecond) {
  if (_isGameClearPopup) return;
  _isGameClearPopup = true;
  isGameDone = true;
  StartRoutine(ClearStageRoutine(waitFirst, waitSecond));
}

Engine::Routine IngameManager::ClearStageRoutine(double waitFirst, double waitSecond) {
  ImageScaleToOriginal();
  ApplyStageClearProgress(Record());
  SetBottomUIActive(false);
  co_await Engine::WaitSeconds(waitFirst);
  if (colorManager) colorManager->ShowAllImage();
  PlayStageEffect("tf_clear");
  co_await Engine::WaitSeconds(waitSecond);
  if (_selectStageData && _currentMapfile) RememberFoundPieces(_selectStageData->index(), *_currentMapfile, pieceRectList());
  Record().SaveData();
  if (_selectStageData)
    AnalyticsManager::EventLog(AnalyticsEvents::STAGE_CLEAR, AnalyticsEvents::PARAM_STAGE_ID,
                               static_cast<int64_t>(_selectStageData->index()));
  if (auto& show = GetStageServices().showClearPopup)
    show();
  else
    StageLog::Error("Stage: the stage-clear popup is not available; the stage stays on its picture");
}

// ---------------------------------------------------------------- bottom UI and view

void IngameManager::SetBottomUIActive(bool isShow) {
  for (Engine::GameObject* element : {hint_btn, pause_btn, _goHideBg})
    if (element) element->SetActive(isShow);
}

void IngameManager::ImageScaleToOriginal() {
  if (hide_picture) Engine::Tweens::Scale(*hide_picture, _originalScale, SCALE_DELAY);
  if (_pinchable) _pinchable->ResetScroll();
}

bool IngameManager::IsPictureButton(const Engine::Button* button) const {
  if (!button) return false;
  const Engine::GameObject* element = button->gameObject();
  for (const Engine::GameObject* holder : {orignal_image_hide, change_origin_image_hide, pieceObjectTrans})
    if (holder && element->IsChildOf(holder)) return true;
  return false;
}

bool IngameManager::OnClickPauseBtn(bool isApplicationPause) {
  if (isPause) return false;
  if (isApplicationPause ? isGameDone : IsTapBlocked()) return false;
  auto& show = GetStageServices().showPausePopup;
  if (!show) {
    StageLog::Error("Stage: the pause popup is not available");
    return false;
  }
  isPause = true;
  PlayStageEffect("menu_select");
  if (_boxCollider2D) _boxCollider2D->SetEnabled(false);
  Engine::Ref<IngameManager> self = this;
  show([self] {
    if (!self) return;
    self->isPause = false;
    if (self->_boxCollider2D) self->_boxCollider2D->SetEnabled(true);
  });
  return true;
}

void IngameManager::CheckTutorial() {
  auto& show = GetStageServices().showTutorialPopup;
  // Without the tutorial popup the one-time tutorial is kept for when it exists.
  if (!show || _tutorialNormal != 0) {
    isTouchBlock = false;
    _tutorialPending = false;
    return;
  }
  _tutorialNormal = 1;
  Engine::Settings().SetInt(kTutorialKey, 1);
  Engine::Settings().Commit();
  isTouchBlock = true;
  _tutorialPending = true;
  auto routine = [](Engine::Ref<IngameManager> self) -> Engine::Routine {
    co_await Engine::WaitSeconds(1.8);
    while (self && self->isPause) co_await Engine::WaitSeconds(0.1);
    if (!self) co_return;
    GetStageServices().showTutorialPopup([self] {
      if (self) self->CheckTutorial();
    });
  };
  StartRoutine(routine(this));
}

void IngameManager::OnClickHintBtn() {
  PlayStageEffect("menu_select");
  if (IsTapBlocked()) return;
  StartRoutine(HintRoutine());
}

void IngameManager::OnPinch() {
  // A zoom the player makes hides the pulse (it would no longer sit on its piece); the view's
  // own ease back to 1 is the hint's doing and must not hide the pulse it is about to show.
  const bool playerZoom = !_pinchable || !_pinchable->isEasingBack();
  if (playerZoom && !orignalPieceItems.empty()) orignalPieceItems.front()->HideHintAni();
  _nFingerTotalTime += PINCH_BLOCK;
  StartRoutine(FingerWaiter());
}

Engine::Routine IngameManager::FingerWaiter() {
  // Every running waiter adds its own frame time to the shared account, so a run of
  // notifications blocks for less than PINCH_BLOCK each; the first waiter to see the account
  // settled lifts the block and the others end with it.
  for (;;) {
    if (_nFingerAccrueTime < _nFingerTotalTime) {
      isTouchBlock = true;
      _nFingerAccrueTime += static_cast<float>(Engine::App().GetTime().deltaTime());
      co_await Engine::WaitFrames(1);
      continue;
    }
    // The block was the pinch's alone: a stage still setting up (or broken) and the pending
    // tutorial keep theirs.
    isTouchBlock = !_setupDone || !_setupError.empty() || _tutorialPending;
    _nFingerAccrueTime = _nFingerTotalTime = 0;
    co_return;
  }
}

Engine::Routine IngameManager::HintRoutine() {
  if (isHintAni || _isHintCooltime || orignalPieceItems.empty()) co_return;
  ImageScaleToOriginal();
  isHintAni = true;
  _isHintCooltime = true;
  const auto* row = WLDataManager::Instance().GetcommonRow(1);
  const float total = row ? static_cast<float>(row->value) : 0.0f;
  auto cooldown = [](Engine::Ref<IngameManager> self, float totalTime) -> Engine::Routine {
    float t = 0;
    while (self) {
      t += static_cast<float>(Engine::App().GetTime().deltaTime());
      if (self->_imgHintCooltime) self->_imgHintCooltime->SetFillAmount(totalTime > 0 ? 1 - t / totalTime : 0);
      if (t >= totalTime) {
        if (self->_imgHintCooltime) self->_imgHintCooltime->SetFillAmount(0);
        self->_isHintCooltime = false;
        co_return;
      }
      co_await Engine::WaitFrames(1);
    }
  };
  StartRoutine(cooldown(this, total));
  co_await Engine::WaitSeconds(0.2);
  PlayStageEffect("tf_hint");
  if (!orignalPieceItems.empty()) orignalPieceItems.front()->UseHintItem();
  Record().SetisHintUse(false);
}


}  // namespace WenloSoft
