// Paths: the two folders the game reads and writes. The packaged-data folder holds what ships
// with the game (read only); the user data folder holds the settings file, the log, saved
// games and the share file, and is created on first use.
//
// Defaults: user data = $XDG_DATA_HOME/tuffle, else ~/.local/share/tuffle; packaged data = the
// first existing of <program folder>/data, <program folder>/../share/tuffle/data (the installed
// layout), <program folder>/../data, else <program folder>/data.
// The command line's --user DIR and --data DIR replace them (ApplyCommandLine). Log lines name
// the files of both folders relative to them and the home folder as "~" (Log::SetPrivateFolders,
// kept current from here). Thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine::Paths {

// The user data folder, created (mode 0700) when missing.
std::string UserDataFolder();
// The packaged-data folder (never created: it ships with the game).
std::string DataFolder();
// An empty folder goes back to the default.
void SetUserDataFolder(std::string folder);
void SetDataFolder(std::string folder);

// A sub-folder of the user data folder ("ScreenShot"), created when missing; empty (with a log
// line) when the name is not a plain name or the folder cannot be made.
std::string UserSubFolder(std::string_view name);

// Takes "--user DIR", "--user=DIR", "--data DIR" and "--data=DIR" out of the arguments and
// applies them; answers the other arguments in their order. A flag without its folder is left
// in the answer for the caller to report.
std::vector<std::string> ApplyCommandLine(const std::vector<std::string>& arguments);

}  // namespace Engine::Paths
