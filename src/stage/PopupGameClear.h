// PopupGameClear: the stage-clear popup, shown by the stage's clear through the popup stack. It
// tells the short story of the cleared picture — the image set's title and text in the current
// language — and sends the player back to the lobby when it is closed.
// - Show: multi-touch off; the texts of the cleared stage (the record's selectLevel, one less
//   when the clear has just moved it on: isClearedNewLevel); the text blocks placed (below);
//   "show" on _aniDesc, then _isCompleteAni; "loop" 5 s after the show whatever happened.
// - Close (_btnClose, and the back key while this popup is on top): while "show" runs the first
//   press only skips it to its end; once it has ended the scene change to the lobby starts, once.
// - The stack's own back-key handling is refused: the popup checks the key itself after every
//   frame's updates (LateUpdate), so it also sees a key the stage's controller left unconsumed.
// Placement: when the view fitting narrowed the picture horizontally, both blocks sit 78 units
// right of the picture's left edge (their height kept); otherwise their layout x is 78.
// Elements: "_rectTitle" (with "_txtTitle"), "_rectContent" (with "_txtDesc"), "_btnClose",
// "_aniDesc" (the animator with the states "show" and "loop"). Lives and dies with the stage
// scene (destroyed after use). Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "frame/popups/AbstractPopup.h"
#include "platform/core/Routine.h"

namespace Engine {
class Animator;
class Button;
class GameObject;
}  // namespace Engine

namespace WenloSoft {

class AccountProperties;
class WLText;

class PopupGameClear : public AbstractPopup {
 public:
  static constexpr float TEXT_LEFT = 78;
  static constexpr double LOOP_DELAY = 5;
  static constexpr const char* STATE_SHOW = "show";
  static constexpr const char* STATE_LOOP = "loop";
  // Image-set cells that hold no string.
  static constexpr int32_t NO_TEXT = -999;

  Engine::GameObject* _rectTitle = nullptr;
  Engine::GameObject* _rectContent = nullptr;
  Engine::Button* _btnClose = nullptr;
  WLText* _txtTitle = nullptr;
  WLText* _txtDesc = nullptr;
  Engine::Animator* _aniDesc = nullptr;
  bool _isCompleteAni = false;
  Engine::RoutineHandle _sceneChangeTask;

  // The stage that was just cleared, read from the record after the clear's progress step.
  static int32_t ClearedStageId(const AccountProperties& record);
  // The title and text of that stage's image set in the current language (the title empty when
  // the set has none). A stage without a row or an image set logs and leaves both empty.
  void SetStoryTexts(int32_t stageId);
  // The horizontal placement of the two text blocks (see the header comment); pictureLeft is
  // the scene x of the picture's left edge.
  void PlaceTextBlocks(bool isChangeHorizontal, float pictureLeft);

  void OnClickClose();
  void OnPlayAni();

  void WenloAwake() override;
  void SetPopupShowType() override;
  void Show() override;

 protected:
  void LateUpdate() override;

 private:
  Engine::RoutineHandle _showTask;
  Engine::RoutineHandle _loopTask;
};

}  // namespace WenloSoft
