// IngameManager: the controller of the stage scene "03_Ingame" — one per scene, made and
// destroyed with it (a scene singleton: InstanceIfAny() answers the live one). It reads the selected stage from the
// player record, loads every picture of the stage's image set, draws one, chooses the pieces
// without overlap (one attempt per frame), places them, prepares the colour reveal and the
// mission bar, runs the play (finds, misses, check-offs) and performs the clear: progress, save,
// the "h_stage_clear" event and the clear popup.
//
// Timeline (manual clock, 60 fps): the set-up waits for every picture (checked every 0.1 s),
// waits a frame, runs the piece attempts one per frame, waits 0.1 s, places the pieces, shows
// the picture, builds the bar (icon k appears after k x 0.2 s), blocks taps for one more frame
// (isMissionAni), then shows the bottom UI and the start banner ("tf_btn_enter"). The clear
// waits 1.5 s, expands every splash ("tf_clear"), waits 1.2 s, then saves, logs and shows the
// popup. A tap counts only while isGameDone, isTouchBlock and isMissionAni are all false.
//
// Elements are bound by name when the screen is made (see content/Resource/ingame/03_Ingame).
// Bad data: a picture whose stage object is missing or broken is left out of the draw (logged);
// when no picture of the set can be played, or the level has no stage row or image set, the
// set-up stops with an error line and setupError() says why (taps stay blocked).
// Parts that later screens add: the hint's record flag, the tutorial and pause popups and the
// view fitting and pinch zoom reach the controller through OnClickHintBtn, CheckTutorial,
// OnClickPauseBtn and ImageScaleToOriginal.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "frame/WLSceneSingleton.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "stage/MapDataFile.h"
#include "stage/PieceSelection.h"

namespace Engine {
class Button;
class GameObject;
class HorizontalLayoutGroup;
class Image;
}  // namespace Engine

namespace WenloSoft {

struct WLData_stageHRow;
class BoxCollider2D;
class CheckItem;
class ColorManager;
class FitToScreen;
class IngameBlackCover;
class PinchableScrollRect;
class HideIconItem;
class PieceItem;

class IngameManager : public WLSceneSingleton<IngameManager> {
 public:
  static constexpr float SCALE_DELAY = 0.2f;
  static constexpr int repeatCount = PieceSelection::repeatCount;
  static constexpr double BANNER_TIME = 1.5;  // the start banner's "show"
  static constexpr int INITIAL_MARKS = 10;
  static constexpr int INITIAL_PIECES = 12;
  static constexpr float PINCH_BLOCK = 0.6f;  // seconds of blocked taps per pinch notification

  // --- State (names as the game documents them) ---
  const WLData_stageHRow* _selectStageData = nullptr;
  std::vector<MapDataFilePtr> _selectMapDataList;
  std::vector<MapDataFilePtr> _tempMapDataList;
  MapDataFilePtr _currentMapfile;
  int _currentDiffIndex = 0;
  int remainWrongCount = 0;
  int RemainWrongCount() const { return remainWrongCount; }
  std::vector<PieceItem*> orignalPieceItems;
  bool isGameDone = false;
  bool isTouchBlock = true;
  bool isMissionAni = false;
  bool isHintAni = false;
  bool _isHintCooltime = false;
  bool isPause = false;
  int _tutorialNormal = -1;
  bool _isSetOriginalScale = false;
  Engine::Vector3 _originalScale{1, 1, 1};
  float _nFingerTotalTime = 0;
  float _nFingerAccrueTime = 0;

  bool isGameClearPopup() const { return _isGameClearPopup; }
  const std::vector<SpritePtr>& pieceSpriteList() const { return _selection._pieceSpriteList; }
  const std::vector<PieceRect>& pieceRectList() const { return _selection._pieceRectList; }
  const MapDataFilePtr& currentMapFile() const { return _currentMapfile; }
  // The set-up has ended and the play runs (or has ended).
  bool isSetupDone() const { return _setupDone; }
  // Why the set-up stopped, or empty.
  const std::string& setupError() const { return _setupError; }
  bool IsTapBlocked() const { return isGameDone || isTouchBlock || isMissionAni; }

