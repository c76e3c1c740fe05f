/*
 * Drives one icon through its cycle: SetImage picks the sprite and resets the markers,
 * PlayAppearAni fades it in, and CheckAni ends in OnCheckAni, which deactivates the object. Each
 * of the two waits keeps its routine handle, so starting it again replaces the one still pending.
 */
#include "stage/HideIconItem.h"

#include <fmt/format.h>

#include "platform/anim/Tween.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiAssets.h"
#include "stage/IngameManager.h"
#include "stage/StageElements.h"
#include "stage/StageLog.h"

namespace WenloSoft {

void HideIconItem::Awake() {
  icon = gameObject()->GetComponent<Engine::Image>();
  findObj = FindElement(*gameObject(), "findObj");
  ani = FindElement(*gameObject(), "check");
}

// Scale is not reset here: a check-off leaves it at 0.2, and PlayAppearAni brings it back to 1.
void HideIconItem::InitUI() {
  gameObject()->SetActive(true);
  if (findObj) findObj->SetActive(false);
  if (ani) ani->SetActive(false);
  _checking = false;
}

void HideIconItem::SetImage(int index) {
  auto* manager = IngameManager::InstanceIfAny();
  if (!manager || !icon) return;
  const auto& pieces = manager->pieceSpriteList();
  if (index < 0 || index >= static_cast<int>(pieces.size())) return;
  // The icon is a separate sprite of the same picture: piece "cat" uses "cat_a".
  const std::string name = pieces[index]->name + "_a";
  auto sprite = manager->currentMapFile() ? manager->currentMapFile()->GetSpriteImageByImageName(name) : nullptr;
  if (!sprite) StageLog::Error(fmt::format("Stage: the mission icon {} is missing", name));
  icon->SetSprite(sprite);
  icon->SetNativeSize();
  InitUI();
}

void HideIconItem::PlayAppearAni(int index) {
  if (icon) icon->color = {1, 1, 1, 0};
  _appeared = false;
  if (_appearTask) StopRoutine(_appearTask);
  // The icon goes in as a parameter because the coroutine keeps its parameters, while a capture
  // would die with the lambda.
  auto body = [](HideIconItem* self, double delay) -> Engine::Routine {
    if (delay > 0) co_await Engine::WaitSeconds(delay);
    self->_appearTask = {};
    self->_appeared = true;
    // "hide_show": a short fade and pop in.
    if (self->icon) Engine::Tweens::Fade(*self->icon, 1, APPEAR_TIME);
    self->gameObject()->rectTransform().SetLocalScale({0.6f, 0.6f, 1});
    Engine::Tweens::Scale(*self->gameObject(), {1, 1, 1}, APPEAR_TIME).SetEase(Engine::Ease::OutBack);
  };
  _appearTask = StartRoutine(body(this, index * APPEAR_STEP));
}

void HideIconItem::CheckAni(std::function<void()> onHide) {
  _onHide = std::move(onHide);
  _checking = true;
  if (ani) ani->SetActive(true);
  if (findObj) findObj->SetActive(true);
  // "hide_check": the check mark pops in over the icon, then the icon shrinks away.
  Engine::Tweens::Scale(*gameObject(), {0.2f, 0.2f, 1}, CHECK_TIME * 0.5).SetDelay(CHECK_TIME * 0.5);
  // 0.5 s covers the shrink's 0.25 s delay and 0.25 s run.
  auto body = [](HideIconItem* self) -> Engine::Routine {
    co_await Engine::WaitSeconds(CHECK_TIME);
    self->_checkTask = {};
    self->OnCheckAni();
  };
  // A second call before the end drops the first call's action and restarts the wait.
  if (_checkTask) StopRoutine(_checkTask);
  _checkTask = StartRoutine(body(this));
}

void HideIconItem::OnCheckAni() {
  _checking = false;
  // Emptied before the call, so an action set during it is not wiped afterwards.
  auto action = std::exchange(_onHide, {});
  if (action) action();
  gameObject()->SetActive(false);
}

void HideIconItem::Follow(const Engine::GameObject& target) {
  Engine::GameObject* self = gameObject();
  const Engine::Vector3 world = target.rectTransform().position();
  Engine::Vector3 to = self->rectTransform().position();
  // Only x follows the target; the icon keeps its own height.
  to.x = world.x;
  Engine::Tweens::Move(*self, to, FOLLOW_TIME).SetEase(Engine::Ease::OutQuart);
}


}  // namespace WenloSoft
