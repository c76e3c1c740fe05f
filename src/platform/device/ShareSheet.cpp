/*
 * Shares a file by opening it with an external program, by logging it or by recording it,
 * depending on the installed backend. Each backend settles on one success value and posts it to
 * the main thread instead of calling back directly; an empty callback is skipped. A single owning
 * pointer holds the installed backend, and a null replacement turns into the logging one.
 */
#include "platform/device/ShareSheet.h"

#include <SDL.h>

#include <filesystem>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/Process.h"

namespace Engine {

namespace fs = std::filesystem;

XdgShareSheet::XdgShareSheet(Opens opens, std::string opener) : _opens(opens), _opener(std::move(opener)) {}

bool XdgShareSheet::ShareNow(const std::string& filePath, const std::string& text) {
  std::error_code ec;
  // An absolute, resolved path: it starts with '/', so the opener can never read it as an option.
  fs::path file = fs::canonical(filePath, ec);
  if (ec || !fs::is_regular_file(file, ec)) {
    Log::Error(fmt::format("Share: \"{}\" is not a file to share", filePath));
    return false;
  }
  // For "/home/a/pic.png", Folder opens "/home/a" and File opens the picture itself.
  std::string target = (_opens == Opens::Folder ? file.parent_path() : file).string();
  Log::Info(fmt::format("Share: \"{}\" with the text \"{}\"", file.string(), text));
  Process::Result result = Process::Run({_opener, target});
  if (!result.started || result.exitCode != 0) {
    Log::Error(fmt::format("Share: \"{}\" could not open \"{}\" (exit status {})", _opener, target, result.exitCode));
    return false;
  }
  return true;
}

bool XdgShareSheet::PutOnClipboard(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    Log::Info(fmt::format("Share: no clipboard without a window; the text is \"{}\"", text));
    return false;
  }
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Error(fmt::format("Share: could not put the text on the clipboard: {}", SDL_GetError()));
    return false;
  }
  Log::Info(fmt::format("Share: the text \"{}\" is on the clipboard", text));
  return true;
}

void XdgShareSheet::Share(const std::string& filePath, const std::string& text, std::function<void(bool)> onDone) {
  // This runs before the job is queued because the clipboard belongs to the calling main thread.
  // Its result is ignored: success reports only whether the opener worked.
  PutOnClipboard(text);
  // The job copies both strings, since the caller's references may be gone when it runs. It also
  // uses this, so the sheet must outlive it.
  _queue.Run([this, filePath, text, onDone = std::move(onDone)]() mutable {
    bool success = ShareNow(filePath, text);
    if (onDone) MainThread::Post([onDone = std::move(onDone), success] { onDone(success); });
  });
}

void LoggingShareSheet::Share(const std::string& filePath, const std::string& text, std::function<void(bool)> onDone) {
  std::error_code ec;
  bool success = fs::is_regular_file(filePath, ec);
  if (success)
    Log::Info(fmt::format("Share: \"{}\" with the text \"{}\" (logged: no desktop to share with)", filePath, text));
  else
    Log::Error(fmt::format("Share: \"{}\" is not a file to share", filePath));
  if (onDone) MainThread::Post([onDone = std::move(onDone), success] { onDone(success); });
}

void RecordingShareSheet::Share(const std::string& filePath, const std::string& text, std::function<void(bool)> onDone) {
  _history.push_back({filePath, text});
  // The result is taken at the time of the call, so a later SetResult() does not change an answer
  // already posted.
  bool success = _result;
  if (onDone) MainThread::Post([onDone = std::move(onDone), success] { onDone(success); });
}

namespace Device {
namespace {
std::unique_ptr<ShareSheet>& Installed() {
  static std::unique_ptr<ShareSheet> sheet = std::make_unique<LoggingShareSheet>();
  return sheet;
}
}  // namespace

ShareSheet& Sharing() {
  return *Installed();
}

std::unique_ptr<ShareSheet> InstallShareSheet(std::unique_ptr<ShareSheet> sheet) {
  // Moving the pointer out leaves the slot null until the next line fills it; Sharing()
  // dereferences it without a check.
  std::unique_ptr<ShareSheet> previous = std::move(Installed());
  Installed() = sheet ? std::move(sheet) : std::make_unique<LoggingShareSheet>();
  return previous;
}
}  // namespace Device

}  // namespace Engine
