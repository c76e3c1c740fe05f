// PhotoGallery: saves image bytes into an album of the device's photo gallery. SaveImage()
// returns at once; onDone(success) runs on the main thread.
//
// Backends: XdgPhotoGallery writes <pictures folder>/<album>/<file>, the pictures folder being
// `xdg-user-dir PICTURES` (else ~/Pictures). Album and file names must be plain names (no
// separators, no "..", no leading dot) so nothing lands outside the album. A name already
// taken is never overwritten: the picture is saved as "<stem> (2)<ext>", "<stem> (3)<ext>"...
// Each file appears whole or not at all. RecordingPhotoGallery keeps every request for tests
// and answers with a settable result.
#pragma once

#include <functional>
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
  static std::string UserPicturesFolder();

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

}  // namespace Engine
