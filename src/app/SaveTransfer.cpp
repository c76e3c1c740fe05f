/*
 * Copies the player's progress between the user folder's settings store and a text file, without
 * building the game's Application. Both directions open the store, load the account record, do
 * their work and close the store again, and answer 0 on success or 1 after a line on stderr. An
 * import checks the whole file before it opens the store, and keeps a copy of the old progress
 * before it overwrites anything.
 */
#include "SaveTransfer.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/device/Files.h"
#include "platform/device/Paths.h"
#include "platform/store/SqliteSettingsStore.h"
#include "player/AccountProperties.h"
#include "player/ProgressCopy.h"
#include "player/UserDataText.h"

namespace WenloSoft::App {

namespace {

// Opens the user folder's settings store for the run; answers false (with a line) when it cannot.
bool OpenStore(const std::string& userDir, const char* what) {
  // Has to come before UserDataFolder is asked, as the log and settings paths are built from its
  // answer. An empty userDir leaves the default folder in force.
  if (!userDir.empty()) Engine::Paths::SetUserDataFolder(userDir);
  std::string user = Engine::Paths::UserDataFolder();
  // Log lines go to the log file only; the user reads the outcome from the lines printed here.
  Engine::Log::SetEcho(false);
  Engine::Log::OpenFile(user + "/tuffle.log");
  if (!Engine::Files::EnsureFolder(user)) {
    std::fprintf(stderr, "tuffle: %s: the user folder cannot be made\n", what);
    return false;
  }
  auto store = Engine::SqliteSettingsStore::Open(user + "/settings.db");
  if (!store) {
    std::fprintf(stderr, "tuffle: %s: the settings store of the user folder cannot be opened\n", what);
    return false;
  }
  Engine::InstallSettings(std::move(store));
  return true;
}

// Called on each path that follows a successful OpenStore. It removes the installed settings, so
// work that needs them must be finished first.
void CloseStore() {
  Engine::InstallSettings(nullptr);
  Engine::Log::OpenFile("");
}

}  // namespace

int ExportSave(const std::string& userDir, const std::string& file) {
  if (!OpenStore(userDir, "--export-save")) return 1;
  AccountProperties record;
  record.LoadData();
  std::string text = UserDataText::ConvertJsonFromUserAccount(record);
  CloseStore();
  if (!Engine::Files::WriteAtomically(file, text + "\n")) {
    std::fprintf(stderr, "tuffle: --export-save: %s cannot be written\n", file.c_str());
    return 1;
  }
  std::printf("tuffle: wrote the progress (level %d, %zu stages cleared) to %s\n", record.highestLevel,
              record.hideStageInfo.size(), file.c_str());
  return 0;
}

int ImportSave(const std::string& userDir, const std::string& file) {
  // The two extra bytes leave room for a line end after a text of the full length: an export adds
  // "\n", an editor may leave "\r\n". The loop below strips them before the check.
  std::optional<std::string> text = Engine::Files::ReadAll(file, UserDataText::MAX_TEXT_BYTES + 2);
  if (!text) {
    std::fprintf(stderr,
                 "tuffle: --import-save: %s cannot be read (missing, unreadable or over %zu bytes); "
                 "nothing was changed\n",
                 file.c_str(), UserDataText::MAX_TEXT_BYTES);
    return 1;
  }
  while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
  AccountProperties incoming;
  std::string why;
  // Parses into a separate record, so a file that fails either step leaves the player's own record
  // alone. Check runs first, and why carries the reason from whichever step refused.
  if (!UserDataText::Check(*text, &why) || !UserDataText::SetUserAccountFromJsonData(incoming, *text, &why)) {
    std::fprintf(stderr, "tuffle: --import-save: %s is not a saved progress: %s; nothing was changed\n",
                 file.c_str(), why.c_str());
    return 1;
  }
  if (!OpenStore(userDir, "--import-save")) return 1;
  AccountProperties record;
  record.LoadData();
  // The record as it was, beside it, before anything changes.
  const std::optional<std::string> kept = KeepProgressCopy("progress-before-import", record);
  // Without a copy to go back to, the import stops while the record is still as it was loaded.
  if (!kept) {
    CloseStore();
    std::fprintf(stderr,
                 "tuffle: --import-save: the copy of the current progress cannot be written; nothing was "
                 "changed\n");
    return 1;
  }
  record.OverWriteData(incoming);
  // The result is held in a variable because the store has to be committed before CloseStore
  // removes it, while the message is printed after.
  bool committed = Engine::Settings().Commit();
  CloseStore();
  if (!committed) {
    std::fprintf(stderr,
                 "tuffle: --import-save: the settings store did not take the progress; the progress before "
                 "is in %s\n",
                 kept->c_str());
    return 1;
  }
  std::printf(
      "tuffle: imported the progress of %s (level %d, %zu stages cleared); the progress before is kept in "
      "%s\n",
      file.c_str(), record.highestLevel, record.hideStageInfo.size(), kept->c_str());
  return 0;
}

}  // namespace WenloSoft::App
