// WallPaperSharer: shares a wallpaper through the system's share sheet (a program-wide single
// instance, used by the wallpaper viewer). Share(index) shares episode `index`'s wallpaper,
// Share(name) an extra wallpaper by its picture name; at the end of the frame the picture file
// "<name>.png" is read from the packaged "Wallpaper" folder and handed to the file-sharing step
// as "tuffle_wallpaper_share.png" with the share message (string 90003).
//
// The file-sharing step writes the bytes into the user data folder's "ScreenShot" (made when
// missing; the earlier file is replaced whole) and opens the installed share sheet
// (Engine::Device::Sharing) with that file and, as text, the localized string followed by the
// game's store address (share row 1) when the share table has one.
//
// Also the one place that turns a wallpaper item into its file: PictureFileName and
// ReadPicture, shared with the viewer. Picture names come from the tables, so a name that is
// not a plain file name (a path separator, "..", a leading dot) is refused with a log line and
// nothing is read: no name leaves the "Wallpaper" folder. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "frame/WLSingleton.h"

namespace WenloSoft {

class WallPaperSharer : public WLSingleton<WallPaperSharer> {
 public:
  static constexpr const char* WALLPAPER_FOLDER = "Wallpaper";
  static constexpr const char* SHARE_FOLDER = "ScreenShot";
  static constexpr const char* SHARE_FILE = "tuffle_wallpaper_share.png";
  static constexpr int32_t SHARE_TEXT_ID = 90003;
  static constexpr int32_t SHARE_ROW_ID = 1;

  int32_t index = 0;  // episode number
  std::string name;   // picture name of an extra wallpaper; empty for an episode wallpaper

  void Share(int32_t index_);
  void Share(const std::string& name_);
  // The file-sharing step: writes the bytes as fileName_ into "ScreenShot" and opens the share
  // sheet with it and the localized string stringId_. Answers false (logged) when the file
  // cannot be written; the share sheet's own answer is logged.
  bool Share(const std::string& fileName_, const std::string& bytes_, int32_t stringId_);

  // "<name>.png" for an extra wallpaper, else "<episode row's wallpaper>.png"; empty (logged)
  // when the episode has no row or the name is not a plain file name.
  static std::string PictureFileName(int32_t index_, const std::string& name_);
  // The bytes of a picture file of the packaged "Wallpaper" folder; none (logged) when the name
  // is not a plain name or the file cannot be read.
  static std::optional<std::string> ReadPicture(const std::string& fileName_);
  // The text handed to the share sheet with the picture.
  static std::string ShareText(int32_t stringId_);

 private:
  void RunShare();
  bool _pending = false;  // a share waits for the end of its frame
};

}  // namespace WenloSoft
