// The log's file is its owner's only, and its lines name the user's and the data folder's files
// relative to them and the home folder as "~", so no line carries the login name.
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/store/TempFolder.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

unsigned ModeOf(const std::string& path) { return static_cast<unsigned>(fs::status(path).permissions() & fs::perms::all); }

TEST(LogFile, IsCreatedForItsOwnerOnlyAndAnOpenOneIsTightened) {
  Testing::TempFolder folder;
  fs::permissions(folder.Path(), fs::perms::all);  // a folder open to everyone, made before the game
  const std::string path = folder.File("tuffle.log");
  ASSERT_TRUE(Log::OpenFile(path));
  Log::Info("first line");
  Log::OpenFile("");
  EXPECT_EQ(ModeOf(path), 0600u);

  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  ASSERT_TRUE(Log::OpenFile(path));
  Log::Info("second line");
  Log::OpenFile("");
  EXPECT_EQ(ModeOf(path), 0600u);
  const std::string text = Testing::ReadWholeFile(path);
  EXPECT_NE(text.find("[info] first line\n[info] second line\n"), std::string::npos) << text;
}

TEST(LogPrivateFolders, PathsInsideTheFoldersAreRelativeAndTheHomeFolderIsATilde) {
  Log::SetPrivateFolders({"/home/ana/.local/share/tuffle/", "/opt/tuffle/data", "/home/ana/.local/share/tuffle"},
                         "/home/ana");
  const std::pair<const char*, const char*> cases[] = {
      {R"(Settings: "/home/ana/.local/share/tuffle/settings.db" is damaged)", R"(Settings: "settings.db" is damaged)"},
      {"/opt/tuffle/data/AssetBundles/Android/ingame and /opt/tuffle/data/Memory/a.mp4",
       "AssetBundles/Android/ingame and Memory/a.mp4"},
      {"user folder /home/ana/.local/share/tuffle", "user folder ~/.local/share/tuffle"},
      {"saved to /home/ana/Pictures/Tuffle/wp.png", "saved to ~/Pictures/Tuffle/wp.png"},
      {"home: /home/ana", "home: ~"},
      {"(/home/ana)", "(~)"},
      // Longer names that only start like the folders are other folders.
      {"/home/anabel/x", "/home/anabel/x"},
      {"/mnt/home/ana/x", "/mnt/home/ana/x"},
      {"/opt/tuffle/data2/x", "/opt/tuffle/data2/x"},
      {"no paths here", "no paths here"},
  };
  for (const auto& [line, shown] : cases) EXPECT_EQ(Log::WithPrivateFoldersHidden(line), shown) << line;

  // Every line goes out hidden: to the listeners, the history and the file alike.
  LogCapture log;
  Log::Error("cannot read \"/home/ana/.local/share/tuffle/settings.db\"");
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"cannot read \"settings.db\""});
  EXPECT_TRUE(Log::HasLineContaining("cannot read \"settings.db\""));
  EXPECT_FALSE(Log::HasLineContaining("/home/ana"));
  Log::SetPrivateFolders({}, "");
  EXPECT_EQ(Log::WithPrivateFoldersHidden("/home/ana/x"), "/home/ana/x");
}

}  // namespace
}  // namespace Engine
