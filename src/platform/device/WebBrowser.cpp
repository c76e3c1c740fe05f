/*
 * Checks a web address and hands it to an external opener, the log or a recorded history.
 * IsWebAddress() is the one test all backends share, so they agree on which addresses succeed. The
 * opener runs as a queued job, and every result returns through a post to the main thread. A
 * single owning pointer holds the installed backend.
 */
#include "platform/device/WebBrowser.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/Process.h"

namespace Engine {

bool WebBrowser::IsWebAddress(const std::string& url) {
  size_t hostStart = 0;
  if (url.rfind("https://", 0) == 0)
    hostStart = 8;
  else if (url.rfind("http://", 0) == 0)
    hostStart = 7;
  else
    return false;
  if (url.size() <= hostStart || url[hostStart] == '/' || url.size() > 2048) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
    // characters without this cast.
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

XdgWebBrowser::XdgWebBrowser(std::string opener) : _opener(std::move(opener)) {}

XdgWebBrowser::~XdgWebBrowser() {
  // Queued jobs use this object and its opener, so they must finish before the members are
  // destroyed.
  _queue.WaitIdle();
}

bool XdgWebBrowser::OpenNow(const std::string& url) {
  if (!IsWebAddress(url)) {
    // A refused address can be of any length, so the log gets at most its first 200 bytes.
    Log::Error(fmt::format("Browser: \"{}\" is not a web address to open", url.substr(0, 200)));
    return false;
  }
  Log::Info(fmt::format("Browser: opening {}", url));
  // The address starts with "http", so the opener never reads it as an option.
  Process::Result result = Process::Run({_opener, url});
  if (!result.started || result.exitCode != 0) {
    Log::Error(
        fmt::format("Browser: \"{}\" could not open {} (exit status {})", _opener, url, result.exitCode));
    return false;
  }
  return true;
}

void XdgWebBrowser::Open(const std::string& url, Done onDone) {
  _queue.Run([this, url, onDone = std::move(onDone)]() mutable {
    const bool success = OpenNow(url);
    if (onDone) MainThread::Post([onDone = std::move(onDone), success] { onDone(success); });
  });
}

void LoggingWebBrowser::Open(const std::string& url, Done onDone) {
  const bool success = IsWebAddress(url);
  if (success)
    Log::Info(fmt::format("Browser: {} (no desktop here to open it)", url));
  else
    Log::Error(fmt::format("Browser: \"{}\" is not a web address to open", url.substr(0, 200)));
  if (onDone) MainThread::Post([onDone = std::move(onDone), success] { onDone(success); });
}

void RecordingWebBrowser::Open(const std::string& url, Done onDone) {
  // Refused addresses are recorded too; only the answer tells them apart.
  _history.push_back(url);
  const bool success = IsWebAddress(url);
  if (onDone) MainThread::Post([onDone = std::move(onDone), success] { onDone(success); });
}

namespace Device {
namespace {
std::unique_ptr<WebBrowser>& Installed() {
  static std::unique_ptr<WebBrowser> browser = std::make_unique<LoggingWebBrowser>();
  return browser;
}
}  // namespace

WebBrowser& Browser() {
  return *Installed();
}

std::unique_ptr<WebBrowser> InstallBrowser(std::unique_ptr<WebBrowser> browser) {
  // Ownership of the old browser passes to the caller, so references taken earlier from Browser()
  // last only as long as the caller keeps it.
  std::unique_ptr<WebBrowser> previous = std::move(Installed());
  Installed() = browser ? std::move(browser) : std::make_unique<LoggingWebBrowser>();
  return previous;
}
}  // namespace Device

}  // namespace Engine
