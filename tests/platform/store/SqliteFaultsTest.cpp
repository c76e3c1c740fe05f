// The SQLite settings store on files that are well but cannot be used as usual, each fault made
// for real: an -shm file that cannot be opened, a file size limit that fails writes with an I/O
// error, a read-only folder, file or -shm (as an unprivileged user), a path that is no file. The file
// is never moved aside, the store plays from what it can read, a failed commit keeps its values
// and a later commit writes them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>

#include "TempFolder.h"
#include "Unprivileged.h"
#include "platform/core/Log.h"
#include "platform/store/SqliteSettingsStore.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Access = SqliteSettingsStore::Access;

size_t LinesContaining(const LogCapture& log, const std::string& text) {
  size_t n = 0;
  for (const LogLine& line : log.Lines()) n += line.text.find(text) != std::string::npos ? 1 : 0;
  return n;
}

class StoreFault : public ::testing::Test {
 protected:
  // A save at level 8, committed and closed (its -wal and -shm files are gone again).
  void SaveLevelEight() {
    auto store = SqliteSettingsStore::Open(path);
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("clearedHideEpisode_2", 8);
    store->SetString("hideStageInfo", R"({"hideStageInfo":[{"Index":"7"}]})");
    ASSERT_TRUE(store->Commit());
  }
  Testing::TempFolder folder;
  std::string path = folder.File("settings.db");
};

struct ShmFault {
  const char* name;
  std::function<void(const std::string& shm)> make;
};

class UnusableShm : public StoreFault, public ::testing::WithParamInterface<ShmFault> {};

