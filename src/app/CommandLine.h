// The command line of `tuffle`: which backends to use, where data and saves live, and what the
// headless host should do. Parsing never exits the process; main() decides what to print.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace WenloSoft::App {

struct CommandLine {
  bool headless = false;        // no window, no sound device, manual clock
  bool window = false;          // --window: a window even for a script or autoplay
  std::string scriptPath;       // --script FILE: run an automation script (headless)
  std::optional<uint64_t> seed; // --seed N: every random draw repeatable
  std::string dataDir;          // --data DIR: packaged-data folder
  std::string userDir;          // --user DIR: user data folder (settings, saves, logs)
  int screenWidth = 1280;       // --screen WxH
  int screenHeight = 720;
  int autoplayStages = 0;       // --autoplay N: play N stages by tapping the pieces
  int level = 0;                // --level N: open the stage of level N directly (0: --level next)
  bool directStart = false;     // --level or --autoplay: straight into a stage, past the title
  std::string prefabDir;        // --prefabs DIR: screen templates from a folder of .prefab files
  std::string scene;            // --scene NAME: start in this scene (01_Title is the default start)
  bool quiet = false;           // --quiet: log lines go to the log file only
  std::string exportSave;       // --export-save FILE: write the progress to FILE, then exit
  std::string importSave;       // --import-save FILE: take the progress from FILE, then exit
  bool help = false;            // --help
  bool helpScript = false;      // --help-script
};

struct CommandLineError {
  std::string message;
};

// Parses argv (without argv[0]); answers none and fills error on an unknown flag or a bad value.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, CommandLineError& error);

// The seed of the run: --seed N when given, else a fresh one from the system's entropy and the
// clock (Engine::Random::FreshSeed). The host logs it as "seed N" so any run can be replayed.
uint64_t RunSeed(const CommandLine& commandLine);

// The --help text.
std::string CommandLineHelp();

}  // namespace WenloSoft::App
