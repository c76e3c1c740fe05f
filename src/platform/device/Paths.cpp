/*
 * Works out the user data and packaged-data folders when first asked and remembers them in one
 * mutex-guarded state. A setter or a command-line flag overrides a folder, and an empty value
 * clears it so that the next request works out the default again. After each change the log is
 * given the current folders. Sub-folders are built on top of UserDataFolder().
 */
#include "platform/device/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/device/Files.h"

namespace Engine::Paths {
namespace {

namespace fs = std::filesystem;

// An unset folder has not been worked out yet, or was reset by a setter.
struct State {
  std::mutex mutex;
  std::optional<std::string> user;
  std::optional<std::string> data;
};

State& Shared() {
  static State state;
  return state;
}

// A relative HOME is ignored, since it would change meaning with the working directory. The
// password database comes next, then the current folder.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return ".";
}

std::string DefaultUserFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    return std::string(xdg) + "/tuffle";
  return HomeFolder() + "/.local/share/tuffle";
}

std::string DefaultDataFolder() {
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  // Without a readable link to the program, the working directory stands in for its folder.
  fs::path folder = ec ? fs::current_path(ec) : program.parent_path();
  // Beside the program, then where an installed program finds it (<prefix>/bin/tuffle with
  // <prefix>/share/tuffle/data), then one folder up (a build tree's bin/ and data/).
  for (const fs::path& candidate :
       {folder / "data", folder / ".." / "share" / "tuffle" / "data", folder / ".." / "data"}) {
    // The canonical form removes the "..": "/opt/g/bin/../share/tuffle/data" becomes
    // "/opt/g/share/tuffle/data".
    if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
  }
  return (folder / "data").string();
}

// Tells the log the folders whose files it names relative to them: both as given and as
// absolute paths, since a line may carry either. Called with the state's lock held.
void PublishPrivateFolders(const State& state) {
  std::vector<std::string> folders;
  for (const std::optional<std::string>& folder : {state.user, state.data}) {
    if (!folder) continue;
    folders.push_back(*folder);
    std::error_code ec;
    // The weak form also accepts a path whose last parts do not exist yet, as with a user folder
    // that has not been created.
    fs::path absolute = fs::weakly_canonical(fs::absolute(*folder, ec), ec);
    if (!ec) folders.push_back(absolute.string());
  }
  Log::SetPrivateFolders(std::move(folders), HomeFolder());
}

}  // namespace

std::string UserDataFolder() {
  std::string folder;
  {
    std::lock_guard lock(Shared().mutex);
    if (!Shared().user) {
      Shared().user = DefaultUserFolder();
      PublishPrivateFolders(Shared());
    }
    // Copied under the lock so that the folder can be created after the lock is released.
    // EnsureFolder runs on every call, so a folder deleted while the game runs is made again.
    folder = *Shared().user;
  }
  Files::EnsureFolder(folder);
  return folder;
}

std::string DataFolder() {
  std::lock_guard lock(Shared().mutex);
  if (!Shared().data) {
    Shared().data = DefaultDataFolder();
    // The mutex is not recursive, so nothing called from here may come back to DataFolder(),
    // UserDataFolder() or the setters.
    PublishPrivateFolders(Shared());
  }
  return *Shared().data;
}

void SetUserDataFolder(std::string folder) {
  std::lock_guard lock(Shared().mutex);
  Shared().user = folder.empty() ? std::nullopt : std::optional<std::string>(std::move(folder));
  PublishPrivateFolders(Shared());
}

void SetDataFolder(std::string folder) {
  std::lock_guard lock(Shared().mutex);
  Shared().data = folder.empty() ? std::nullopt : std::optional<std::string>(std::move(folder));
  PublishPrivateFolders(Shared());
}

std::string UserSubFolder(std::string_view name) {
  if (!Files::IsPlainName(name)) {
    Log::Error(fmt::format("Paths: refused the folder name \"{}\"", name));
    return {};
  }
  // The name check above has to come first: a name such as "../x" would otherwise lead out of the
  // user data folder.
  std::string folder = UserDataFolder() + "/" + std::string(name);
  return Files::EnsureFolder(folder) ? folder : std::string();
}

std::vector<std::string> ApplyCommandLine(const std::vector<std::string>& arguments) {
  std::vector<std::string> rest;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    auto take = [&](const std::string& flag, void (*apply)(std::string)) {
      // The size test leaves a bare "--user=" among the other arguments instead of applying an
      // empty folder.
      if (argument.rfind(flag + "=", 0) == 0 && argument.size() > flag.size() + 1) {
        apply(argument.substr(flag.size() + 1));
        return true;
      }
      if (argument == flag && i + 1 < arguments.size()) {
        // Moves the outer loop's index past the value: from "--user", "/tmp/u", "x" only "x" is
        // left in the answer.
        apply(arguments[++i]);
        return true;
      }
      return false;
    };
    if (!take("--user", SetUserDataFolder) && !take("--data", SetDataFolder)) rest.push_back(argument);
  }
  return rest;
}

}  // namespace Engine::Paths
