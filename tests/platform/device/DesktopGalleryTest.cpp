// The desktop gallery and share sheet: where the pictures folder is found, a picture saved
// again landing once, a folder that cannot be written, and the headless share.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/Paths.h"
#include "platform/device/PhotoGallery.h"
#include "platform/device/ShareSheet.h"
#include "platform/store/TempFolder.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

TEST(PicturesFolder, ReadFromTheUserDirectoriesText) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ann/Pictures"},
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR = "
       "\"$HOME/Bilder\"",
       "/home/ann/Bilder"},
      {"XDG_PICTURES_DIR=\"/data/photos/\"\n", "/data/photos"},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "/home/ann/My \"Pics\""},
      {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/ann/b"},
      // The home folder itself means none is configured; relative and unquoted values are not paths.
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", ""},
      {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},
      {"XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
      {"XDG_PICTURES_DIR=\"$HOMEPAGE/x\"\n", ""},
      {"XDG_PICTURES_DIR=\"$HOME/unterminated\n", ""},
      {"XDG_PICTURES_DIRS=\"/elsewhere\"\n", ""},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(XdgPhotoGallery::PicturesFolderFromUserDirs(c.text, "/home/ann"), c.expected) << c.text;
}

// Sets an environment value for one test and puts the old one back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (_old)
      setenv(_name, _old->c_str(), 1);
    else
      unsetenv(_name);
  }

 private:
  const char* _name;
  std::optional<std::string> _old;
};

