// --export-save and --import-save: the progress travels whole between two user folders, the
// progress before an import is kept beside the record, and a refused file changes nothing.
#include "app/SaveTransfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/store/SettingsStore.h"
#include "platform/store/SqliteSettingsStore.h"
#include "platform/store/TempFolder.h"

namespace WenloSoft::App {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds user folders inside a temporary folder through the SQLite settings store and reads them
// back through a newly opened one, so the tests see what the export and import left on disk.
class SaveTransferTest : public ::testing::Test {
 protected:
  // Writes stored values into a user folder's settings store, as a played game leaves them.
  void Store(const std::string& user, const std::map<std::string, std::string>& texts, int level) {
    // The folder must exist first, because SQLite creates a database file but not the directories
    // above it.
    std::filesystem::create_directories(user);
    auto store = Engine::SqliteSettingsStore::Open(user + "/settings.db");
    ASSERT_TRUE(store);
    for (const auto& [key, value] : texts) store->SetString(key, value);
    store->SetInt("clearedHideEpisode_2", level);
    ASSERT_TRUE(store->Commit());
  }
  std::string Stored(const std::string& user, const std::string& key) {
    auto store = Engine::SqliteSettingsStore::Open(user + "/settings.db");
    return store->HasKey(key) ? (store->GetString(key, "").empty() ? std::to_string(store->GetInt(key, 0))
                                                                    : store->GetString(key, ""))
                              : "<none>";
  }
  std::vector<std::string> Backups(const std::string& user) {
    // Directory order is unspecified, so callers may rely on the count, and on the first entry
    // only when there is exactly one.
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(user))
      if (entry.path().filename().string().rfind("progress-before-import-", 0) == 0) found.push_back(entry.path());
    return found;
  }

  Engine::Testing::TempFolder folder;
};

TEST_F(SaveTransferTest, ProgressTravelsAndThePreviousProgressIsKeptBesideTheRecord) {
  std::string from = folder.File("from"), to = folder.File("to"), file = folder.File("progress.json");
  Store(from, {{"user_id_2", "ana"}, {"hideStageInfo", R"({"hideStageInfo":[{"Index":"7"},{"Index":"8"}]})"}}, 9);
  // The two folders differ in name, level and lists, so each later check shows which side a value
  // came from.
  Store(to, {{"user_id_2", "ben"}, {"MusicOpenInfo", R"({"MusicOpenInfo":[1,3]})"}}, 30);
  ASSERT_EQ(ExportSave(from, file), 0);
  // An export of the target taken before the import is the reference that the automatic backup
  // must match exactly.
  std::string before = folder.File("before.json");
  ASSERT_EQ(ExportSave(to, before), 0);

  ASSERT_EQ(ImportSave(to, file), 0);
  EXPECT_EQ(Stored(to, "user_id_2"), "ana");
  EXPECT_EQ(Stored(to, "clearedHideEpisode_2"), "9");
  EXPECT_EQ(Stored(to, "hideStageInfo"), R"({"hideStageInfo":[{"Index":"7"},{"Index":"8"}]})");
  EXPECT_EQ(Stored(to, "MusicOpenInfo"), R"({"MusicOpenInfo":[1,3]})");  // the machine's own list stays
  std::vector<std::string> backups = Backups(to);
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(ReadFile(backups[0]), ReadFile(before));
  // The kept copy takes the machine back to where it was.
  ASSERT_EQ(ImportSave(to, backups[0]), 0);
  EXPECT_EQ(Stored(to, "user_id_2"), "ben");
  EXPECT_EQ(Stored(to, "clearedHideEpisode_2"), "30");
  // Restoring is itself an import, so it keeps a copy of the progress it replaces. The second
  // backup must get a name of its own and not overwrite the first.
  EXPECT_EQ(Backups(to).size(), 2u);
}

TEST_F(SaveTransferTest, ARefusedFileChangesNothing) {
  std::string user = folder.File("user");
  Store(user, {{"user_id_2", "ana"}}, 12);
  // The inputs are text that is not JSON, a negative level, a level that is too large, an empty
  // record list, two million opening braces and an empty file.
  for (const std::string& text : {std::string("not json"), std::string(R"({"common":[{"clearedHideEpisode":"-2"}]})"),
                                 std::string(R"({"common":[{"clearedHideEpisode":"99999999"}]})"),
                                 std::string(R"({"common":[]})"), std::string(2'000'000, '{'), std::string()}) {
    // The trace is cut to 60 characters so that a failure on the two-million-character input does
    // not flood the output.
    SCOPED_TRACE(text.substr(0, 60));
    std::string file = folder.File("bad.json");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // import reads it. Truncation matters because each round reuses the same file.
    std::ofstream(file, std::ios::trunc) << text;
    EXPECT_EQ(ImportSave(user, file), 1);
    EXPECT_EQ(Stored(user, "clearedHideEpisode_2"), "12");
    EXPECT_EQ(Stored(user, "user_id_2"), "ana");
    // A refusal must not leave a backup behind either, so the file has to be judged before the
    // current progress is copied.
    EXPECT_TRUE(Backups(user).empty());
  }
  // A missing input and an output path in a folder that does not exist both end with code 1; the
  // export does not create the folder.
  EXPECT_EQ(ImportSave(user, folder.File("absent.json")), 1);
  EXPECT_EQ(ExportSave(user, folder.File("no-such-folder/out.json")), 1);
}

}  // namespace
}  // namespace WenloSoft::App
