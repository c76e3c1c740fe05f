// ShareSheet: hands a file and a text to the system's way of sharing. Share() returns at once;
// onDone(success) runs on the main thread.
//
// Backends:
//  - XdgShareSheet, a desktop with a window: the desktop has no share sheet, so the text goes on
//    the clipboard (SDL's, set at once on the calling main thread; logged where SDL's video is
//    not running) for the player to paste next to the picture, and the file itself (or its
//    folder) is opened with the desktop opener ("xdg-open"), started directly with the resolved
//    path as its one argument (no shell) on a background thread.
//  - LoggingShareSheet, headless runs: the file and the text are written to the log and the
//    share counts as done when the file exists.
//  - RecordingShareSheet, tests: keeps every request and answers with a settable result.
//
// The game reaches the installed share sheet through Device::Sharing(); until a host installs
// one it is a LoggingShareSheet.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/BackgroundQueue.h"

namespace Engine {

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void Share(const std::string& filePath, const std::string& text, std::function<void(bool success)> onDone) = 0;
};

class XdgShareSheet final : public ShareSheet {
 public:
  enum class Opens { Folder, File };
  explicit XdgShareSheet(Opens opens = Opens::File, std::string opener = "xdg-open");

  void Share(const std::string& filePath, const std::string& text, std::function<void(bool success)> onDone) override;
  // The blocking share on the calling thread (the opener only: no clipboard).
  bool ShareNow(const std::string& filePath, const std::string& text);
  // Puts the text on SDL's clipboard; false (logged) where there is none. Main thread only.
  static bool PutOnClipboard(const std::string& text);
  void WaitIdle() { _queue.WaitIdle(); }

 private:
  Opens _opens;
  std::string _opener;
  BackgroundQueue _queue{"ShareSheet"};
};

class LoggingShareSheet final : public ShareSheet {
 public:
  void Share(const std::string& filePath, const std::string& text, std::function<void(bool success)> onDone) override;
};

class RecordingShareSheet final : public ShareSheet {
 public:
  struct Shared {
    std::string filePath;
    std::string text;
  };
  void Share(const std::string& filePath, const std::string& text, std::function<void(bool success)> onDone) override;
  const std::vector<Shared>& History() const { return _history; }
  void SetResult(bool success) { _result = success; }

 private:
  std::vector<Shared> _history;
  bool _result = true;
};

namespace Device {
// The installed share sheet (main thread only).
ShareSheet& Sharing();
// Installs a share sheet and answers the previous one; none puts a LoggingShareSheet in place.
std::unique_ptr<ShareSheet> InstallShareSheet(std::unique_ptr<ShareSheet> sheet);
}  // namespace Device

}  // namespace Engine
