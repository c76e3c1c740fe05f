// IngameManager: taps, the pools of pieces, marks and icons, and the mission bar.
#include <algorithm>

#include <fmt/format.h>

#include "data/GameConfig.h"
#include "data/WLDataRows.h"
#include "platform/core/Application.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiAssets.h"
#include "stage/CheckItem.h"
#include "stage/ColorManager.h"
#include "stage/HideIconItem.h"
#include "stage/IngameManager.h"
#include "stage/PieceItem.h"
#include "stage/StageLog.h"

namespace WenloSoft {

// ---------------------------------------------------------------- taps

void IngameManager::OnClickPieceItem(const std::string& name) {
  if (IsTapBlocked()) return;
  // Only a piece still on the picture counts: a name that is not there (a piece already found,
  // a stale tap) must not lower the count, or the stage could clear with pieces left.
  const auto it = std::find_if(orignalPieceItems.begin(), orignalPieceItems.end(),
                               [&](PieceItem* piece) { return piece->gameObject()->name() == name; });
  if (it == orignalPieceItems.end()) {
    StageLog::Info(fmt::format("Stage: {} is not on the picture; the tap counts for nothing", name));
    return;
  }
  --remainWrongCount;
  if (remainWrongCount <= 0) isGameDone = true;
  PieceItem* piece = *it;
  if (colorManager) colorManager->OnSelectHeart(*piece);
  piece->InitData(false);
}

void IngameManager::UpdateRemainMissionCount() {
  if (remainWrongCount <= 0) ClearStage(1.5, 1.2);
}

void IngameManager::OnClickWrongPlace() {
  // A tap while taps are blocked counts for nothing, even when the block lifts in the frame the
  // miss is shown in.
  if (IsTapBlocked()) return;
  // The pointer position at the tap: the mark goes where the finger was.
  const Engine::Vector2 screen = Engine::App().GetInput().mousePosition();
  auto body = [](IngameManager* self, Engine::Vector2 at) -> Engine::Routine {
    co_await Engine::WaitFrames(1);
    if (self->IsTapBlocked() || !self->checkObejctTrans) co_return;
    const Engine::Vector2 world = Engine::Canvas::ScreenToWorld(*self->checkObejctTrans, at);
    CheckItem* mark = self->GetCheckItemPool();
    if (!mark) co_return;
    mark->gameObject()->SetName("miss");
    mark->ClickWrongPos({world.x, world.y, 0});
  };
  StartRoutine(body(this, screen));
}

// ---------------------------------------------------------------- the bar

void IngameManager::UpdateHideScrollView() {
  for (auto* list : {&_listHideIconItem, &_listHideIconItemForGuide}) {
    for (HideIconItem* icon : *list) {
      icon->gameObject()->SetActive(false);
      _listHideIconItemPool.push_back(icon);
    }
    list->clear();
  }
  const auto& goals = _selectStageData ? _selectStageData->diff_goal_count : std::vector<int32_t>{};
  int k = (goals.empty() ? static_cast<int>(pieceSpriteList().size()) : goals[0]) - 1;
  if (_hlg) _hlg->SetEnabled(true);
  const int count = static_cast<int>(pieceSpriteList().size());
  for (int i = 0; i < count; ++i) {
    HideIconItem* icon = GetHideIconFromPool(false);
    if (!icon) break;
    icon->SetImage(i);
    icon->PlayAppearAni(k);
    _listHideIconItem.push_back(icon);
    --k;
  }
  for (int i = 0; i < count; ++i) {
    HideIconItem* icon = GetHideIconFromPool(true);
    if (!icon) break;
    icon->SetImage(i);
    _listHideIconItemForGuide.push_back(icon);
  }
}

void IngameManager::CheckHideIcon(const std::string& name) {
  const auto& sprites = pieceSpriteList();
  int index = -1;
  for (int i = 0; i < static_cast<int>(sprites.size()); ++i)
    if (sprites[i]->name == name) {
      index = i;
      break;
    }
  // A name that is no piece of this play checks nothing off (the first icon would otherwise
  // show as found while its piece is still on the picture).
  if (index < 0) return;
  // From now on the bar icons keep their places; they slide when a check-off ends.
  if (_hlg) _hlg->SetEnabled(false);
  if (index < static_cast<int>(_listHideIconItem.size()))
    _listHideIconItem[index]->CheckAni([this] { OnCheckAni(); });
  // The guide row closes the gap at once: the bar slides to it.
  if (index < static_cast<int>(_listHideIconItemForGuide.size()))
    _listHideIconItemForGuide[index]->gameObject()->SetActive(false);
  if (_transHideIconParentForGuide) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*_transHideIconParentForGuide);
}

void IngameManager::OnCheckAni() {
  const size_t n = std::min(_listHideIconItem.size(), _listHideIconItemForGuide.size());
  for (size_t j = 0; j < n; ++j) _listHideIconItem[j]->Follow(*_listHideIconItemForGuide[j]->gameObject());
}

// ---------------------------------------------------------------- placing pieces

