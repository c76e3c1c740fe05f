// The engine's log: one process-wide sink that every diagnostic line goes through.
// Lines go to stderr and, once a file is opened, to a log file (the user data folder's
// "tuffle.log"). Tests capture lines with LogCapture. Thread-safe; the game's WLDebug and the
// engine's own modules both write here.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {
// Writes one line at a level (never filtered here: the game's own switch lives in WLDebug).
void Write(LogLevel level, std::string_view text);
inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }

// Appends every later line to the file (created for its owner only, mode 0600; group and other
// permissions of an existing file are taken away). Answers false and logs when the file cannot
// be opened. An empty path closes the file.
bool OpenFile(const std::string& path);
// Folders whose files every later line names relative to the folder ("settings.db", not
// "/home/ana/.local/share/tuffle/settings.db"), and the home folder, which lines write as "~",
// so the log carries neither the home folder nor the login name. Paths sets them whenever the
// user or data folder is chosen; a folder named by itself is written with "~" alone.
void SetPrivateFolders(std::vector<std::string> relativeFolders, std::string home);
// The text as a line shows it after the folders above are taken out.
std::string WithPrivateFoldersHidden(std::string_view text);
// Echo to stderr (on by default; the headless host's --quiet turns it off).
void SetEcho(bool echo);
// Every line written since the start of the process (the automation script's expect-log).
bool HasLineContaining(std::string_view text);
// Drops the remembered lines (tests).
void ClearHistory();

using Listener = std::function<void(const LogLine&)>;
// Registers a listener called for each line, on the writing thread; answers a handle.
int AddListener(Listener listener);
void RemoveListener(int handle);
}  // namespace Log

// Collects the lines written while it lives; used by tests to check exact log texts.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  std::vector<std::string> Texts(LogLevel level) const;
  bool Contains(std::string_view text) const;
  size_t Count(LogLevel level) const;
  void Clear();

 private:
  int _handle;
  struct Shared;
  Shared* _shared;
};

}  // namespace Engine