TEST(PicturesFolder, FromTheConfigFolderElsePicturesInHome) {
  Testing::TempFolder folder;
  ScopedEnv home("HOME", folder.File("home"));
  ScopedEnv config("XDG_CONFIG_HOME", folder.File("config"));
  EXPECT_EQ(XdgPhotoGallery::UserPicturesFolder(), folder.File("home/Pictures"));  // no file
  fs::create_directories(folder.File("config"));
  Testing::WriteWholeFile(folder.File("config/user-dirs.dirs"), "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
  EXPECT_EQ(XdgPhotoGallery::UserPicturesFolder(), folder.File("home/Fotos"));
  Testing::WriteWholeFile(folder.File("config/user-dirs.dirs"), "XDG_PICTURES_DIR=\"$HOME\"\n");
  EXPECT_EQ(XdgPhotoGallery::UserPicturesFolder(), folder.File("home/Pictures"));
}

TEST(PhotoGallery, TheSamePictureSavedAgainLandsOnceAndAnotherUnderTheNameIsKept) {
  Testing::TempFolder folder;
  XdgPhotoGallery gallery(folder.File("Pictures"));
  const std::string picture("\x89PNG\r\n\x1a\n picture bytes \0 with a zero", 36);
  const std::string album = folder.File("Pictures/Tuffle");
  EXPECT_EQ(gallery.SaveNow("Tuffle", "ep_01.png", picture), album + "/ep_01.png");
  EXPECT_EQ(gallery.SaveNow("Tuffle", "ep_01.png", picture), album + "/ep_01.png");
  EXPECT_EQ(Testing::ReadWholeFile(album + "/ep_01.png"), picture);

  // A file of the player's own under a name the game wants: kept, the picture goes beside it,
  // and saving it yet again finds that copy instead of making a third.
  Testing::WriteWholeFile(album + "/ep_02.png", "the player's own picture");
  EXPECT_EQ(gallery.SaveNow("Tuffle", "ep_02.png", picture), album + "/ep_02 (2).png");
  EXPECT_EQ(gallery.SaveNow("Tuffle", "ep_02.png", picture), album + "/ep_02 (2).png");
  EXPECT_EQ(Testing::ReadWholeFile(album + "/ep_02.png"), "the player's own picture");
  // A prefix of the bytes is not the same picture.
  EXPECT_EQ(gallery.SaveNow("Tuffle", "ep_01.png", picture.substr(0, 10)), album + "/ep_01 (2).png");
  // Nothing else is left behind (no temporary files).
  EXPECT_EQ(std::distance(fs::directory_iterator(album), fs::directory_iterator()), 4);
}

// Saves into a read-only album and answers whether the save failed cleanly (false, nothing
// written). Root writes through permission bits, so then the save runs in a child process that
// has become an ordinary user.
bool ReadOnlyAlbumRefusesTheSave(const std::string& pictures) {
  XdgPhotoGallery gallery(pictures);
  if (::geteuid() != 0) return gallery.SaveNow("Tuffle", "a.png", "bytes").empty();
  pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    ::_exit(gallery.SaveNow("Tuffle", "a.png", "bytes").empty() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(PhotoGallery, AReadOnlyPicturesFolderAnswersFalseWithALogLine) {
  Testing::TempFolder folder;
  fs::create_directories(folder.File("Pictures/Tuffle"));
  ::chmod(folder.File("Pictures/Tuffle").c_str(), 0555);
  ::chmod(folder.Path().c_str(), 0755);  // the child must be able to reach the album
  ::chmod(folder.File("Pictures").c_str(), 0755);
  EXPECT_TRUE(ReadOnlyAlbumRefusesTheSave(folder.File("Pictures")));
  EXPECT_FALSE(fs::exists(folder.File("Pictures/Tuffle/a.png")));

  // Through the asynchronous save the game uses: the answer is false, on the main thread.
  if (::geteuid() != 0) {
    MainThread::Clear();
    LogCapture log;
    XdgPhotoGallery gallery(folder.File("Pictures"));
    std::optional<bool> result;
    gallery.SaveImage("Tuffle", "a.png", "bytes", [&](bool ok) { result = ok; });
    gallery.WaitIdle();
    MainThread::Drain();
    EXPECT_EQ(result, false);
    EXPECT_TRUE(log.Contains("Gallery: cannot write into"));
  }
  ::chmod(folder.File("Pictures/Tuffle").c_str(), 0755);
}

TEST(PhotoGallery, WithoutAnInstalledGalleryPicturesStayInTheUserDataFolder) {
  Testing::TempFolder folder;
  Paths::SetUserDataFolder(folder.File("user"));
  Device::InstallGallery(nullptr);
  MainThread::Clear();
  std::optional<bool> result;
  Device::Gallery().SaveImage("Tuffle", "wp.png", "bytes", [&](bool ok) { result = ok; });
  auto* gallery = dynamic_cast<XdgPhotoGallery*>(&Device::Gallery());
  ASSERT_NE(gallery, nullptr);
  gallery->WaitIdle();
  MainThread::Drain();
  EXPECT_EQ(result, true);
  EXPECT_EQ(Testing::ReadWholeFile(folder.File("user/Pictures/Tuffle/wp.png")), "bytes");
  Device::InstallGallery(nullptr);
  Paths::SetUserDataFolder("");
}

TEST(ShareSheet, HeadlessShareIsLoggedAndNeedsTheFile) {
  Testing::TempFolder folder;
  Testing::WriteWholeFile(folder.File("share.png"), "png");
  MainThread::Clear();
  LogCapture log;
  std::vector<bool> results;
  Device::Sharing().Share(folder.File("share.png"), "A wallpaper! https://example.org/app",
                          [&](bool ok) { results.push_back(ok); });
  Device::Sharing().Share(folder.File("missing.png"), "text", [&](bool ok) { results.push_back(ok); });
  MainThread::Drain();
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  EXPECT_TRUE(log.Contains("A wallpaper! https://example.org/app"));
  EXPECT_TRUE(log.Contains("is not a file to share"));
  // Without SDL's video running there is no clipboard: said, not a failure of the share.
  EXPECT_FALSE(XdgShareSheet::PutOnClipboard("text"));
  EXPECT_TRUE(log.Contains("no clipboard without a window"));
}

}  // namespace
}  // namespace Engine
