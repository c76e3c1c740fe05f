// MoreMemory: the memories menu of the More frame (slot 4). One list entry per episode row but
// the last (the coming-soon row), each with its thumbnail, grey and locked until its intro video
// has been watched (watchEpisodeVideo >= episode); the panel (MemoryInfo "memoryInfo") shows the
// selected episode with its animated preview, and its play button opens the viewer
// (MemoryDetailView "detailView") on the episode's video.
// - Show: the memory pictures ("MemoryImages") and then the preview pictures
//   ("MemoryPreviewImages") are loaded on first use; then the entries are given to the list
//   (MemoryScrollView "scrollView" on the snapping part "scroller"), the list jumps to
//   p = watchEpisodeVideo - 1 (at least 0, at most the last entry), the base Show runs,
//   OnCellClicked(p, true) selects it and the cells are bound again.
// - OnCellClicked(index, isInit): the panel shows episode index + 1; selectedIndex = index. A
//   click (isInit false) also centres the list on the cell.
// - Hide: while the viewer shows, only the viewer closes (the back key closes it first).
#pragma once

#include "menus/AbstractMoreMenu.h"

namespace Engine {
class SnapScroll;
}

namespace WenloSoft {

class MemoryDetailView;
class MemoryInfo;
class MemoryScrollView;

class MoreMemory : public AbstractMoreMenu {
 public:
  // The 0-based list position of the selected entry, one for the whole program.
  static inline int selectedIndex = 0;

  MemoryScrollView* scrollView = nullptr;
  Engine::SnapScroll* scroller = nullptr;
  MemoryDetailView* detailView = nullptr;
  MemoryInfo* memoryInfo = nullptr;

  void WenloAwake() override;
  void Show() override;
  void Hide() override;
  void OnCellClicked(int index) { OnCellClicked(index, false); }
  void OnCellClicked(int index, bool isInit);
  bool IsDetailShowing() const;

 private:
  void OpenWithPictures();
};

}  // namespace WenloSoft
