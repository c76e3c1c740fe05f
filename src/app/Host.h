// The game's host process: builds the Application with the backends the command line asks for
// (a window with the real clock, or headless with the manual clock), installs the settings
// store and the log file in the user data folder, and runs the frame loop, an automation script
// or autoplay. main() only parses flags and hands them here.
#pragma once

#include <memory>
#include <string>

#include "Backends.h"
#include "CommandLine.h"
#include "platform/core/Application.h"
#include "platform/input/ScriptedInput.h"

namespace WenloSoft::App {

class Host {
 public:
  explicit Host(const CommandLine& commandLine);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Runs what the command line asked for; answers the process exit code.
  int Run();

 private:
  bool StartFirstScene();
  // The game's own start: the title scene, which runs the boot.
  void StartTitle();
  int RunScript();
  int RunLoop();
  void StopWhenTheStageFails();
  // The game cannot go on (no packaged data, a stage that cannot be played): the reason goes
  // to stderr and the log, and the run ends with exit code 1 — in a window after the player
  // has read it in a message box. Scripts and autoplay report failures themselves.
  void StopWithReason(const std::string& reason);

  CommandLine _commandLine;
  std::unique_ptr<Engine::Application> _app;
  std::unique_ptr<Backends> _backends;
  Engine::ScriptedInput _scriptedInput;
  int _failListener = 0;
  bool _stopping = false;
  int _exitCode = 0;
};

}  // namespace WenloSoft::App
