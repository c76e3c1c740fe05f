/*
 * Runs the stage gallery: it loads the pictures, builds the carousel once, tracks the centred
 * stage and opens the viewer on a cleared one. Show waits for the picture set and continues in
 * OpenWithPictures, which takes the positions from the player's progress. Scrolling reports back
 * through OnEndScrollEvent, which moves the highlight and the page numbers. Indices are 0-based
 * and stage numbers are one higher. The last functions belong to MoreUI and pass the frame's
 * requests on to this menu.
 */
#include "menus/MoreGallery.h"

#include <algorithm>

#include "data/WLDataManager.h"
#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "frame/sound/WLSound.h"
#include "frame/sound/WLSoundPlayerBase.h"
#include "menus/GalleryDetailView.h"
#include "menus/GalleryScrollItem.h"
#include "menus/MoreUI.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/ListControls.h"
#include "player/MyInfo.h"

namespace WenloSoft {

void MoreGallery::WenloAwake() {
  AbstractMoreMenu::WenloAwake();
  Engine::GameObject& root = *gameObject();
  scrollManager = FindComponent<Engine::SnapScroll>(root, "scrollManager");
  pageIndicator = FindComponent<Engine::PageIndicator>(root, "pageIndicator");
  detailView = FindComponent<GalleryDetailView>(root, "detailView");
  if (!scrollManager) WLDebug::LogError("MoreGallery: the gallery has no carousel scrollManager");
  if (!detailView) WLDebug::LogError("MoreGallery: the gallery has no viewer detailView");
  if (detailView) detailView->gameObject()->SetActive(false);
}

void MoreGallery::Show() {
  MoreUI* frame = moreUI();
  if (!frame) {
    WLDebug::LogError("MoreGallery: the gallery is not inside the More frame");
    return;
  }
  // The menu may be gone by the time the pictures arrive, so the callback holds a Ref and tests it
  // instead of using this.
  Engine::Ref<MoreGallery> self = this;
  frame->pictureSets().Load(LobbyPictureSet::Gallery, [self] {
    if (self) self->OpenWithPictures();
  });
}

void MoreGallery::OpenWithPictures() {
  AbstractMoreMenu::Show();
  const int cleared = MyInfo::Instance().account().clearedLevel();
  totalIndex = cleared;
  // With 5 stages cleared, the position is 4, the newest cleared stage; with none it is -1, which
  // the scroll calls and OnEndScrollEvent skip.
  currentIndex = cleared - 1;
  if (isInit) {
    // Cleared before building, so BuildItems runs on one opening only; a second run would add its
    // carousel listeners again and each event would be handled twice.
    isInit = false;
    BuildItems();
  } else if (scrollManager && currentIndex >= 0) {
    scrollManager->ScrollTo(currentIndex, false, false);
  }
  // The thumbnails' lock state follows the progress of this opening.
  for (GalleryScrollItem* item : listScrollItem) item->RefreshLock();
  // Called directly so that highlight and page numbers are right on each opening, without relying
  // on a scroll event.
  OnEndScrollEvent(currentIndex);
}

void MoreGallery::BuildItems() {
  if (!scrollManager) return;
  const int count = static_cast<int>(WLDataManager::Instance().GetstageHDatabase().Count());
  // The carousel copies its cell template once per stage and binds cell k - 1 to item k.
  scrollManager->SetItemCount(count);
  listScrollItem.clear();
  for (int k = 1; k <= count; ++k) {
    Engine::GameObject* cell = scrollManager->GetItem(k - 1);
    auto* item = cell ? cell->GetComponent<GalleryScrollItem>() : nullptr;
    if (!item) {
      WLDebug::LogError("MoreGallery: the carousel's cell has no GalleryScrollItem");
      continue;
    }
    // Cells are found by 0-based index but initialized with the stage number, so cell 0 becomes
    // stage 1.
    item->Initialize(k);
    item->Select(false);
    listScrollItem.push_back(item);
  }
  if (currentIndex >= 0) scrollManager->ScrollTo(currentIndex, false, false);
  if (pageIndicator) {
    pageIndicator->SetVisibleCount(PAGE_NUMBERS);
    pageIndicator->SetScroll(scrollManager);
  }
  scrollManager->onItemClicked.AddListener(
      [this](int index, bool isCenter) { OnItemsClickedEvent(index, isCenter); });
  scrollManager->onEndScroll.AddListener([this](int index) { OnEndScrollEvent(index); });
  // Gives the viewer its way back to this menu.
  if (detailView) detailView->moreGallery = this;
}

void MoreGallery::OnEndScrollEvent(int index) {
  // Leaves selection and position untouched when nothing has been cleared.
  if (index < 0) return;
  if (selectedItem) selectedItem->Select(false);
  // Reset first, so an index beyond the built items ends with no selection rather than the old
  // one.
  selectedItem = nullptr;
  currentIndex = index;
  if (index < static_cast<int>(listScrollItem.size())) {
    selectedItem = listScrollItem[static_cast<size_t>(index)];
    selectedItem->Select(true);
  }
  if (pageIndicator && scrollManager) pageIndicator->Show(index, scrollManager->itemCount());
}

void MoreGallery::OnItemsClickedEvent(int index, bool isCenter) {
  // The scrollable flag doubles as a sign that the viewer is open: it is switched off below, so
  // further taps are ignored until the viewer's callback switches it on again.
  if (!isCenter || !scrollManager || !scrollManager->scrollable || !detailView) return;
  // With 3 stages cleared, index 2 opens stage 3, while index 3 is refused.
  if (MyInfo::Instance().account().clearedLevel() < index + 1) return;
  WLSound::Instance()->effect().Play("menu_select");
  SetScrollable(false);
  Engine::Ref<MoreGallery> self = this;
  detailView->SetData(index + 1, [self] {
    if (self) self->SetScrollable(true);
  });
}

void MoreGallery::ChangeImage(bool isNext) {
  const int next = currentIndex + (isNext ? 1 : -1);
  // The limit is the cleared stages, not the carousel's length: with totalIndex 5, going on from
  // index 4 does nothing.
  if (next < 0 || next > totalIndex - 1) return;
  currentIndex = next;
  if (scrollManager) scrollManager->ScrollTo(currentIndex, false);
}

void MoreGallery::SetScrollable(bool isEnable) {
  if (scrollManager) scrollManager->SetScrollable(isEnable);
}

bool MoreGallery::IsDetailShowing() const {
  return detailView && detailView->IsShowInHierachy();
}

void MoreGallery::Hide() {
  // Closing takes two calls while the viewer is open: the first ends here, the next reaches the
  // base Hide.
  if (IsDetailShowing()) {
    detailView->Hide();
    return;
  }
  AbstractMoreMenu::Hide();
}

// The frame's side of the gallery.

MoreGallery* MoreUI::GetGallery() const {
  return GetMenu<MoreGallery>();
}

bool MoreUI::IsGalleryDetailShowing() const {
  MoreGallery* gallery = GetGallery();
  return gallery && gallery->IsDetailShowing();
}

void MoreUI::NextImage() {
  // The request goes to the viewer and not straight to ChangeImage; without a gallery or viewer it
  // does nothing.
  if (MoreGallery* gallery = GetGallery(); gallery && gallery->detailView) gallery->detailView->NextImage();
}

void MoreUI::PrevImage() {
  if (MoreGallery* gallery = GetGallery(); gallery && gallery->detailView) gallery->detailView->PrevImage();
}

}  // namespace WenloSoft