void IngameManager::SetNomarlPieceItem(std::vector<PieceItem*>& list, Engine::GameObject* parent,
                                       const SpritePtr& sprite, MapDataFile& mapData, bool isShow) {
  const auto rect = sprite ? mapData.GetSpriteRectData(*sprite) : std::nullopt;
  if (!rect) return;  // chosen pieces always have one; the selection checked it
  PieceItem* item = GetPieceItemPool();
  if (!item) return;
  item->SetPieceData(parent, sprite, rect->x, rect->y, rect->w, rect->h, isShow);
  list.push_back(item);
}

// ---------------------------------------------------------------- pools

PieceItem* IngameManager::CreatePieceItem() {
  if (!_pieceItem || !pieceObjectTrans) return nullptr;
  Engine::GameObject* object = Engine::GameObject::Instantiate(*_pieceItem, pieceObjectTrans);
  object->SetActive(true);
  object->SetName("Off");
  auto* item = object->GetComponent<PieceItem>();
  if (!item) {
    StageLog::Error("IngameManager: the piece template has no PieceItem");
    Engine::GameObject::Destroy(object);
    return nullptr;
  }
  item->InitUI();
  // A new piece starts free: hidden, without a touch target, in the pool.
  item->InitData(true);
  return item;
}

CheckItem* IngameManager::CreateCheckItem() {
  if (!_checkItem || !checkObejctTrans) return nullptr;
  Engine::GameObject* object = Engine::GameObject::Instantiate(*_checkItem, checkObejctTrans);
  object->SetActive(true);
  auto* item = object->GetComponent<CheckItem>();
  if (!item) {
    StageLog::Error("IngameManager: the mark template has no CheckItem");
    Engine::GameObject::Destroy(object);
    return nullptr;
  }
  item->InitState();
  return item;
}

PieceItem* IngameManager::GetPieceItemPool() {
  for (;;) {
    if (pieceObjectPool.empty()) {
      for (int i = 0; i < GameConfig::PoolAddValue; ++i) CreatePieceItem();
      if (pieceObjectPool.empty()) return nullptr;
    }
    PieceItem* item = pieceObjectPool.front();
    pieceObjectPool.erase(pieceObjectPool.begin());
    if (std::find(pieceObjectPool.begin(), pieceObjectPool.end(), item) == pieceObjectPool.end()) return item;
  }
}

void IngameManager::ReleasePieceItemPool(PieceItem* item, bool isPositionReset) {
  if (!item) return;
  std::erase(orignalPieceItems, item);
  if (std::find(pieceObjectPool.begin(), pieceObjectPool.end(), item) == pieceObjectPool.end())
    pieceObjectPool.push_back(item);
  item->gameObject()->SetParent(pieceObjectTrans, true);
  item->gameObject()->rectTransform().SetLocalScale({1, 1, 1});
  if (isPositionReset) item->gameObject()->rectTransform().SetLocalPosition({0, 0, 0});
}

CheckItem* IngameManager::GetCheckItemPool() {
  if (checkObejctPool.empty()) {
    for (int i = 0; i < GameConfig::PoolAddValue; ++i)
      if (auto* mark = CreateCheckItem()) ReleaseCheckItemPool(mark, true);
    if (checkObejctPool.empty()) return nullptr;
  }
  CheckItem* item = checkObejctPool.front();
  checkObejctPool.erase(checkObejctPool.begin());
  return item;
}

void IngameManager::ReleaseCheckItemPool(CheckItem* item, bool isPositionReset) {
  if (!item) return;
  // A mark given back twice must not be handed out twice.
  if (std::find(checkObejctPool.begin(), checkObejctPool.end(), item) == checkObejctPool.end())
    checkObejctPool.push_back(item);
  item->gameObject()->SetParent(checkObejctTrans, true);
  item->gameObject()->rectTransform().SetLocalScale({1, 1, 1});
  if (isPositionReset) item->gameObject()->rectTransform().SetLocalPosition({0, 0, 0});
  item->gameObject()->SetName("off");
}

HideIconItem* IngameManager::GetHideIconFromPool(bool isForGuide) {
  Engine::GameObject* row = isForGuide ? _transHideIconParentForGuide : _transHideIconParent;
  for (auto it = _listHideIconItemPool.begin(); it != _listHideIconItemPool.end(); ++it) {
    HideIconItem* icon = *it;
    if (icon->gameObject()->activeInHierarchy()) continue;
    _listHideIconItemPool.erase(it);
    // A pooled icon may come from the other row: it moves to the row it is taken for.
    if (row && icon->gameObject()->parent() != row) icon->gameObject()->SetParent(row, false);
    icon->gameObject()->rectTransform().SetLocalScale({1, 1, 1});
    return icon;
  }
  if (!_templateHideIconItem || !row) return nullptr;
  Engine::GameObject* object = Engine::GameObject::Instantiate(*_templateHideIconItem, row);
  object->SetActive(true);
  auto* icon = object->GetComponent<HideIconItem>();
  if (!icon) {
    StageLog::Error("IngameManager: the mission icon template has no HideIconItem");
    Engine::GameObject::Destroy(object);
    return nullptr;
  }
  icon->InitUI();
  return icon;
}

}  // namespace WenloSoft
