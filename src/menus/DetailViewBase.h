// DetailViewBase: the base of the full-screen viewers of the gallery and the wallpapers. It owns
// the close button "btnX", the snapshot background "capturedBG" (an Engine::ScreenSnapshot,
// enabled only while it holds a capture), the item shown (`index`, 1-based as the menu passes
// it), the loaded flag the subclass sets, and the hide action `onHide`.
//
// SetData(index, onHide) (or SetData(name, onHide), for pictures named rather than numbered)
// opens the viewer through the capture sequence, one step per frame as written:
//   1. store index and onHide, isLoadComplete = false;
//   2. hide the lobby's touch balloon; SetImage(index) (or SetImage(name)): the subclass starts
//      loading its picture and sets isLoadComplete when it is in place;
//   3. wait, a frame at a time, until isLoadComplete;
//   4. show the viewer; SetActiveForCapture(true); capture the screen into capturedBG, enable it;
//   5. wait one frame;
//   6. SetActiveForCapture(false); show the touch balloon again;
//   7. wait 0.2 s (CAPTURE_SETTLE_TIME); OnCompleteSafety() (the subclass enables its
//      navigation here).
// A new SetData replaces a sequence still running. Hide: the viewer hides, the capture is
// released and capturedBG disabled, onHide runs (each time the viewer is hidden), the balloon
// shows. OnClickX: "menu_select", then the (overridden) Hide. DisappearImage(group) fades the
// group to 0 over 0.2 s and then hides its element (the capture copy's way out).
//
// Subclasses implement SetActiveForCapture and SetImage(index); SetImage(name) and
// OnCompleteSafety do nothing here.
#pragma once

#include <functional>
#include <string>

#include "frame/ui/DisplayBehaviour.h"
#include "platform/core/Routine.h"

namespace Engine {
class Button;
class CanvasGroup;
class ScreenSnapshot;
}  // namespace Engine

namespace WenloSoft {

class DetailViewBase : public DisplayBehaviour {
 public:
  static constexpr double CAPTURE_SETTLE_TIME = 0.2;
  static constexpr double DISAPPEAR_TIME = 0.2;

  Engine::Button* btnX = nullptr;
  Engine::ScreenSnapshot* capturedBG = nullptr;
  int index = 0;
  bool isLoadComplete = false;
  std::function<void()> onHide;

  void WenloAwake() override;
  void Hide() override;

  virtual void SetData(int index_, std::function<void()> onHide_);
  void SetData(const std::string& name_, std::function<void()> onHide_);
  virtual void OnCompleteSafety() {}
  virtual void SetActiveForCapture(bool isShow) = 0;
  virtual void SetImage(int index_) = 0;
  virtual void SetImage(const std::string& name_) { (void)name_; }

  void OnClickX();
  void DisappearImage(Engine::CanvasGroup* group);
  // The opening sequence is still running (its navigation is not enabled yet).
  bool isOpening() const { return static_cast<bool>(_captureTask); }

 private:
  void StartCapture(int index_, std::string name_, bool byName);
  Engine::Routine CaptureSequence(int index_, std::string name_, bool byName);
  Engine::RoutineHandle _captureTask;
};

}  // namespace WenloSoft
