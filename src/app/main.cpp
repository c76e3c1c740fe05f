// tuffle: the game. Parses the command line and hands it to the host.
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Host.h"
#include "PopupCommands.h"
#include "SaveTransfer.h"
#include "ScriptRunner.h"
#include "StageCommands.h"

int main(int argc, char** argv) {
  // argv[0], the program's name, is dropped, so the parser sees only the options.
  std::vector<std::string> args(argv + 1, argv + argc);
  WenloSoft::App::CommandLineError error;
  auto commandLine = WenloSoft::App::ParseCommandLine(args, error);
  // Exit code 2 marks a command line that did not parse; asking for help ends with 0.
  if (!commandLine) {
    std::fprintf(stderr, "tuffle: %s\n", error.message.c_str());
    return 2;
  }
  if (commandLine->help) {
    std::fputs(WenloSoft::App::CommandLineHelp().c_str(), stdout);
    return 0;
  }
  // Export is tested before import, so if both were set only the export would run. Either one ends
  // the process before a Host exists.
  if (!commandLine->exportSave.empty()) return WenloSoft::App::ExportSave(commandLine->userDir, commandLine->exportSave);
  if (!commandLine->importSave.empty()) return WenloSoft::App::ImportSave(commandLine->userDir, commandLine->importSave);
  if (commandLine->helpScript) {
    // The help text comes from the runner's own command set, so the commands must be added before
    // HelpText is asked for. No script is run here.
    Engine::ScopedApp app;
    Engine::ScriptedInput input;
    WenloSoft::App::ScriptRunner runner(*app, input);
    WenloSoft::App::AddStageCommands(runner.commands(), input);
    WenloSoft::App::AddPopupCommands(runner.commands());
    std::fputs(runner.commands().HelpText().c_str(), stdout);
    return 0;
  }
  WenloSoft::App::Host host(*commandLine);
  return host.Run();
}
