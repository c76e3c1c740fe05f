// MoreWallpaper: the wallpaper menu of the More frame (slot 1), also opened directly by the
// lobby's wallpaper button. Every cleared episode opens its wallpaper; three extra wallpapers
// are open from the start. The items stand in a horizontal carousel (Engine::SnapScroll
// "scrollManager", its cells made from its cell template) with a page indicator
// ("pageIndicator", whose arrows "arrowLeft" / "arrowRight" are lit while more pages lie that
// way); a tap on the centred open item opens the viewer (WallpaperDetailView "detailView").
//
// Items, with E rows in the episode table: positions 0 .. E-2 are the episode wallpapers, item
// number k = position + 1, thumbnail k - 1 of the lobby's wallpaper set; then the three extra
// wallpapers "wp_dlc_001" .. "wp_dlc_003" (item number 0), thumbnails found by the names
// "thumbnail_<name>". Episode item k is locked while clearedEpisode < k; the extras never are.
//
// Show: the wallpaper set is loaded on first use (the menu opens when it has arrived), then the
// base Show; the carousel starts at clearedEpisode - 1 (-1 with nothing cleared: nothing is
// selected). The items are built on the first opening and kept; later openings centre the start
// position at once. Hide: while the viewer shows, only the viewer closes. While the viewer is
// open the carousel cannot scroll.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "menus/AbstractMoreMenu.h"
#include "menus/GalleryScrollItem.h"
#include "menus/WallpaperPageItem.h"
#include "platform/ui/ListControls.h"

namespace Engine {
class Image;
class PageIndicator;
class SnapScroll;
class SpriteAsset;
}  // namespace Engine

namespace WenloSoft {

class MoreWallpaper;
class WallpaperDetailView;

enum class E_WallpaperState { Lock, UnLock };

class WallpaperScrollItem : public GalleryBaseScrollItem {
 public:
  E_WallpaperState state = E_WallpaperState::Lock;
  std::string imageName;  // the picture name of an extra item; empty for episode items
  MoreWallpaper* wallpaperManager = nullptr;

  // The state of an item: an extra item is always open; episode item k while clearedEpisode >= k.
  static E_WallpaperState StateOf(int index_, const std::string& imageName_, int clearedEpisode);

  bool IsLock(int index_) const override;
  void SetThumbnail(int index_) override;
  // An extra item: its picture name, its thumbnail by "thumbnail_<name>".
  void SetThumbnail(const std::string& imageName_);
  // The state from the player's progress, shown (the lock and the thumbnail's opacity).
  void RefreshState();

 protected:
  void OnEnable() override;
};

class MoreWallpaper : public AbstractMoreMenu {
 public:
  static constexpr int EXTRA_COUNT = 3;
  static constexpr float PAGE_SIDE_MARGIN = 45.5f;
  static constexpr float PAGE_RESERVED = 262.5f;
  static constexpr float PAGE_STEP = 70;
  static constexpr float PAGE_LEFT_EXTRA = 80.5f;

  Engine::SnapScroll* scrollManager = nullptr;
  Engine::PageIndicator* pageIndicator = nullptr;
  WallpaperDetailView* detailView = nullptr;
  std::array<Engine::Image*, 2> arrowImgs{};                            // left, right
  std::array<std::shared_ptr<const Engine::SpriteAsset>, 2> arrowSprs;  // unlit, lit
  WallpaperScrollItem* selectedItem = nullptr;
  std::vector<WallpaperScrollItem*> listScrollItem;
  bool isInit = true;

  // "wp_dlc_001" ... for n = 1 .. 3.
  static std::string ExtraName(int n);
  // How many page numbers fit a menu of width w, and the indicator's left edge offset.
  static int PageNumbersFor(float width);
  static float PageLeftFor(float width);

  void WenloAwake() override;
  void Show() override;
  void Hide() override;

  void OnItemsClickedEvent(int index, bool isCenter);
  void OnEndScrollEvent(int index);
  void SetScrollable(bool isEnable);
  void SetArrow(int num, bool isTurnOn);
  bool IsDetailShowing() const;

 protected:
  void LateUpdate() override;

 private:
  void OpenWithPictures();
  void BuildItems();
  void LayOutPageIndicator();
  int _startPosition = -1;
};

}  // namespace WenloSoft