  // --- Screen elements ---
  Engine::GameObject* hide_picture = nullptr;
  Engine::GameObject* orignal_image_hide = nullptr;
  Engine::GameObject* change_origin_image_hide = nullptr;
  Engine::GameObject* orignal_image = nullptr;
  Engine::GameObject* change_origin_image = nullptr;
  Engine::GameObject* pieceObjectTrans = nullptr;
  Engine::GameObject* checkObejctTrans = nullptr;
  Engine::GameObject* _pieceItem = nullptr;
  Engine::GameObject* _checkItem = nullptr;
  Engine::GameObject* _templateHideIconItem = nullptr;
  Engine::GameObject* _transHideIconParent = nullptr;
  Engine::GameObject* _transHideIconParentForGuide = nullptr;
  Engine::HorizontalLayoutGroup* _hlg = nullptr;
  Engine::GameObject* _goHideBg = nullptr;
  Engine::GameObject* hint_btn = nullptr;
  Engine::Image* _imgHintCooltime = nullptr;
  Engine::GameObject* pause_btn = nullptr;
  Engine::GameObject* _aniStart = nullptr;
  ColorManager* colorManager = nullptr;
  BoxCollider2D* _boxCollider2D = nullptr;

  // --- View fitting and zoom (IngameManagerFit.cpp) ---
  FitToScreen* _fitToScreen = nullptr;
  IngameBlackCover* _ingameBlackCover = nullptr;
  PinchableScrollRect* _pinchable = nullptr;
  std::vector<Engine::GameObject*> blackCoversWidth;
  std::vector<Engine::GameObject*> blackCoversHeight;
  Engine::Vector2 _vecPauseOriginal;
  Engine::Vector2 _vecHintOriginal;
  float _vecHideBottomOriginalBottom = 0;
  float _vecHideBottomOriginalTop = 0;
  // Covers, buttons and bar after the fit (the end of the set-up, and after a resize).
  void LayoutFit();

  // --- Pools and the bar ---
  std::vector<PieceItem*> pieceObjectPool;
  std::vector<CheckItem*> checkObejctPool;
  std::vector<HideIconItem*> _listHideIconItem;
  std::vector<HideIconItem*> _listHideIconItemForGuide;
  std::vector<HideIconItem*> _listHideIconItemPool;

  // --- Play ---
  void ClearStage(double waitFirst, double waitSecond);
  void OnClickPieceItem(const std::string& name);
  void UpdateRemainMissionCount();
  void OnClickWrongPlace();
  void CheckHideIcon(const std::string& name);
  void OnCheckAni();
  void UpdateHideScrollView();
  void SetNomarlPieceItem(std::vector<PieceItem*>& list, Engine::GameObject* parent, const SpritePtr& sprite,
                          MapDataFile& mapData, bool isShow);
  PieceItem* GetPieceItemPool();
  void ReleasePieceItemPool(PieceItem* item, bool isPositionReset);
  CheckItem* GetCheckItemPool();
  void ReleaseCheckItemPool(CheckItem* item, bool isPositionReset);
  HideIconItem* GetHideIconFromPool(bool isForGuide);

  // --- Entry points of the bottom UI and the view ---
  void OnClickHintBtn();
  // The zoom view's callback, on every frame a pinch moves or its zoom eases: hides the hint
  // pulse's image and blocks taps for PINCH_BLOCK more seconds of frame time (see the waiter).
  void OnPinch();
  // Answers whether the pause popup was opened.
  bool OnClickPauseBtn(bool isApplicationPause);
  void CheckTutorial();
  void ImageScaleToOriginal();
  void SetBottomUIActive(bool isShow);
  float GetOriginalImageLeftPosition() const;
  bool IsPictureButton(const Engine::Button* button) const;

 protected:
  void WenloAwake() override;
  void Term() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void BindElements();
  void BindFitElements();
  void ResetBlackCovers();
  Engine::Routine SetUp();
  Engine::Routine SetPicture();
  Engine::Routine SetPieceSpriteList();
  Engine::Routine ClearStageRoutine(double waitFirst, double waitSecond);
  Engine::Routine HintRoutine();
  Engine::Routine FingerWaiter();
  void FailSetup(std::string reason);
  void ShowStartBanner();
  void HandleBackKey();
  // H / controller Y: the hint button; P / controller Start: the pause button.
  void HandleShortcutKeys();
  PieceItem* CreatePieceItem();
  CheckItem* CreateCheckItem();

  PieceSelection _selection;
  bool _isGameClearPopup = false;
  bool _setupDone = false;
  bool _tutorialPending = false;  // the one-time tutorial holds isTouchBlock until it has gone
  std::string _setupError;
  Engine::RoutineHandle _setupTask;
  int _pauseListener = 0;
  int _quitListener = 0;
};

}  // namespace WenloSoft
