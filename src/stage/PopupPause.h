// PopupPause: the stage's pause popup, opened by the stage controller's OnClickPauseBtn (pause
// button, back key, return from the background) through the popup stack.
// - Show: the sliders take the options' volumes, the five buttons become interactive, the quit
//   confirmation and (unless the music is at 0) the notice are hidden, multi-touch is off;
//   "show" plays on _ani and isPlayAni clears once it has passed 75 % of its length.
// - Close (_btnClose, _btnApply, the back key): "menu_select", then Hide, which does nothing
//   while isPlayAni is set; otherwise "hide" plays with the buttons off and multi-touch on, and
//   at its end the popup goes (the stage's on-hide action runs) and the options are saved.
// - Sliders: the options' volume and the player's volume follow at once; the music slider also
//   updates the notice _goWarning, shown exactly while the music volume is 0. The volumes are
//   written to storage only when the popup has gone.
// - Quit: the confirmation _goQuitPopup; its no hides it again, its yes logs "h_stage_fail"
//   (stage_id = the selected stage's index) and starts the scene change to the lobby, once.
//   Nothing of the stage is saved then (nor the volumes: they stay in the running game).
// - The back key is the popup's own (checked after the frame's updates): with the confirmation
//   showing it only closes that (CloseQuitPopup), otherwise it closes the popup.
// Elements are named after the fields. Kept in the stack between pauses; lives with the stage
// scene. Main thread only.
#pragma once

#include "frame/popups/AnimatorPopup.h"
#include "platform/core/Routine.h"

namespace Engine {
class Animator;
class Button;
class GameObject;
class Slider;
}  // namespace Engine

namespace WenloSoft {

class PopupPause : public AnimatorPopup {
 public:
  static constexpr const char* STATE_SHOW = "show";
  static constexpr const char* STATE_HIDE = "hide";
  static constexpr float SHOW_DONE = 0.75f;

  Engine::Button* _btnClose = nullptr;
  Engine::Button* _btnApply = nullptr;
  Engine::Button* _btnQuit = nullptr;
  Engine::Button* _btnQuitYes = nullptr;
  Engine::Button* _btnQuitNo = nullptr;
  Engine::Slider* _sliderEffect = nullptr;
  Engine::Slider* _sliderBGM = nullptr;
  Engine::GameObject* _goQuitPopup = nullptr;
  Engine::GameObject* _goWarning = nullptr;
  Engine::Animator* _ani = nullptr;
  bool isPlayAni = false;
  Engine::RoutineHandle _sceneChangeTask;

  void WenloAwake() override;
  void SetPopupShowType() override;
  void Show() override;
  void Hide() override;
  // Closes the quit confirmation when it shows (as its no button) and answers true.
  bool CloseQuitPopup();

  void OnClickClose();
  void OnClickQuit();
  void OnClickQuitYes();
  void OnClickQuitNo();
  void OnChangeEffectVolume(float value);
  void OnChangeBGMVolume(float value);
  void UpdateWarning();

 protected:
  void LateUpdate() override;

 private:
  void SetButtonsInteractable(bool interactable);
  void ShowQuitPopup(bool show);
  Engine::RoutineHandle _aniTask;
};

}  // namespace WenloSoft
