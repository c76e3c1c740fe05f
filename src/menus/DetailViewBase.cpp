/*
 * Opens a full-screen viewer through a routine that waits for its picture before capturing the
 * screen. Both SetData forms lead to StartCapture, and the subclass ends the wait by setting
 * isLoadComplete. _captureTask is held while the sequence runs; a new SetData or a Hide stops it.
 */
#include "menus/DetailViewBase.h"

#include "frame/GlobalManager.h"
#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/sound/WLSound.h"
#include "frame/sound/WLSoundPlayerBase.h"
#include "platform/anim/Tween.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScreenSnapshot.h"

namespace WenloSoft {

namespace {
void SetTouchBalloon(bool isActive) {
  if (GlobalManager* manager = GlobalManager::InstanceIfAny()) manager->SetActiveTouchBalloon(isActive);
}
}  // namespace

void DetailViewBase::WenloAwake() {
  Engine::GameObject& root = *gameObject();
  btnX = FindComponent<Engine::Button>(root, "btnX");
  capturedBG = FindComponent<Engine::ScreenSnapshot>(root, "capturedBG");
  if (btnX)
    btnX->onClick.AddListener([this] { OnClickX(); });
  else
    WLDebug::LogError("DetailViewBase: the viewer " + root.name() + " has no close button btnX");
  if (capturedBG) capturedBG->SetEnabled(false);
}

void DetailViewBase::SetData(int index_, std::function<void()> onHide_) {
  index = index_;
  onHide = std::move(onHide_);
  isLoadComplete = false;
  StartCapture(index_, {}, false);
}

void DetailViewBase::SetData(const std::string& name_, std::function<void()> onHide_) {
  // index keeps its earlier value in this form. The 0 passed below is not used, because byName
  // selects the name.
  onHide = std::move(onHide_);
  isLoadComplete = false;
  StartCapture(0, name_, true);
}

void DetailViewBase::StartCapture(int index_, std::string name_, bool byName) {
  // Two sequences running together would share isLoadComplete and the capture, so the old one is
  // stopped first.
  if (_captureTask) StopRoutine(_captureTask);
  _captureTask = {};
  // The sequence runs on the viewer, which is still hidden until its picture is in place.
  _captureTask = StartRoutine(CaptureSequence(index_, std::move(name_), byName));
}

// The name is taken by value because the routine outlives the call that started it; a reference
// could dangle after the first wait.
Engine::Routine DetailViewBase::CaptureSequence(int index_, std::string name_, bool byName) {
  SetTouchBalloon(false);
  if (byName)
    SetImage(name_);
  else
    SetImage(index_);
  while (!isLoadComplete) co_await Engine::WaitFrames(1);
  DisplayBehaviour::Show();
  SetActiveForCapture(true);
  if (capturedBG) {
    capturedBG->Capture();
    capturedBG->SetEnabled(true);
  }
  co_await Engine::WaitFrames(1);
  SetActiveForCapture(false);
  SetTouchBalloon(true);
  co_await Engine::WaitSeconds(CAPTURE_SETTLE_TIME);
  // Cleared first, so isOpening() is already false inside OnCompleteSafety.
  _captureTask = {};
  OnCompleteSafety();
}

void DetailViewBase::Hide() {
  if (_captureTask) StopRoutine(_captureTask);
  _captureTask = {};
  DisplayBehaviour::Hide();
  if (capturedBG) {
    capturedBG->Release();
    capturedBG->SetEnabled(false);
  }
  if (onHide) onHide();
  // Needed even for an unfinished opening: stopping the sequence during its load wait skips the
  // step that brings the balloon back.
  SetTouchBalloon(true);
}

void DetailViewBase::OnClickX() {
  WLSound::Instance()->effect().Play("menu_select");
  Hide();
}

void DetailViewBase::DisappearImage(Engine::CanvasGroup* group) {
  if (!group) return;
  Engine::Ref<Engine::GameObject> element = group->gameObject();
  // Ends a fade still running on the group, so two tweens do not drive it at once.
  Engine::Tweens::Kill(group);
  Engine::Tweens::Fade(*group, 0, DISAPPEAR_TIME).OnComplete([element] {
    if (element) element->SetActive(false);
  });
}

}  // namespace WenloSoft
