// The gallery carousel's item views and page numbers.
// - GalleryBaseScrollItem (a BaseScrollItem) adds "goDeselect" (shown while not selected) and
//   "goLock" (the lock icon), and IsLock(index). Each time the item becomes active, and when the
//   carousel binds it, it shows its lock state: a locked item shows goLock and draws its
//   thumbnail at opacity 0.4, an unlocked one hides goLock and draws it at 1.
// - GalleryScrollItem: locked while clearedLevel < index; its thumbnail is picture index - 1 of
//   the lobby's gallery set. It is the carousel's cell (Engine::IListCell: cell i is item i + 1).
// - GalleryPageItem: a page number under the carousel, coloured as the wallpapers' numbers
//   (WallpaperPageItem) with a number valid when its stage is cleared (clearedLevel >= it).
#pragma once

#include "menus/BaseScrollItem.h"
#include "menus/WallpaperPageItem.h"
#include "platform/ui/ListControls.h"

namespace WenloSoft {

class GalleryBaseScrollItem : public BaseScrollItem {
 public:
  static constexpr float LOCKED_ALPHA = 0.4f;

  Engine::GameObject* goDeselect = nullptr;
  Engine::GameObject* goLock = nullptr;

  void WenloAwake() override;
  void Select(bool isSelect) override;
  virtual bool IsLock(int index_) const {
    (void)index_;
    return false;
  }
  // Shows the lock state of the item's index.
  void RefreshLock();

 protected:
  void OnEnable() override { RefreshLock(); }
};

class GalleryScrollItem : public GalleryBaseScrollItem, public Engine::IListCell {
 public:
  bool IsLock(int index_) const override;
  void SetThumbnail(int index_) override;
  void UpdateContent(int cell) override;
};

class GalleryPageItem : public WallpaperPageItem {
 public:
  bool IsValid(int value) const override;
};

}  // namespace WenloSoft
