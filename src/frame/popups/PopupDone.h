// PopupDone: the wallpaper-obtained popup of the lobby, shown when the player has reached a new
// episode. It shows the wallpaper of the episode just finished (picture highest episode - 2 of
// the lobby's wallpaper set, loaded from the archive object "WallpaperImages" on first need),
// reports the achievement "TUFFLE_Ep<finished episode>" and plays "tf_get_wallpaper". Only the
// get button is shown (its label string 18002); it closes the popup. Created for each show and
// destroyed when hidden.
// Elements: "_imgThumb" (the picture), "_btnGet" with children "Text" (string 18002) and
// "Image", the title label "_textTitle" (string 90014), and under "AnimationRoot" the close
// button "X_btn" (hidden) and the background "base".
#pragma once

#include <memory>
#include <vector>

#include "frame/popups/AbstractPopup.h"

namespace Engine {
class Button;
class Image;
class SpriteAsset;
}  // namespace Engine

namespace WenloSoft {

class PopupDone : public AbstractPopup {
 public:
  static constexpr const char* WALLPAPER_IMAGES = "WallpaperImages";

  Engine::Image* _imgThumb = nullptr;
  Engine::Button* _btnGet = nullptr;
  Engine::Button* _btnClose = nullptr;

  // The lobby's wallpaper picture set (episode wallpapers in order, then the extra ones); empty
  // until loaded. Kept for the lobby, which shows the same thumbnails.
  static inline std::vector<std::shared_ptr<const Engine::SpriteAsset>> lobbyWallpaperImages;

  void GetWallpaper();

  void WenloAwake() override;
  void Show() override;

 private:
  void ShowWithPictures();
  static void LoadWallpaperImages(std::function<void()> onLoaded);
};

}  // namespace WenloSoft
