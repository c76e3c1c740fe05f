// WebBrowser: opens a web page in the system's browser. Open() returns at once; onDone(success)
// runs on the main thread.
//
// Only http and https addresses without spaces or control characters are opened (anything else
// is refused with a log line), so an address read from a setting can never be taken for an
// option or a local file.
//
// Backends: XdgWebBrowser hands the address to the desktop's opener ("xdg-open"), started
// directly with the address as its one argument (no shell), on a worker thread;
// LoggingWebBrowser (headless runs: the address is written to the log and counts as opened);
// RecordingWebBrowser (tests). The game reaches the installed one through Device::Browser();
// until the host installs one it is a LoggingWebBrowser.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/BackgroundQueue.h"

namespace Engine {

class WebBrowser {
 public:
  using Done = std::function<void(bool success)>;
  virtual ~WebBrowser() = default;
  virtual void Open(const std::string& url, Done onDone) = 0;

  // An http:// or https:// address with a host, no spaces and no control characters.
  static bool IsWebAddress(const std::string& url);
};

class XdgWebBrowser final : public WebBrowser {
 public:
  explicit XdgWebBrowser(std::string opener = "xdg-open");
  ~XdgWebBrowser() override;
  void Open(const std::string& url, Done onDone) override;
  // The blocking open on the calling thread.
  bool OpenNow(const std::string& url);
  void WaitIdle() { _queue.WaitIdle(); }

 private:
  std::string _opener;
  BackgroundQueue _queue{"WebBrowser"};
};

class LoggingWebBrowser final : public WebBrowser {
 public:
  void Open(const std::string& url, Done onDone) override;
};

class RecordingWebBrowser final : public WebBrowser {
 public:
  void Open(const std::string& url, Done onDone) override;
  const std::vector<std::string>& History() const { return _history; }

 private:
  std::vector<std::string> _history;
};

namespace Device {
// The installed browser (main thread only).
WebBrowser& Browser();
// Installs a browser and answers the previous one; none puts a LoggingWebBrowser in place.
std::unique_ptr<WebBrowser> InstallBrowser(std::unique_ptr<WebBrowser> browser);
}  // namespace Device

}  // namespace Engine
