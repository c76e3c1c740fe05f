// File helpers and paths: untrusted names stay in their folder, atomic writes, bounded reads,
// the user and data folders and their command-line overrides.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/store/TempFolder.h"
#include "platform/core/Log.h"
#include "platform/device/Files.h"
#include "platform/device/Paths.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Checks the file helpers and folder lookup against real temporary folders, looking at both the
// answers and what is left on disk. Refusals are also checked through captured log lines, since
// some are logged and a missing file is not. The chosen folders and the environment are shared by
// the whole process, so tests that change them put them back before they end.
TEST(Files, PlainNamesAreOneHarmlessPathComponent) {
  for (const char* good : {"TuffleSaveData.txt", "wp_dlc_001.png", "Tuffle", "사진 1.png", "a"}) {
    EXPECT_TRUE(Files::IsPlainName(good)) << good;
  }
  // Kept as strings, not character pointers, so that the name with a zero byte inside keeps its
  // full length of 5 and is judged whole.
  const std::string bad[] = {"", ".", "..", "../x", "a/b", "/etc/passwd", "a\\b", ".hidden", "c:evil",
                             std::string("nul\0x", 5), "tab\there", std::string(256, 'n')};
  for (const std::string& name : bad) EXPECT_FALSE(Files::IsPlainName(name)) << name;
}

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
  Testing::TempFolder folder;
  const std::string path = folder.File("save.json");
  ASSERT_TRUE(Files::WriteAtomically(path, "first"));
  ASSERT_TRUE(Files::WriteAtomically(path, std::string(100000, 's')));
  EXPECT_EQ(Files::ReadAll(path, 1 << 20), std::string(100000, 's'));
  // Exactly one entry, the file itself, may remain after two writes.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);

  LogCapture log;
  // The parent folder is not created on the way: the write fails and says so.
  EXPECT_FALSE(Files::WriteAtomically(folder.File("missing/save.json"), "x"));
  EXPECT_TRUE(log.Contains("cannot write"));
}

TEST(Files, ReadAllRefusesLargeFilesAndFolders) {
  Testing::TempFolder folder;
  Testing::WriteWholeFile(folder.File("big"), std::string(2000, 'b'));
  LogCapture log;
  // The limit is inclusive: 2000 bytes pass a limit of 2000, while 1999 refuses the file instead
  // of cutting it short.
  EXPECT_EQ(Files::ReadAll(folder.File("big"), 2000)->size(), 2000u);
  EXPECT_FALSE(Files::ReadAll(folder.File("big"), 1999));
  EXPECT_FALSE(Files::ReadAll(folder.Path(), 1 << 20));
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_FALSE(Files::ReadAll(folder.File("absent"), 10));  // missing: no log line
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST(Paths, CommandLineChoosesTheFoldersAndKeepsOtherArguments) {
  // Both forms, a separate value and one after an equals sign, are taken out of the list. The last
  // option has no value behind it, so it is handed back with the unknown arguments in their
  // original order.
  std::vector<std::string> rest =
      Paths::ApplyCommandLine({"--headless", "--user", "/tmp/u1", "--data=/tmp/d1", "--seed", "4", "--user"});
  EXPECT_EQ(rest, (std::vector<std::string>{"--headless", "--seed", "4", "--user"}));
  EXPECT_EQ(Paths::DataFolder(), "/tmp/d1");
  rest = Paths::ApplyCommandLine({"--user=/tmp/u2", "--data", "/tmp/d2"});
  EXPECT_TRUE(rest.empty());
  EXPECT_EQ(Paths::DataFolder(), "/tmp/d2");
  Paths::SetUserDataFolder("");
}

TEST(Paths, UserFolderIsCreatedOnDemandAndSubFoldersMustBePlainNames) {
  Testing::TempFolder folder;
  Paths::SetUserDataFolder(folder.File("deep/user"));
  // Setting the path touches nothing on disk; the first request for the folder creates it, parents
  // included.
  EXPECT_FALSE(fs::exists(folder.File("deep/user")));
  EXPECT_EQ(Paths::UserDataFolder(), folder.File("deep/user"));
  EXPECT_TRUE(fs::is_directory(folder.File("deep/user")));
  EXPECT_EQ(Paths::UserSubFolder("ScreenShot"), folder.File("deep/user/ScreenShot"));
  EXPECT_TRUE(fs::is_directory(folder.File("deep/user/ScreenShot")));
  LogCapture log;
  EXPECT_EQ(Paths::UserSubFolder("../escape"), "");
  // Joined without a check, the name would have led from deep/user up to deep/escape.
  EXPECT_FALSE(fs::exists(folder.File("deep/escape")));
  Paths::SetUserDataFolder("");
}

TEST(Paths, TheDefaultUserFolderFollowsTheXdgDataHome) {
  Testing::TempFolder folder;
  // Copies, because the pointers from getenv may no longer be valid once setenv has changed the
  // values.
  std::optional<std::string> xdg, home;
  if (const char* v = std::getenv("XDG_DATA_HOME")) xdg = v;
  if (const char* v = std::getenv("HOME")) home = v;
  Paths::SetUserDataFolder("");
  setenv("XDG_DATA_HOME", folder.File("xdg").c_str(), 1);
  EXPECT_EQ(Paths::UserDataFolder(), folder.File("xdg/tuffle"));
  Paths::SetUserDataFolder("");
  setenv("XDG_DATA_HOME", "relative/ignored", 1);  // the XDG rules ignore a relative value
  setenv("HOME", folder.Path().c_str(), 1);
  EXPECT_EQ(Paths::UserDataFolder(), folder.File(".local/share/tuffle"));
  EXPECT_TRUE(fs::is_directory(folder.File(".local/share/tuffle")));
  // A variable that was absent is removed again, since a variable set to nothing is not the same
  // as an unset one.
  if (xdg) setenv("XDG_DATA_HOME", xdg->c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  if (home) setenv("HOME", home->c_str(), 1);
  Paths::SetUserDataFolder("");
}

}  // namespace
}  // namespace Engine
