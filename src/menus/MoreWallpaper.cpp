/*
 * Fills a carousel with the episode wallpapers followed by the extras, and opens the chosen one in
 * a viewer. Show asks the frame for the picture set, and only its completion goes on to
 * OpenWithPictures, because the thumbnails are looked up in that set. The first opening builds the
 * cells and attaches the scroll and tap listeners; later ones reuse both and only refresh and
 * recentre. The end of a scroll moves the selection, while a tap reads the item's state and holds
 * the carousel still until the viewer reports that it has closed. The arrows are worked out anew
 * in each LateUpdate.
 */
#include "menus/MoreWallpaper.h"

#include <cmath>

#include <fmt/format.h>

#include "data/WLDataManager.h"
#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/sound/WLSound.h"
#include "frame/sound/WLSoundPlayerBase.h"
#include "menus/MoreUI.h"
#include "menus/WallpaperDetailView.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/MyInfo.h"

namespace WenloSoft {

namespace {
int ClearedEpisode() {
  return MyInfo::Instance().account().clearedEpisode();
}

std::shared_ptr<const Sprites> WallpaperSet() {
  MoreUI* frame = MoreUI::InstanceIfAny();
  return frame ? frame->pictureSets().spritesWallpaper : nullptr;
}
}  // namespace

// The items.

E_WallpaperState WallpaperScrollItem::StateOf(int index_, const std::string& imageName_, int clearedEpisode) {
  // A picture name settles the matter before progress is looked at, which matters because extras
  // carry no usable item number. For the rest, with 3 episodes cleared item 3 is open (3 < 3 is
  // false) and item 4 is locked.
  if (!imageName_.empty()) return E_WallpaperState::UnLock;
  return clearedEpisode < index_ ? E_WallpaperState::Lock : E_WallpaperState::UnLock;
}

bool WallpaperScrollItem::IsLock(int index_) const {
  // Progress is read afresh here instead of trusting the stored state, which is only as recent as
  // the last RefreshState.
  return StateOf(index_, imageName, ClearedEpisode()) == E_WallpaperState::Lock;
}

void WallpaperScrollItem::SetThumbnail(int index_) {
  // An empty name is what marks an episode item. A name left over from an extra would make StateOf
  // report the item as open whatever the progress.
  imageName.clear();
  std::shared_ptr<const Sprites> set = WallpaperSet();
  // Item numbers start at 1 and the set's pictures at 0, so item 1 takes picture 0. Without a
  // loaded set the thumbnail is given no sprite.
  if (imgThumb) imgThumb->SetSprite(set ? set->GetSprite(index_ - 1) : nullptr);
}

void WallpaperScrollItem::SetThumbnail(const std::string& imageName_) {
  imageName = imageName_;
  index = 0;
  std::shared_ptr<const Sprites> set = WallpaperSet();
  if (imgThumb) imgThumb->SetSprite(set ? set->GetSprite("thumbnail_" + imageName_) : nullptr);
}

void WallpaperScrollItem::RefreshState() {
  // Shown here rather than by the gallery's lock refresh, which leaves items numbered 0 (the
  // extras) alone.
  state = StateOf(index, imageName, ClearedEpisode());
  const bool locked = state == E_WallpaperState::Lock;
  if (goLock) goLock->SetActive(locked);
  if (imgThumb) imgThumb->SetAlpha(locked ? LOCKED_ALPHA : 1.0f);
}

void WallpaperScrollItem::OnEnable() {
  // Progress may have moved on while the cell was inactive, so lock and opacity are worked out
  // again on each enabling.
  RefreshState();
}

// The menu.

std::string MoreWallpaper::ExtraName(int n) {
  return fmt::format("wp_dlc_{:03}", n);
}

int MoreWallpaper::PageNumbersFor(float width) {
  // A width of 1280 leaves 1280 - 45.5 - 262.5 = 972, and 972 / 70 = 13.9 gives 13 numbers. Below
  // 308 the result is negative, so the layout raises the visible count to at least 1.
  return static_cast<int>(std::floor((width - PAGE_SIDE_MARGIN - PAGE_RESERVED) / PAGE_STEP));
}

float MoreWallpaper::PageLeftFor(float width) {
  // For a width of 1280 and 13 numbers this is 1280 - (910 - 70 + 80.5) = 359.5.
  return width - (PAGE_STEP * static_cast<float>(PageNumbersFor(width)) - PAGE_STEP + PAGE_LEFT_EXTRA);
}

void MoreWallpaper::WenloAwake() {
  AbstractMoreMenu::WenloAwake();
  Engine::GameObject& root = *gameObject();
  scrollManager = FindComponent<Engine::SnapScroll>(root, "scrollManager");
  pageIndicator = FindComponent<Engine::PageIndicator>(root, "pageIndicator");
  detailView = FindComponent<WallpaperDetailView>(root, "detailView");
  arrowImgs = {FindComponent<Engine::Image>(root, "arrowLeft"),
               FindComponent<Engine::Image>(root, "arrowRight")};
  // The two arrow pictures are the prefab's: the left arrow is drawn unlit, the right one lit.
  Engine::Image* unlit = FindComponent<Engine::Image>(root, "arrowSprOff");
  Engine::Image* lit = FindComponent<Engine::Image>(root, "arrowSprOn");
  // The order matters: SetArrow picks entry 0 for an unlit arrow and entry 1 for a lit one.
  arrowSprs = {unlit ? unlit->GetSprite() : nullptr, lit ? lit->GetSprite() : nullptr};
  if (!scrollManager) WLDebug::LogError("MoreWallpaper: the menu has no carousel scrollManager");
  if (!detailView) WLDebug::LogError("MoreWallpaper: the menu has no viewer detailView");
  if (detailView) detailView->gameObject()->SetActive(false);
}

void MoreWallpaper::Show() {
  MoreUI* frame = moreUI();
  if (!frame) {
    WLDebug::LogError("MoreWallpaper: the wallpapers are not inside the More frame");
    return;
  }
  // The completion may run after this menu is gone, so it holds a Ref and tests it instead of
  // capturing a bare this.
  Engine::Ref<MoreWallpaper> self = this;
  frame->pictureSets().Load(LobbyPictureSet::Wallpaper, [self] {
    if (self) self->OpenWithPictures();
  });
}

void MoreWallpaper::OpenWithPictures() {
  AbstractMoreMenu::Show();
  // Taken anew on each opening, as progress may have changed: 5 cleared episodes give position 4,
  // which is item 5.
  _startPosition = ClearedEpisode() - 1;
  if (isInit) {
    isInit = false;
    BuildItems();
  } else if (scrollManager && _startPosition >= 0) {
    scrollManager->ScrollTo(_startPosition, false, false);
  }
  for (WallpaperScrollItem* item : listScrollItem) item->RefreshState();
  // Called by hand so that the selection does not hang on the carousel reporting this jump. On the
  // first opening the listener is attached only after the jump. A start of -1 returns at once.
  OnEndScrollEvent(_startPosition);
}

void MoreWallpaper::BuildItems() {
  if (!scrollManager) return;
  const int episodes = static_cast<int>(WLDataManager::Instance().GetepisodeDatabase().Count());
  // The table's last row has no wallpaper here: 13 rows give 12 episode items and 3 extras, 15 in
  // all.
  const int count = std::max(episodes - 1, 0) + EXTRA_COUNT;
  scrollManager->SetItemCount(count);
  listScrollItem.clear();
  for (int position = 0; position < count; ++position) {
    Engine::GameObject* cell = scrollManager->GetItem(position);
    auto* item = cell ? cell->GetComponent<WallpaperScrollItem>() : nullptr;
    if (!item) {
      WLDebug::LogError("MoreWallpaper: the carousel's cell has no WallpaperScrollItem");
      continue;
    }
    item->wallpaperManager = this;
    // With 13 rows, position 11 gives 0 and becomes episode item 12, while position 12 gives 1 and
    // becomes the first extra.
    const int extra = position - (episodes - 1) + 1;  // 1 .. 3 for the extra items
    if (extra >= 1)
      item->SetThumbnail(ExtraName(extra));
    else
      item->Initialize(position + 1);
    item->Select(false);
    listScrollItem.push_back(item);
  }
  if (_startPosition >= 0) scrollManager->ScrollTo(_startPosition, false, false);
  LayOutPageIndicator();
  // Attached here because this method runs only on the first opening; attaching on every Show
  // would handle each tap several times.
  scrollManager->onItemClicked.AddListener(
      [this](int index, bool isCenter) { OnItemsClickedEvent(index, isCenter); });
  scrollManager->onEndScroll.AddListener([this](int index) { OnEndScrollEvent(index); });
}

void MoreWallpaper::LayOutPageIndicator() {
  if (!pageIndicator) return;
  const float width = gameObject()->rectTransform().rect().width;
  const int visible = std::max(PageNumbersFor(width), 1);
  pageIndicator->SetVisibleCount(visible);
  pageIndicator->SetScroll(scrollManager);
  {
    Engine::RectTransform* rect = &pageIndicator->gameObject()->rectTransform();
    // Stretched across the menu: the left edge at the computed offset, the right one 45.5 in.
    rect->SetAnchorMin({0, rect->anchorMin().y});
    rect->SetAnchorMax({1, rect->anchorMax().y});
    // Offsets count from the anchors, so the anchors are stretched first. The vertical parts are
    // written back unchanged, leaving the prefab's height and vertical place alone.
    rect->SetOffsetMin({PageLeftFor(width), rect->offsetMin().y});
    rect->SetOffsetMax({-PAGE_SIDE_MARGIN, rect->offsetMax().y});
  }
}

void MoreWallpaper::OnEndScrollEvent(int index) {
  if (index < 0) return;
  // The old item is released before the range check, so an index beyond the list leaves nothing
  // selected. A negative index has already returned and keeps the old selection.
  if (selectedItem) selectedItem->Select(false);
  selectedItem = nullptr;
  if (index < static_cast<int>(listScrollItem.size())) {
    selectedItem = listScrollItem[static_cast<size_t>(index)];
    selectedItem->Select(true);
  }
  if (pageIndicator && scrollManager) pageIndicator->Show(index, scrollManager->itemCount());
}

void MoreWallpaper::OnItemsClickedEvent(int index, bool isCenter) {
  // The scrollable flag also keeps a second tap from reopening the viewer, since it stays off
  // until onHide runs.
  if (!isCenter || !scrollManager || !scrollManager->scrollable || !detailView) return;
  if (index < 0 || index >= static_cast<int>(listScrollItem.size())) return;
  WallpaperScrollItem* item = listScrollItem[static_cast<size_t>(index)];
  item->RefreshState();
  if (item->state != E_WallpaperState::UnLock) return;
  WLSound::Instance()->effect().Play("menu_select");
  SetScrollable(false);
  const int total = static_cast<int>(listScrollItem.size());
  Engine::Ref<MoreWallpaper> self = this;
  auto onHide = [self] {
    if (self) self->SetScrollable(true);
  };
  // An open item beyond the player's progress can only be an extra, so it is handed over by its
  // picture name. With 5 cleared and position 12, 5 < 13 takes this branch.
  if (ClearedEpisode() < index + 1)
    detailView->SetData(index + 1, total, item->imageName, onHide);
  else
    detailView->SetData(index + 1, total, onHide);
}

void MoreWallpaper::SetScrollable(bool isEnable) {
  if (scrollManager) scrollManager->SetScrollable(isEnable);
}

void MoreWallpaper::SetArrow(int num, bool isTurnOn) {
  if (num < 0 || num >= static_cast<int>(arrowImgs.size()) || !arrowImgs[static_cast<size_t>(num)]) return;
  arrowImgs[static_cast<size_t>(num)]->SetSprite(arrowSprs[isTurnOn ? 1 : 0]);
}

void MoreWallpaper::LateUpdate() {
  // The arrows follow the indicator's window: lit while more page numbers lie that way.
  if (!pageIndicator || !scrollManager) return;
  const int first = pageIndicator->firstPage();
  // The smaller count keeps a short list from running past its end. From page 3 with 13 visible of
  // 15 items, last is 3 + 13 - 1 = 15, so the left arrow is lit and the right one is not.
  const int last = first + std::min(pageIndicator->visibleCount, scrollManager->itemCount()) - 1;
  SetArrow(0, first > 1);
  SetArrow(1, last < scrollManager->itemCount());
}

bool MoreWallpaper::IsDetailShowing() const {
  return detailView && detailView->IsShowInHierachy();
}

void MoreWallpaper::Hide() {
  if (IsDetailShowing()) {
    detailView->Hide();
    return;
  }
  AbstractMoreMenu::Hide();
}

}  // namespace WenloSoft
