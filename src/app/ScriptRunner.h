// Runs an automation script against the running application: the headless host's `--script`.
// It registers the standard commands (time, input, expectations, stored values, dump,
// screenshot, echo); the game adds its own (tap-piece, ...) to commands() before Run.
//
// Lines run in order between frames. Lines before the first line that makes frames pass
// (frames, wait, tap, drag, ...) therefore run before the first frame, so a script can set
// stored values before the boot reads them. Exit codes: 0 when every expectation held, 1 at the
// first that did not (its line number and text are printed), 2 for a script that cannot be read
// or has an unknown command or a bad argument.
#pragma once

#include <functional>
#include <string>

#include "ScriptCommands.h"
#include "platform/core/Application.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/GameObject.h"

namespace WenloSoft::App {

// Runs frames until `done` answers true (checked before each frame) or `maxFrames` pass.
// Answers false on the frame limit or when the application asked to quit. Every wait of the
// host's scripts and autoplay goes through this, so none can run without end.
bool RunFramesUntil(Engine::Application& app, const std::function<bool()>& done, long long maxFrames);

class ScriptRunner {
 public:
  ScriptRunner(Engine::Application& app, Engine::ScriptedInput& input);

  ScriptCommandSet& commands() { return _commands; }

  // Writes what the screen shows as PNG; set by the host when it has a renderer.
  std::function<bool(const std::string& path)> screenshot;

  int RunFile(const std::string& path);
  int RunSource(const std::string& source, const std::string& origin);


  // The element at PATH: names joined by '/', matched anywhere in the loaded scene and the kept
  // objects; the first active match, else the first match.
  static Engine::GameObject* FindElement(const std::string& path);
  // The text an element shows: the "text" value of its first component that has one.
  static bool ElementText(const Engine::GameObject& element, std::string* text);

 private:
  void RegisterStandardCommands();
  StepResult Tap(const ScriptLine& line);
  StepResult Expect(const ScriptLine& line);
  StepResult ExpectPref(const ScriptLine& line);
  StepResult SetPref(const ScriptLine& line);
  StepResult Dump(const ScriptLine& line);

  Engine::Application& _app;
  Engine::ScriptedInput& _input;
  ScriptCommandSet _commands;
};

}  // namespace WenloSoft::App
