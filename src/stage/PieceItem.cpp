#include "stage/PieceItem.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiAssets.h"
#include "stage/CheckItem.h"
#include "stage/IngameManager.h"
#include "stage/StageElements.h"
#include "stage/StageServices.h"

namespace WenloSoft {

void PieceItem::InitUI() {
  if (_initialised) return;
  _initialised = true;
  Engine::GameObject* btn = FindElement(*gameObject(), "btn");
  btn_obj = btn ? btn->GetComponent<Engine::Button>() : nullptr;
  img_btn = btn ? btn->GetComponent<Engine::Image>() : nullptr;
  pieceImage = gameObject()->GetComponent<Engine::Image>();
  coll2D = gameObject()->GetComponent<BoxCollider2D>();
  if (btn_obj) {
    btn_obj->onClick.AddListener([this] { OnClickPieceItem(); });
    btn_obj->navigable = false;  // found by looking, not by cycling the focus
  }
  if (auto* manager = IngameManager::InstanceIfAny()) _checkItem = manager->GetCheckItemPool();
  rotationIMG = FindElement(*gameObject(), "rotationIMG");
  if (rotationIMG) rotationIMG->SetActive(false);
  clickObj = FindElement(*gameObject(), "click");
  click_light = clickObj ? FindElement(*clickObj, "light") : nullptr;
  if (clickObj) clickObj->SetActive(false);
  if (click_light) click_light->SetActive(false);
}

void PieceItem::SetPieceData(Engine::GameObject* parent, const SpritePtr& sprite, float x, float y, float w,
                             float h, bool isShow) {
  // 1. Hit box, image and its ray target on; the sprite; marker and highlight hidden.
  if (coll2D) coll2D->SetEnabled(true);
  if (pieceImage) {
    pieceImage->SetEnabled(true);
    pieceImage->raycastTarget = true;
    pieceImage->SetSprite(sprite);
    // 2. Placed pieces are always shown; a hidden one is fully transparent.
    pieceImage->color = isShow ? Engine::Color{1, 1, 1, 1} : Engine::Color{1, 1, 1, 0};
  }
  if (rotationIMG) rotationIMG->SetActive(false);
  if (clickObj) clickObj->SetActive(false);
  // 3. Under the picture image at (x, -y) from its top-left pivot, named after the sprite.
  Engine::GameObject* self = gameObject();
  self->SetParent(parent, false);
  auto& rect = self->rectTransform();
  rect.SetPivot({0, 1});
  rect.SetLocalPosition({x, -y, 0});
  self->SetName(sprite ? sprite->name : std::string("Off"));
  if (_checkItem) _checkItem->gameObject()->SetName(self->name());
  // 4. The hit box covers the rectangle from the top-left pivot.
  if (coll2D) {
    coll2D->offset = {w * 0.5f, h * -0.5f};
    coll2D->size = {w, h};
  }
  // 5. Scale 1, the image at the sprite's own size.
  rect.SetLocalScale({1, 1, 1});
  if (pieceImage && sprite) pieceImage->SetNativeSize();
  if (!sprite) rect.SetSize({w, h});
  // 6. The touch target: at least min_size on each side.
  if (img_btn) {
    img_btn->SetEnabled(true);
    const Engine::Vector2 size = rect.size();
    img_btn->rectTransform().SetSize({std::max(size.x, static_cast<float>(min_size)),
                                      std::max(size.y, static_cast<float>(min_size))});
  }
  self->SetActive(true);
  // 7. The mark starts hidden.
  if (_checkItem) _checkItem->InitState();
}

void PieceItem::OnClickPieceItem() {
  auto* manager = IngameManager::InstanceIfAny();
  if (!manager || manager->IsTapBlocked()) return;
  if (_checkItem && _checkItem->isHintRunning()) {
    _checkItem->InitState();
    manager->isHintAni = false;
  }
  PlayStageEffect("tf_collect");
  clickImageName = gameObject()->name();
  const std::string name = clickImageName;  // the piece is renamed "Off" when it is released
  manager->CheckHideIcon(name);
  manager->OnClickPieceItem(name);
  manager->UpdateRemainMissionCount();
}

void PieceItem::InitData(bool isPositionReset) {
  auto* manager = IngameManager::InstanceIfAny();
  if (_checkItem && _checkItem->isHintRunning()) {
    _checkItem->InitState();
    if (manager) manager->isHintAni = false;
  }
  if (img_btn) img_btn->SetEnabled(false);
  if (pieceImage) {
    pieceImage->SetSprite(nullptr);
    pieceImage->SetEnabled(false);
  }
  if (coll2D) {
    coll2D->SetEnabled(false);
    coll2D->offset = {0, 0};
    coll2D->size = {0, 0};
  }
  gameObject()->SetName("Off");
  gameObject()->rectTransform().SetLocalScale({1, 1, 1});
  IsPairAni = false;
  if (rotationIMG) rotationIMG->rectTransform().SetLocalRotation(0);
  if (!isPositionReset && _checkItem) _checkItem->CheckOAni(GetRotationImgPos());
  if (rotationIMG) rotationIMG->SetActive(false);
  if (manager) manager->ReleasePieceItemPool(this, isPositionReset);
}

void PieceItem::HideHintAni() {
  if (_checkItem) _checkItem->HideHintAni();
}

void PieceItem::UseHintItem() {
  if (_checkItem) _checkItem->UseHintItem(GetRotationImgPos());
}

Engine::Vector3 PieceItem::GetRotationImgPos() const {
  if (rotationIMG) return rotationIMG->rectTransform().position();
  return gameObject()->rectTransform().position();
}

Engine::GameObject* PieceItem::touchTarget() const { return img_btn ? img_btn->gameObject() : nullptr; }


}  // namespace WenloSoft