TEST_P(UnusableShm, KeepsTheFilePlaysFromItAndCommitsOnceTheFaultIsGone) {
  SaveLevelEight();
  const std::string bytes = Testing::ReadWholeFile(path);
  const std::string shm = path + "-shm";
  GetParam().make(shm);

  LogCapture log;
  auto store = SqliteSettingsStore::Open(path);
  EXPECT_EQ(store->access(), Access::ReadOnly);
  EXPECT_TRUE(store->QuarantinedPath().empty());
  EXPECT_EQ(store->GetInt("clearedHideEpisode_2"), 8);
  EXPECT_EQ(store->GetString("hideStageInfo"), R"({"hideStageInfo":[{"Index":"7"}]})");
  EXPECT_EQ(LinesContaining(log, "progress will not be kept"), 1u);

  store->SetInt("clearedHideEpisode_2", 9);
  EXPECT_FALSE(store->Commit());
  store->SetInt("watchEpisodeVideo", 1);
  EXPECT_FALSE(store->Commit());
  EXPECT_EQ(LinesContaining(log, "progress will not be kept"), 1u) << "said once";
  EXPECT_TRUE(Testing::ReadWholeFile(path) == bytes) << "the file is untouched";
  EXPECT_EQ(store->GetInt("clearedHideEpisode_2"), 9);

  std::error_code ec;
  fs::remove(shm, ec);
  EXPECT_TRUE(store->Commit()) << "the next commit tries the file again";
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_TRUE(log.Contains("commits reach"));
  store.reset();
  store = SqliteSettingsStore::Open(path);
  EXPECT_EQ(store->GetInt("clearedHideEpisode_2"), 9);
  EXPECT_EQ(store->GetInt("watchEpisodeVideo"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableShm,
    ::testing::Values(ShmFault{"AFolder", [](const std::string& shm) { fs::create_directory(shm); }},
                      ShmFault{"ALinkToNothing",
                               [](const std::string& shm) { fs::create_symlink("/nonexistent/tuffle-shm", shm); }}),
    [](const ::testing::TestParamInfo<ShmFault>& param) { return std::string(param.param.name); });

TEST_F(StoreFault, AFileDamagedWhileTheGameRunsIsReplacedByOneWithEveryValueOfTheRun) {
  SaveLevelEight();
  const std::string shm = path + "-shm";
  fs::create_directory(shm);
  auto store = SqliteSettingsStore::Open(path);
  ASSERT_EQ(store->access(), Access::ReadOnly);
  store->SetInt("watchEpisodeVideo", 3);
  EXPECT_FALSE(store->Commit());
  // Meanwhile the file itself is overwritten; the values the game holds are the player's.
  Testing::WriteWholeFile(path, "scribbled over by something else");
  fs::remove(shm);
  LogCapture log;
  EXPECT_TRUE(store->Commit());
  EXPECT_TRUE(log.Contains("was damaged while the game ran"));
  EXPECT_EQ(Testing::ReadWholeFile(store->QuarantinedPath()), "scribbled over by something else");
  store.reset();
  store = SqliteSettingsStore::Open(path);
  EXPECT_EQ(store->GetInt("clearedHideEpisode_2"), 8);
  EXPECT_EQ(store->GetInt("watchEpisodeVideo"), 3);
  EXPECT_EQ(store->GetString("hideStageInfo"), R"({"hideStageInfo":[{"Index":"7"}]})");
}

// The file size limit turns the commit's writes into I/O errors (EFBIG), as a full disk does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    _previousHandler = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &_previous);
    rlimit limit = _previous;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { Lift(); }
  void Lift() {
    if (_lifted) return;
    setrlimit(RLIMIT_FSIZE, &_previous);
    signal(SIGXFSZ, _previousHandler);
    _lifted = true;
  }

 private:
  rlimit _previous{};
  void (*_previousHandler)(int) = nullptr;
  bool _lifted = false;
};

TEST_F(StoreFault, AFailedWriteKeepsThePendingValuesAndTheNextCommitWritesThem) {
  SaveLevelEight();
  auto store = SqliteSettingsStore::Open(path);
  ASSERT_TRUE(store->IsPersistent());
  LogCapture log;
  {
    FileSizeLimit limit(64 * 1024);
    store->SetInt("clearedHideEpisode_2", 9);
    store->SetString("big", std::string(256 * 1024, 'b'));
    EXPECT_FALSE(store->Commit());
    store->SetInt("watchEpisodeVideo", 2);
    EXPECT_FALSE(store->Commit());
    EXPECT_EQ(LinesContaining(log, "failed"), 1u) << "one line for the run of failures";
    EXPECT_TRUE(store->QuarantinedPath().empty());
    EXPECT_EQ(store->GetInt("clearedHideEpisode_2"), 9);
  }
  EXPECT_TRUE(store->Commit());
  EXPECT_TRUE(log.Contains("commits reach"));
  store.reset();
  store = SqliteSettingsStore::Open(path);
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_EQ(store->GetInt("clearedHideEpisode_2"), 9);
  EXPECT_EQ(store->GetInt("watchEpisodeVideo"), 2);
  EXPECT_EQ(store->GetString("big").size(), 256u * 1024);
  EXPECT_EQ(store->GetString("hideStageInfo"), R"({"hideStageInfo":[{"Index":"7"}]})");
}

TEST_F(StoreFault, AReadOnlyFolderFileOrShmIsReadAndSaidOnce) {
  struct Case {
    const char* name;
    std::string readOnly;  // what is made read-only
    // Whether a later commit gets through: SQLite removes a read-only -shm of a writable folder
    // when the reading connection closes, so the next commit finds the file usable again.
    bool laterCommitsWrite;
  };
  for (const Case& c : {Case{"read-only folder", folder.Path(), false}, Case{"read-only file", path, false},
                        Case{"read-only -shm", path + "-shm", true}}) {
    SCOPED_TRACE(c.name);
    SaveLevelEight();
    const std::string bytes = Testing::ReadWholeFile(path);
    if (c.readOnly == path + "-shm") Testing::WriteWholeFile(c.readOnly, "");
    Testing::HandToUnprivilegedUser(folder.Path());
    fs::permissions(c.readOnly, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    const bool ran = Testing::RunUnprivileged([&] {
      LogCapture log;
      auto store = SqliteSettingsStore::Open(path);
      EXPECT_EQ(store->access(), Access::ReadOnly);
      EXPECT_EQ(store->GetInt("clearedHideEpisode_2"), 8);
      for (int i = 0; i < 3; ++i) {
        store->SetInt("clearedHideEpisode_2", 9 + i);
        EXPECT_EQ(store->Commit(), c.laterCommitsWrite);
      }
      EXPECT_EQ(LinesContaining(log, "progress will not be kept"), 1u);
      EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "no line per commit";
      store.reset();
      if (c.laterCommitsWrite) {
        EXPECT_EQ(SqliteSettingsStore::Open(path)->GetInt("clearedHideEpisode_2"), 11);
      }
    });
    if (!ran) GTEST_SKIP() << "no unprivileged user to run as";
    fs::permissions(folder.Path(), fs::perms::owner_all);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(path + "-shm");
    if (!c.laterCommitsWrite) {
      EXPECT_TRUE(Testing::ReadWholeFile(path) == bytes) << "the save is untouched";
    }
    for (const auto& entry : fs::directory_iterator(folder.Path()))
      EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << "nothing is moved aside";
  }
}

TEST_F(StoreFault, APathThatCannotBeReadIsLeftAloneAndNothingIsWritten) {
  fs::create_directory(path);  // a folder where the file belongs
  LogCapture log;
  auto store = SqliteSettingsStore::Open(path);
  EXPECT_EQ(store->access(), Access::Detached);
  EXPECT_TRUE(store->QuarantinedPath().empty());
  EXPECT_TRUE(log.Contains("cannot be read"));
  store->SetInt("clearedHideEpisode_2", 2);
  EXPECT_FALSE(store->Commit());
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_TRUE(fs::is_empty(path));
}

}  // namespace
}  // namespace Engine
