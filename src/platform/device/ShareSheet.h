// ShareSheet: hands a file and a text to the system's way of sharing. Share() returns at once;
// onDone(success) runs on the main thread.
//
// Backends: XdgShareSheet opens the file's folder (or the file itself) with the desktop opener
// ("xdg-open"), started directly with the path as its one argument (no shell). The desktop has
// no share text field, so the text is written to the log. RecordingShareSheet keeps every
// request for tests and answers with a settable result.
#pragma once

#include <functional>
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
  explicit XdgShareSheet(Opens opens = Opens::Folder, std::string opener = "xdg-open");

  void Share(const std::string& filePath, const std::string& text, std::function<void(bool success)> onDone) override;
  // The blocking share on the calling thread.
  bool ShareNow(const std::string& filePath, const std::string& text);
  void WaitIdle() { _queue.WaitIdle(); }

 private:
  Opens _opens;
  std::string _opener;
  BackgroundQueue _queue{"ShareSheet"};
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

}  // namespace Engine
