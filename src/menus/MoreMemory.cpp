/*
 * Connects the memories list, the episode panel and the video viewer. Show loads two picture sets
 * one after the other, then OpenWithPictures fills the list and selects an entry. First selection
 * and later clicks both go through OnCellClicked, which keeps the panel, the shared selectedIndex
 * and the list's context in step.
 */
#include "menus/MoreMemory.h"

#include <algorithm>
#include <vector>

#include "data/WLDataManager.h"
#include "frame/SceneElements.h"
#include "frame/WLDebug.h"
#include "menus/MemoryDetailView.h"
#include "menus/MemoryInfo.h"
#include "menus/MemoryScrollItem.h"
#include "menus/MoreUI.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/ListControls.h"
#include "player/MyInfo.h"

namespace WenloSoft {

void MoreMemory::WenloAwake() {
  AbstractMoreMenu::WenloAwake();
  Engine::GameObject& root = *gameObject();
  scrollView = FindComponent<MemoryScrollView>(root, "scrollView");
  scroller = FindComponent<Engine::SnapScroll>(root, "scrollView");
  detailView = FindComponent<MemoryDetailView>(root, "detailView");
  memoryInfo = FindComponent<MemoryInfo>(root, "memoryInfo");
  if (!scrollView || !scroller || !detailView || !memoryInfo)
    WLDebug::LogError(
        "MoreMemory: the menu lacks its list scrollView, viewer detailView or panel memoryInfo");
  // Clicks from cells arrive as user clicks, with isInit false, so the list also scrolls to them.
  if (scrollView) scrollView->OnCellClicked([this](int index) { OnCellClicked(index, false); });
  if (detailView) detailView->gameObject()->SetActive(false);
  if (memoryInfo) memoryInfo->Initialize(scroller, detailView);
}

void MoreMemory::Show() {
  MoreUI* frame = moreUI();
  if (!frame) {
    WLDebug::LogError("MoreMemory: the memories are not inside the More frame");
    return;
  }
  Engine::Ref<MoreMemory> self = this;
  frame->pictureSets().Load(LobbyPictureSet::Memory, [self, frame] {
    if (!self) return;
    frame->pictureSets().Load(LobbyPictureSet::MemoryPreview, [self] {
      if (self) self->OpenWithPictures();
    });
  });
}

void MoreMemory::OpenWithPictures() {
  // Every episode row but the last, which stands for the episodes still to come.
  const auto& rows = WLDataManager::Instance().GetepisodeDatabase().Rows();
  std::vector<MemoryScrollData> entries;
  // Written as i + 1 < size because size() - 1 would wrap round on an empty table.
  for (size_t i = 0; i + 1 < rows.size(); ++i) entries.push_back({rows[i].id});
  // Counted here because the next step moves the entries away.
  const int count = static_cast<int>(entries.size());
  if (scrollView) scrollView->UpdateData(std::move(entries));
  // With 10 entries, a progress of 0 gives position 0 and a progress of 12 gives 9. The inner max
  // keeps the upper bound from falling below 0 on an empty list, which std::clamp does not allow.
  const int p = std::clamp(MyInfo::Instance().account().watchEpisodeVideo - 1, 0, std::max(0, count - 1));
  if (scrollView) scrollView->JumpTo(p);
  AbstractMoreMenu::Show();
  if (count == 0) {
    WLDebug::LogError("MoreMemory: the episode table has no episode before the coming-soon row");
    return;
  }
  OnCellClicked(p, true);
  // Comes after the selection because cells compare their episode with selectedIndex while being
  // bound.
  if (scrollView) scrollView->Refresh();
}

void MoreMemory::OnCellClicked(int index, bool isInit) {
  // Takes the episode from the position, so the table's ids must run 1, 2, 3 in row order.
  if (memoryInfo) memoryInfo->SetData(index + 1, isInit);
  selectedIndex = index;
  if (scrollView) scrollView->context.SelectedIndex = index;
  if (!isInit && scroller) scroller->ScrollTo(index, true, false);
}

bool MoreMemory::IsDetailShowing() const {
  return detailView && detailView->IsShowInHierachy();
}

void MoreMemory::Hide() {
  if (IsDetailShowing()) {
    detailView->Hide();
    return;
  }
  AbstractMoreMenu::Hide();
}

}  // namespace WenloSoft
