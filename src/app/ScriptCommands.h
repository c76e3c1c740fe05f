// The automation script language of the headless host: one command a line, `#` starts a
// comment. A `ScriptCommandSet` names each command with its argument shape and its handler;
// `ParseScript` checks a whole script against it before anything runs, so a typo fails at once
// with the line number (exit code 2) instead of after minutes of play.
//
// Handlers run on the main thread between frames. A handler that needs frames to pass (frames,
// wait, drag) answers how many frames the runner must advance before the next line.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace WenloSoft::App {

// What an argument must look like; checked when the script is parsed.
enum class ArgKind { Int, Number, Word, Path, Rest, OptionalRest };

struct ScriptLine {
  int number = 0;    // 1-based line in the file
  std::string text;  // the line as written, without the comment
  std::string command;
  std::vector<std::string> args;  // a Rest argument is the rest of the line, as one argument
};

// What a handler tells the runner.
struct StepResult {
  bool ok = true;          // false: an expectation failed (the runner stops, exit 1)
  std::string message;     // why it failed
  double waitSeconds = 0;  // run frames until this much virtual time has passed
  int waitFrames = 0;      // then run this many frames
  // Or: run frames until this holds, failing (exit 1) when waitSeconds pass first.
  std::function<bool()> waitUntil;
  bool quit = false;  // stop the script here with success
};

// A failed expectation with its reason (the runner stops with exit 1 and prints it).
inline StepResult Fail(std::string message) {
  StepResult r;
  r.ok = false;
  r.message = std::move(message);
  return r;
}

using ScriptHandler = std::function<StepResult(const ScriptLine&)>;

struct ScriptCommand {
  std::vector<ArgKind> args;  // exact shape; a trailing Rest takes the rest of the line
  ScriptHandler handler;
  std::string help;  // "usage: what it does", one line for `--help-script`
};

class ScriptCommandSet {
 public:
  void Add(const std::string& name, std::vector<ArgKind> args, std::string help, ScriptHandler handler);
  const ScriptCommand* Find(const std::string& name) const;
  // One line per command, sorted by name.
  std::string HelpText() const;

 private:
  std::map<std::string, ScriptCommand> _commands;
};

struct ScriptError {
  int line = 0;
  std::string text;
  std::string reason;
};

// Parses and checks every line; on the first bad line answers none and fills error.
std::optional<std::vector<ScriptLine>> ParseScript(const std::string& source,
                                                   const ScriptCommandSet& commands, ScriptError& error);

}  // namespace WenloSoft::App
