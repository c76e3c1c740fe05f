// WallpaperDetailView: the wallpaper menu's full-screen viewer (a DetailViewBase). It shows one
// wallpaper under a mock-up of phone icons with its number out of the total, and offers two
// actions: save the picture into the device gallery, and share it (WallPaperSharer).
//
// Elements under the viewer: "imgWallPaper" and "imgWallPaperForCapture" (Images: the
// wallpaper and the copy shown during the opening capture, the copy inside a CanvasGroup),
// "btnDownload", "btnShare", "txtCurrent", "txtTotal" (numbers as at least two digits),
// "goIPhoneIcons" (the mock-up), "goSaveProgress" and "goSaveSuccess" (the saving indicator and
// the saved notice), and the base's "btnX" and "capturedBG".
//
// SetData(index, totalCount, onHide) opens an episode wallpaper, SetData(index, totalCount,
// name, onHide) an extra one by its picture name. The picture is the file "<name>.png" of the
// packaged "Wallpaper" folder, decoded at its own size with its pivot in its middle; the viewer
// owns the picture and lets it go when it hides. A file that cannot be read or decoded is
// logged and leaves the viewer on its loading step (it never opens, nothing crashes).
//
// OnClickDownload: on a system below SDK level 29 (Engine::DeviceFacts) it shares instead.
// Otherwise "menu_select", the indicator shows, the file's bytes go to the installed gallery
// (Engine::Device::Gallery) into the album "Tuffle" under the file's own name; the indicator
// hides after 3 s or when the gallery answers, whichever is first; a success shows the notice
// for 2 s, a failure shows nothing more. OnClickShare: "menu_select", the mock-up hides for one
// frame while WallPaperSharer takes the picture.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "menus/DetailViewBase.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class SpriteAsset;
class Text;
}  // namespace Engine

namespace WenloSoft {

class WallpaperDetailView : public DetailViewBase {
 public:
  static constexpr const char* ALBUM = "Tuffle";
  static constexpr int MIN_GALLERY_SDK = 29;
  static constexpr double SAVE_PROGRESS_TIME = 3.0;
  static constexpr double SAVE_SUCCESS_TIME = 2.0;

  Engine::Image* imgWallPaper = nullptr;
  Engine::Image* imgWallPaperForCapture = nullptr;
  Engine::Button* btnDownload = nullptr;
  Engine::Button* btnShare = nullptr;
  Engine::Text* txtCurrent = nullptr;
  Engine::Text* txtTotal = nullptr;
  Engine::GameObject* goIPhoneIcons = nullptr;
  Engine::GameObject* goSaveProgress = nullptr;
  Engine::GameObject* goSaveSuccess = nullptr;
  std::shared_ptr<const Engine::SpriteAsset> sprite;
  std::string name;

  void WenloAwake() override;
  void Hide() override;

  using DetailViewBase::SetData;
  void SetData(int index_, int totalCount_, std::function<void()> onHide_);
  void SetData(int index_, int totalCount_, const std::string& name_, std::function<void()> onHide_);
  void SetActiveForCapture(bool isShow) override;
  void SetImage(int index_) override;
  void SetImage(const std::string& name_) override;

  void OnClickDownload();
  void OnClickShare();

 private:
  void SetNumbers(int index_, int totalCount_);
  void LoadPicture(const std::string& fileName);
  void OnSaved(bool success);
  // Answers each save once: the gallery's answer of an earlier save does not end a later one.
  int _saveSerial = 0;
};

}  // namespace WenloSoft
