#include "platform/core/Log.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace Engine {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "?";
}

namespace {
struct LogState {
  std::mutex mutex;
  FILE* file = nullptr;
  bool echo = true;
  // The history keeps every line so that scripts can ask about any line since start; it is
  // capped so that a soak run that logs every frame cannot grow without bound.
  std::vector<std::string> history;
  size_t historyBytes = 0;
  std::map<int, Log::Listener> listeners;
  int nextHandle = 1;
};
constexpr size_t kHistoryCapBytes = 16u << 20;

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: logging works during exit
  return *state;
}
}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(s.mutex);
    if (s.echo) {
      std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file) {
      std::fprintf(s.file, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
      std::fflush(s.file);
    }
    if (s.historyBytes + text.size() <= kHistoryCapBytes) {
      s.history.emplace_back(text);
      s.historyBytes += text.size();
    }
    listeners.reserve(s.listeners.size());
    for (auto& [handle, listener] : s.listeners) listeners.push_back(listener);
  }
  LogLine line{level, std::string(text)};
  for (auto& listener : listeners) listener(line);
}

bool OpenFile(const std::string& path) {
  LogState& s = State();
  FILE* opened = nullptr;
  if (!path.empty()) {
    opened = std::fopen(path.c_str(), "a");
    if (!opened) {
      Write(LogLevel::Warning, "log file cannot be opened: " + path);
      return false;
    }
  }
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = opened;
  return true;
}

void SetEcho(bool echo) {
  std::lock_guard lock(State().mutex);
  State().echo = echo;
}

bool HasLineContaining(std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  for (const auto& line : s.history) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

void ClearHistory() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.history.clear();
  s.historyBytes = 0;
}

int AddListener(Listener listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int handle = s.nextHandle++;
  s.listeners.emplace(handle, std::move(listener));
  return handle;
}

void RemoveListener(int handle) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.listeners.erase(handle);
}

}  // namespace Log

struct LogCapture::Shared {
  mutable std::mutex mutex;
  std::vector<LogLine> lines;
};

LogCapture::LogCapture() : _shared(new Shared()) {
  Shared* shared = _shared;
  _handle = Log::AddListener([shared](const LogLine& line) {
    std::lock_guard lock(shared->mutex);
    shared->lines.push_back(line);
  });
}

LogCapture::~LogCapture() {
  Log::RemoveListener(_handle);
  delete _shared;
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(_shared->mutex);
  return _shared->lines;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::lock_guard lock(_shared->mutex);
  std::vector<std::string> out;
  for (const auto& line : _shared->lines) {
    if (line.level == level) out.push_back(line.text);
  }
  return out;
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(_shared->mutex);
  for (const auto& line : _shared->lines) {
    if (line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

size_t LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(_shared->mutex);
  size_t n = 0;
  for (const auto& line : _shared->lines) n += line.level == level ? 1 : 0;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(_shared->mutex);
  _shared->lines.clear();
}

}  // namespace Engine
