// PhotoGallery: saves image bytes into an album of the device's photo gallery. SaveImage()
// returns at once; onDone(success) runs on the main thread.
//
// Backends: XdgPhotoGallery writes <pictures folder>/<album>/<file>, the pictures folder being
// XDG_PICTURES_DIR of the user's XDG user directories ($XDG_CONFIG_HOME/user-dirs.dirs, else
// ~/.config/user-dirs.dirs), else ~/Pictures. Album and file names must be plain names (no
// separators, no "..", no leading dot) so nothing lands outside the album. A name already
// taken is never overwritten: a file of that name holding the same bytes counts as saved (the
// same picture saved again lands once); one holding other bytes keeps them and the picture is
// saved as "<stem> (2)<ext>", "<stem> (3)<ext>"... Each file appears whole or not at all
// (written to a temporary file, then linked to its name). RecordingPhotoGallery keeps every
// request for tests and answers with a settable result.
//
// The game reaches the installed gallery through Device::Gallery(). Until a host installs one
// it is an XdgPhotoGallery in the "Pictures" folder of the user data folder, so that headless
// runs and tests never write into the player's own pictures.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/BackgroundQueue.h"

namespace Engine {

class PhotoGallery {
 public:
  virtual ~PhotoGallery() = default;
  virtual void SaveImage(const std::string& album, const std::string& fileName, std::string bytes,
                         std::function<void(bool success)> onDone) = 0;
};

class XdgPhotoGallery final : public PhotoGallery {
 public:
  // An empty folder means the user's pictures folder.
  explicit XdgPhotoGallery(std::string picturesFolder = {});
  // XDG_PICTURES_DIR from the user directories file, else ~/Pictures; empty without a home.
  static std::string UserPicturesFolder();
  // The pictures folder named by the text of a user-dirs.dirs file ("$HOME/..." or an absolute
  // path in double quotes); empty when it names none, or names the home folder itself.
  static std::string PicturesFolderFromUserDirs(const std::string& text, const std::string& home);

  void SaveImage(const std::string& album, const std::string& fileName, std::string bytes,
                 std::function<void(bool success)> onDone) override;
  // The blocking save on the calling thread; answers the path written, or empty on failure.
  std::string SaveNow(const std::string& album, const std::string& fileName, const std::string& bytes);
  void WaitIdle() { _queue.WaitIdle(); }

 private:
  std::string _picturesFolder;
  BackgroundQueue _queue{"PhotoGallery"};
};

class RecordingPhotoGallery final : public PhotoGallery {
 public:
  struct Saved {
    std::string album;
    std::string fileName;
    std::string bytes;
  };
  void SaveImage(const std::string& album, const std::string& fileName, std::string bytes,
                 std::function<void(bool success)> onDone) override;
  const std::vector<Saved>& History() const { return _history; }
  void SetResult(bool success) { _result = success; }

 private:
  std::vector<Saved> _history;
  bool _result = true;
};

namespace Device {
// The installed gallery (main thread only).
PhotoGallery& Gallery();
// Installs a gallery and answers the previous one; none puts the default back.
std::unique_ptr<PhotoGallery> InstallGallery(std::unique_ptr<PhotoGallery> gallery);
}  // namespace Device

}  // namespace Engine
