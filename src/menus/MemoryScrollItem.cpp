/*
 * Keeps the episode entries of the memories list and draws each cell from them. The view owns the
 * entries and tells the SnapScroll how many there are; a cell given a position asks its parent
 * view for the entry, then sets its picture, lock and highlight. A click travels the other way,
 * from the cell through the view's context to whoever set the callback. The highlighted cell is
 * shared static state, so a click can clear the old highlight without searching the list.
 */
#include "menus/MemoryScrollItem.h"

#include <fmt/format.h>

#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "menus/MoreMemory.h"
#include "menus/MoreUI.h"
#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/MyInfo.h"

namespace WenloSoft {

// ---------------------------------------------------------------- the list

void MemoryScrollView::Awake() {
  scroller = gameObject()->GetComponent<Engine::SnapScroll>();
  if (!scroller) WLDebug::LogError("MemoryScrollView: the list has no SnapScroll on its element");
}

void MemoryScrollView::UpdateData(std::vector<MemoryScrollData> items) {
  // The entries are stored before the count is announced, since count() reads them and cells bound
  // from then on look them up through DataAt.
  _items = std::move(items);
  if (scroller) scroller->SetItemCount(count());
}

void MemoryScrollView::Refresh() {
  if (scroller) scroller->RefreshCells();
}

void MemoryScrollView::JumpTo(int position) {
  // Positions outside the list are ignored, so an empty list accepts no jump at all.
  if (scroller && position >= 0 && position < count()) scroller->ScrollTo(position, false, false);
}

const MemoryScrollData* MemoryScrollView::DataAt(int position) const {
  if (position < 0 || position >= count()) return nullptr;
  return &_items[static_cast<size_t>(position)];
}

// ---------------------------------------------------------------- a cell

void MemoryScrollItem::Initialize() {
  Engine::GameObject& root = *gameObject();
  imgThumb = FindComponent<Engine::Image>(root, "imgThumb");
  goLock = FindElement(root, "goLock");
  button = FindComponent<Engine::Button>(root, "button");
  imgSelected = FindComponent<Engine::Image>(root, "imgSelected");
  if (!matGray) matGray = std::make_shared<Engine::Material>(Engine::kGrayscaleShader);
  if (button) button->onClick.AddListener([this] { OnClickButton(); });
  if (!imgThumb || !button) WLDebug::LogError("MemoryScrollItem: the cell lacks imgThumb or button");
}

void MemoryScrollItem::UpdateContent(int position) {
  _position = position;
  auto* view = gameObject()->GetComponentInParent<MemoryScrollView>();
  const MemoryScrollData* data = view ? view->DataAt(position) : nullptr;
  if (!data) {
    WLDebug::LogError(fmt::format("MemoryScrollItem: no entry at position {}", position));
    return;
  }
  UpdateContent(*data);
}

void MemoryScrollItem::UpdateContent(const MemoryScrollData& data) {
  _episode = data.episode;
  if (imgThumb) {
    MoreUI* frame = MoreUI::InstanceIfAny();
    const auto& set = frame ? frame->pictureSets().spritesMemory : nullptr;
    imgThumb->SetSprite(set ? set->GetSprite(data.episode - 1) : nullptr);
    // With 3 episodes watched, episode 3 is in colour and episode 4 is grey with its lock shown.
    const bool locked = MyInfo::Instance().account().watchEpisodeVideo < data.episode;
    imgThumb->SetMaterial(locked ? matGray : matColor);
    if (goLock) goLock->SetActive(locked);
  }
  // The highlight is worked out again on each binding, so MoreMemory::selectedIndex must be up to
  // date before the list is refreshed.
  Select(data.episode == MoreMemory::selectedIndex + 1);
}

bool MemoryScrollItem::isGray() const {
  // Compares the material object itself, so it is true just when UpdateContent last found the
  // episode locked.
  return imgThumb && matGray && imgThumb->material() == matGray;
}

void MemoryScrollItem::Select(bool isSelect) {
  if (!imgSelected) return;
  // A fade still running from an earlier selection would keep changing the alpha that is reset
  // below.
  if (_fade) _fade.Kill();
  imgSelected->gameObject()->SetActive(isSelect);
  if (!isSelect) return;
  imgSelected->SetAlpha(0);
  _fade = Engine::Tweens::Fade(*imgSelected, 1, SELECT_FADE_SECONDS);
  selectedItem = this;
}

void MemoryScrollItem::OnClickButton() {
  // The old highlight goes first; when the same cell is clicked again, it is hidden and then faded
  // in anew.
  if (selectedItem) selectedItem->Select(false);
  Select(true);
  auto* view = gameObject()->GetComponentInParent<MemoryScrollView>();
  if (view && view->context.OnCellClicked) view->context.OnCellClicked(_position);
}

}  // namespace WenloSoft
