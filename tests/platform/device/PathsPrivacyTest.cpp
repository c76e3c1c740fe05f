// The folders Paths chooses are the ones the log hides: a line naming a file of the user or the
// data folder names it relative to that folder, whichever form of the folder it was given.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/device/Paths.h"
#include "platform/store/TempFolder.h"

namespace Engine {
namespace {

TEST(PathsPrivacy, LogLinesNameFilesOfTheChosenFoldersRelativeToThem) {
  Testing::TempFolder user;
  Testing::TempFolder data;
  Paths::SetUserDataFolder(user.Path() + "/");
  Paths::SetDataFolder(data.Path());
  const std::string canonicalUser = std::filesystem::canonical(user.Path()).string();
  LogCapture log;
  Log::Warning("cannot open " + Paths::UserDataFolder() + "tuffle.log");
  Log::Warning("moved " + canonicalUser + "/settings.db aside");
  Log::Warning("no archive " + Paths::DataFolder() + "/AssetBundles/Android/ingame");
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            (std::vector<std::string>{"cannot open tuffle.log", "moved settings.db aside",
                                      "no archive AssetBundles/Android/ingame"}));
  Paths::SetUserDataFolder("");
  Paths::SetDataFolder("");
}

}  // namespace
}  // namespace Engine
