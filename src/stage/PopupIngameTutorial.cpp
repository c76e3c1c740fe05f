#include "stage/PopupIngameTutorial.h"

#include "frame/SceneElements.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "stage/IngameManager.h"
#include "stage/PieceItem.h"

namespace WenloSoft {

void PopupIngameTutorial::WenloAwake() {
  AbstractPopup::WenloAwake();
  Engine::GameObject& root = *gameObject();
  ani = root.GetComponent<Engine::Animator>();
  backgroundBG = FindComponent<Engine::Image>(root, "backgroundBG");
  btnBackGround = FindComponent<Engine::Button>(root, "btnBackGround");
  normalObj = FindElement(root, "normalObj");
}

void PopupIngameTutorial::SetPopupShowType() {
  _ePopupShowType = E_PopupShowType::SEMI_HIDE;
}

void PopupIngameTutorial::SetTutorualMode() {
  if (ani) ani->SetTrigger(TRIGGER_NORMAL);
  if (backgroundBG) backgroundBG->color = {0, 0, 0, 0};
  IngameManager* stage = IngameManager::InstanceIfAny();
  if (normalObj && stage && !stage->orignalPieceItems.empty()) {
    const Engine::Vector3 at = stage->orignalPieceItems.front()->GetRotationImgPos();
    normalObj->rectTransform().SetPosition(at);
  }
  if (backgroundBG) backgroundBG->raycastTarget = false;
}

void PopupIngameTutorial::Update() {
  if (_closing || !backgroundBG || backgroundBG->raycastTarget || IsHide()) return;
  const Engine::Input& input = Engine::App().GetInput();
  bool down = input.anyPressed() || input.anyKeyDown();  // a key or controller button as well
  for (const Engine::Touch& touch : input.touches())
    if (touch.phase == Engine::TouchPhase::Began) down = true;
  if (!down) return;
  // The popup goes once that press is over and its click has been handled: gone at once, its
  // going would lift the stage's touch block before the release, and the closing tap would
  // count as a find.
  _closing = true;
  auto close = [](PopupIngameTutorial* self) -> Engine::Routine {
    co_await Engine::WaitUntil([] {
      const Engine::Input& in = Engine::App().GetInput();
      return !in.GetMouseButton(Engine::PointerButton::Left) && in.touchCount() == 0 && !in.anyKeyHeld();
    });
    co_await Engine::WaitFrames(1);
    self->_closing = false;
    self->Hide();
  };
  StartRoutine(close(this));
}

}  // namespace WenloSoft
