// MoreGallery: the gallery menu of the More frame (slot 3). One item per row of the stage
// table, in table order, in a horizontal carousel (Engine::SnapScroll "scrollManager", its
// cells made from its cell template) with a page indicator ("pageIndicator", 15 numbers);
// item k is stage k, unlocked when k <= clearedLevel. A tap on the centred item of a cleared
// stage opens the viewer (GalleryDetailView "detailView") on it; a tap on another item only
// scrolls the carousel there.
//
// Show: the gallery picture set is loaded on first use (the menu opens when it has arrived),
// then the base Show; with c = clearedLevel, totalIndex = c and currentIndex = c - 1; the item
// views are built on the first opening (and kept), later openings centre the carousel on c - 1
// at once; then OnEndScrollEvent(currentIndex). With nothing cleared the position is -1 and
// nothing is selected. Hide: while the viewer shows, only the viewer closes.
// The viewer's previous/next (ChangeImage) move currentIndex by one inside 0 .. totalIndex - 1
// and centre the carousel there at once. While the viewer is open the carousel cannot scroll.
#pragma once

#include <vector>

#include "menus/AbstractMoreMenu.h"

namespace Engine {
class PageIndicator;
class SnapScroll;
}  // namespace Engine

namespace WenloSoft {

class GalleryDetailView;
class GalleryScrollItem;

class MoreGallery : public AbstractMoreMenu {
 public:
  static constexpr int PAGE_NUMBERS = 15;

  Engine::SnapScroll* scrollManager = nullptr;
  Engine::PageIndicator* pageIndicator = nullptr;
  GalleryDetailView* detailView = nullptr;
  GalleryScrollItem* selectedItem = nullptr;
  std::vector<GalleryScrollItem*> listScrollItem;
  bool isInit = true;
  int currentIndex = 0;
  int totalIndex = 0;

  void WenloAwake() override;
  void Show() override;
  void Hide() override;

  void OnItemsClickedEvent(int index, bool isCenter);
  void OnEndScrollEvent(int index);
  void ChangeImage(bool isNext);
  void SetScrollable(bool isEnable);
  bool IsDetailShowing() const;

 private:
  void OpenWithPictures();
  void BuildItems();
};

}  // namespace WenloSoft
