/*
 * Appends analytics events to a log file, one JSON object per line. The file is opened lazily by
 * whichever comes first, the dependency check or an event, and the descriptor then stays open
 * until the sink is destroyed. A failed open is tried again at the next call. Events are dropped
 * without touching the file while collection is disabled, which is the initial state.
 */
#include "platform/services/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/Files.h"
#include "platform/device/LocalTime.h"
#include "platform/device/Paths.h"
#include "platform/json/Json.h"
#include "platform/store/SettingsStore.h"

namespace Engine {
namespace {

constexpr size_t kMaxNameBytes = 100;
constexpr size_t kMaxValueBytes = 1000;

// Cuts at a character boundary so the cut text stays valid UTF-8 when it was.
std::string Cut(const std::string& text, size_t limit, const char* what) {
  if (text.size() <= limit) return text;
  // `text[end]` is the first byte to be dropped; while it is a continuation byte (10xxxxxx) the
  // cut would split a character, so it moves back. With limit 100 and a three-byte character at
  // bytes 98 to 100, `end` goes from 100 to 98 and the whole character is left out.
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  Log::Warning(fmt::format("Analytics: an event's {} of {} bytes was cut to {}", what, text.size(), end));
  return text.substr(0, end);
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::string path) : _path(std::move(path)) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
  if (_fd >= 0) ::close(_fd);
}

std::string JsonLinesAnalytics::PathFromSettings() {
  std::string name = Settings().GetString(kFileKey, kDefaultFile);
  // The fallback applies to the returned path only; the stored setting is not rewritten.
  if (!Files::IsPlainName(name)) {
    Log::Error(fmt::format("Analytics: the stored event log name is not a plain file name; using \"{}\"", kDefaultFile));
    name = kDefaultFile;
  }
  return Paths::UserDataFolder() + "/" + name;
}

bool JsonLinesAnalytics::OpenFile() {
  if (_fd >= 0) return true;
  std::filesystem::path file(_path);
  if (file.has_parent_path() && !Files::EnsureFolder(file.parent_path().string())) {
    _openError = "its folder cannot be made";
    return false;
  }
  // O_NOFOLLOW: a link planted in the user folder cannot send events into another file.
  _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (_fd < 0) _openError = std::strerror(errno);
  return _fd >= 0;
}

void JsonLinesAnalytics::CheckDependencies(std::function<void(AnalyticsDependencies, const std::string&)> onDone) {
  AnalyticsDependencies status = AnalyticsDependencies::Available;
  std::string detail;
  if (!OpenFile()) {
    status = AnalyticsDependencies::Unavailable;
    detail = fmt::format("the event log \"{}\" cannot be opened: {}", _path, _openError);
  }
  // The posted callback captures copies and not `this`, so it can still run after the sink is
  // gone.
  MainThread::Post([onDone = std::move(onDone), status, detail] {
    if (onDone) onDone(status, detail);
  });
}

void JsonLinesAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                                  const std::string& parameterValue) {
  if (!_enabled) return;
  if (!OpenFile()) {
    if (!_reportedWriteFailure) Log::Error(fmt::format("Analytics: cannot open the event log \"{}\"", _path));
    // Open and write failures share this flag and nothing resets it, so a broken log costs one
    // error line per sink, not one per event.
    _reportedWriteFailure = true;
    return;
  }
  // The clock is read once so that both time fields describe the same instant.
  int64_t millis = LocalTime::NowUnixMillis();
  Json::Value line = Json::Value::object();
  line["time"] = LocalTime::FromUnixMillis(millis).ToIso8601();
  line["unixMillis"] = millis;
  line["event"] = Cut(name, kMaxNameBytes, "name");
  line["parameter"] = Cut(parameterName, kMaxNameBytes, "parameter name");
  line["value"] = Cut(parameterValue, kMaxValueBytes, "value");
  std::string text = Json::Write(line) + "\n";
  // One write per line: with O_APPEND the line lands whole, after every earlier one.
  ssize_t written;
  // A write interrupted by a signal before it transferred anything returns -1 with EINTR and is
  // simply repeated.
  do {
    written = ::write(_fd, text.data(), text.size());
  } while (written < 0 && errno == EINTR);
  if (written != static_cast<ssize_t>(text.size()) && !_reportedWriteFailure) {
    Log::Error(fmt::format("Analytics: writing the event log \"{}\" failed", _path));
    _reportedWriteFailure = true;
  }
}

}  // namespace Engine
