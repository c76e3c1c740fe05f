#include "platform/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
  std::vector<std::string> relativeFolders;  // longest first
  std::string home;
};
constexpr size_t kHistoryCapBytes = 16u << 20;

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: logging works during exit
  return *state;
}

// A byte that can continue a path name: a folder found right after one is not a folder of ours
// but part of a longer name ("/tmp/u" inside "/tmp/u2" or "/x/tmp/u").
bool IsNameByte(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '.' ||
         c == '_' || c == '-' || c == '/' || c == '~';
}

// Replaces every occurrence of `folder` that stands as a whole path start and is followed by
// `follow` (or, when `follow` is 0, by anything that is not a name byte) with `shown`.
void ReplaceFolder(std::string& text, const std::string& folder, char follow, const std::string& shown) {
  size_t at = 0;
  while ((at = text.find(folder, at)) != std::string::npos) {
    const size_t end = at + folder.size();
    const bool startsPath = at == 0 || !IsNameByte(text[at - 1]);
    const bool followed = follow != 0 ? end < text.size() && text[end] == follow
                                      : end == text.size() || text[end] == '/' || !IsNameByte(text[end]);
    if (startsPath && followed) {
      const size_t cut = follow != 0 ? end + 1 : end;
      text.replace(at, cut - at, shown);
      at += shown.size();
    } else {
      at = end;
    }
  }
}

std::string HideFolders(std::string_view line, const LogState& s) {
  std::string text(line);
  if (s.relativeFolders.empty() && s.home.empty()) return text;
  for (const std::string& folder : s.relativeFolders) ReplaceFolder(text, folder, '/', "");
  if (!s.home.empty()) ReplaceFolder(text, s.home, 0, "~");
  return text;
}

// A folder as the log compares it: no trailing slash; none for the root or an empty name.
std::string FolderForm(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty() || folder == "/" || folder == ".") return {};
  return folder;
}
}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  std::vector<Listener> listeners;
  std::string shown;
  {
    std::lock_guard lock(s.mutex);
    shown = HideFolders(line, s);
    const std::string_view text = shown;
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
  LogLine written{level, std::move(shown)};
  for (auto& listener : listeners) listener(written);
}

bool OpenFile(const std::string& path) {
  LogState& s = State();
  FILE* opened = nullptr;
  if (!path.empty()) {
    // The log names the player's files and folders: for the owner's eyes only.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0)
      ::fchmod(fd, info.st_mode & 07700);
    opened = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
    if (!opened) {
      if (fd >= 0) ::close(fd);
      Write(LogLevel::Warning, "log file cannot be opened: " + path);
      return false;
    }
  }
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = opened;
  return true;
}

void SetPrivateFolders(std::vector<std::string> relativeFolders, std::string home) {
  std::vector<std::string> folders;
  for (std::string& folder : relativeFolders)
    if (std::string form = FolderForm(std::move(folder)); !form.empty()) folders.push_back(std::move(form));
  // Longest first, so a folder inside another is taken out whole.
  std::sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() > b.size() : a < b;
  });
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.relativeFolders = std::move(folders);
  s.home = FolderForm(std::move(home));
}

std::string WithPrivateFoldersHidden(std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return HideFolders(text, s);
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
