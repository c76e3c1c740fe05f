// The background queue, the gallery, the share sheet and the dialog: real backends against a
// temporary folder and a stand-in opener program, and the recorders the game's tests use.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>

#include "platform/store/TempFolder.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/BackgroundQueue.h"
#include "platform/device/NativeDialog.h"
#include "platform/device/PhotoGallery.h"
#include "platform/device/ShareSheet.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// The jobs run on the queue's own thread and write to locals captured by reference, so the vector
// and the log are declared outside the block that holds the queue and outlive it.
TEST(BackgroundQueue, RunsJobsInOrderAndSurvivesAThrowingJob) {
  std::vector<int> order;
  LogCapture log;
  {
    BackgroundQueue queue("Test");
    queue.Run([&] { order.push_back(1); });
    // The queue catches the exception, logs it under the queue's name with the text of what(), and
    // goes on to the next job. If it escaped the thread, the whole process would end.
    queue.Run([] { throw std::runtime_error("boom"); });
    queue.Run([&] { order.push_back(2); });
    // Reading the vector is only sound once the queue is idle; before that a job could still be
    // writing to it.
    queue.WaitIdle();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // Nothing waits for this job, so the 3 is in the list below only if the destructor finishes
    // the queue before it returns.
    queue.Run([&] { order.push_back(3); });
  }  // destruction runs what is queued
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(log.Contains("Test: a background job failed: boom"));
}

TEST(PhotoGallery, SavesIntoTheAlbumWithoutOverwritingAndRefusesEscapingNames) {
  Testing::TempFolder folder;
  MainThread::Clear();
  // The Pictures folder does not exist yet; the first save has to make both it and the album.
  XdgPhotoGallery gallery(folder.File("Pictures"));
  std::vector<bool> results;
  // The same name is saved three times. The first file keeps it, and the later ones get " (2)" and
  // " (3)" before the extension.
  for (const char* bytes : {"first", "second", "third"}) {
    gallery.SaveImage("Tuffle", "wp_dlc_001.png", bytes, [&](bool ok) { results.push_back(ok); });
  }
  gallery.WaitIdle();
  // The files are written by now, but the answers only wait in the main thread's queue. Drain runs
  // them here and returns how many it ran, one for each save.
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(MainThread::Drain(), 3);
  EXPECT_EQ(results, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(Testing::ReadWholeFile(folder.File("Pictures/Tuffle/wp_dlc_001.png")), "first");
  EXPECT_EQ(Testing::ReadWholeFile(folder.File("Pictures/Tuffle/wp_dlc_001 (2).png")), "second");
  EXPECT_EQ(Testing::ReadWholeFile(folder.File("Pictures/Tuffle/wp_dlc_001 (3).png")), "third");
  // Exactly three entries also means that no partly written or temporary file stays behind in the
  // album.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.File("Pictures/Tuffle")), fs::directory_iterator()), 3);

  LogCapture log;
  // An album or file name has to be one plain name: a parent step, a path with separators, a
  // leading dot and an empty album are each refused. SaveNow answers with an empty string then.
  const std::pair<const char*, const char*> refused[] = {
      {"Tuffle", "../escape.png"}, {"..", "x.png"}, {"Tuffle/../..", "x.png"}, {"Tuffle", ".hidden"}, {"", "x.png"}};
  for (const auto& [album, file] : refused) EXPECT_EQ(gallery.SaveNow(album, file, "x"), "") << album << file;
  // From Pictures/Tuffle the name "../escape.png" would land in Pictures, and from Pictures itself
  // one folder higher, so both places are checked.
  EXPECT_FALSE(fs::exists(folder.File("escape.png")));
  EXPECT_FALSE(fs::exists(folder.File("Pictures/escape.png")));
  EXPECT_EQ(log.Count(LogLevel::Error), std::size(refused));
}

TEST(PhotoGallery, AnAlbumThatCannotBeMadeAnswersFalse) {
  Testing::TempFolder folder;
  fs::create_directories(folder.File("Pictures"));
  // A plain file takes the album's name, so the folder cannot be created. The save has to fail
  // without replacing that file, which the last check confirms.
  Testing::WriteWholeFile(folder.File("Pictures/Tuffle"), "a file where the album should be");
  MainThread::Clear();
  XdgPhotoGallery gallery(folder.File("Pictures"));
  LogCapture log;
  // The optional tells a callback that never ran from one that answered false: an empty optional
  // does not compare equal to false.
  std::optional<bool> result;
  gallery.SaveImage("Tuffle", "a.png", "x", [&](bool ok) { result = ok; });
  gallery.WaitIdle();
  MainThread::Drain();
  EXPECT_EQ(result, false);
  EXPECT_EQ(Testing::ReadWholeFile(folder.File("Pictures/Tuffle")), "a file where the album should be");
}

TEST(PhotoGallery, RecorderKeepsRequestsAndAnswersItsResult) {
  MainThread::Clear();
  RecordingPhotoGallery gallery;
  // The result set here is what the recorder answers, whatever is saved; the request itself is
  // kept in its history with the image bytes.
  gallery.SetResult(false);
  std::optional<bool> result;
  gallery.SaveImage("Tuffle", "a.png", "bytes", [&](bool ok) { result = ok; });
  MainThread::Drain();
  EXPECT_EQ(result, false);
  ASSERT_EQ(gallery.History().size(), 1u);
  EXPECT_EQ(gallery.History()[0].bytes, "bytes");
}

// Each test gets a new temporary folder with its own opener script, so the "args" file read by a
// test can only come from that test's own openers.
class ShareSheetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // A stand-in opener that records its arguments, one a line, exactly as it received them.
    opener = folder.File("opener.sh");
    // The script writes the argument count first and then each argument. For one argument p the
    // file holds "1\np\n"; a path split at its spaces would show a higher count.
    Testing::WriteWholeFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + folder.File("args") + "\"\n");
    // The opener is started as a program, so the script needs its execute bit.
    chmod(opener.c_str(), 0700);
    fs::create_directories(folder.File("ScreenShot"));
  }
  Testing::TempFolder folder;
  std::string opener;
};

TEST_F(ShareSheetFixture, OpensTheFolderOrTheFileWithTheArgumentPassedAsIs) {
  // A name a shell would run; passed directly it is only a name.
  const std::string file = folder.File("ScreenShot/$(touch pwned); `id` 'x'.png");
  Testing::WriteWholeFile(file, "png");
  MainThread::Clear();
  {
    XdgShareSheet sheet(XdgShareSheet::Opens::File, opener);
    std::optional<bool> result;
    // The text is given to Share but does not reach the opener: the count checked below is 1, and
    // that one argument is the file.
    sheet.Share(file, "Share text 공유", [&](bool ok) { result = ok; });
    sheet.WaitIdle();
    MainThread::Drain();
    EXPECT_EQ(result, true);
  }
  // The sheet hands over the resolved path, so the expected one goes through canonical too; the
  // two could differ where the temporary folder lies behind a symbolic link.
  EXPECT_EQ(Testing::ReadWholeFile(folder.File("args")), "1\n" + fs::canonical(file).string() + "\n");
  // Had a shell read the name, "touch pwned" would have made this file in the working folder of
  // the child, so both likely folders are checked.
  EXPECT_FALSE(fs::exists(folder.File("ScreenShot/pwned")));
  EXPECT_FALSE(fs::exists("pwned"));

  XdgShareSheet folderSheet(XdgShareSheet::Opens::Folder, opener);
  // ShareNow returns after the opener has finished, so its output can be read without WaitIdle. In
  // Folder mode the argument is the folder that holds the file.
  EXPECT_TRUE(folderSheet.ShareNow(file, "text"));
  EXPECT_EQ(Testing::ReadWholeFile(folder.File("args")), "1\n" + fs::canonical(folder.File("ScreenShot")).string() + "\n");
}

TEST_F(ShareSheetFixture, FailsForAMissingFileOrOpener) {
  LogCapture log;
  XdgShareSheet sheet(XdgShareSheet::Opens::File, opener);
  EXPECT_FALSE(sheet.ShareNow(folder.File("ScreenShot/none.png"), "text"));
  // The file exists from here on, so the two failures that follow can only come from the opener:
  // one cannot be started, the other starts and exits with status 1.
  Testing::WriteWholeFile(folder.File("ScreenShot/a.png"), "png");
  XdgShareSheet broken(XdgShareSheet::Opens::File, folder.File("no-such-opener"));
  EXPECT_FALSE(broken.ShareNow(folder.File("ScreenShot/a.png"), "text"));
  XdgShareSheet failing(XdgShareSheet::Opens::File, "false");
  EXPECT_FALSE(failing.ShareNow(folder.File("ScreenShot/a.png"), "text"));
  EXPECT_TRUE(log.Contains("is not a file to share"));
  EXPECT_TRUE(log.Contains("could not start"));
  EXPECT_TRUE(log.Contains("(exit status 1)"));
}

TEST(NativeDialog, RecorderRunsTheCallbackOnceWhenPressed) {
  MainThread::Clear();
  RecordingNativeDialog dialog;
  int closed = 0;
  dialog.Show("Tuffle", "네트워크 연결을 확인해 주세요", "OK", [&] { ++closed; });
  EXPECT_EQ(dialog.OpenCount(), 1u);
  EXPECT_EQ(dialog.History()[0].message, "네트워크 연결을 확인해 주세요");
  // The first press closes the open dialog and the second finds none, so the callback cannot run
  // twice.
  EXPECT_TRUE(dialog.Press());
  EXPECT_FALSE(dialog.Press());
  MainThread::Drain();
  EXPECT_EQ(closed, 1);
}

TEST(NativeDialog, HeadlessDialogIsLoggedAndAnsweredAtOnce) {
  MainThread::Clear();
  LogCapture log;
  int closed = 0;
  // Until a host installs another, the game's dialog is the logging one.
  Device::Dialog().Show("Tuffle", "인터넷 연결을 확인해 주세요", "확인", [&] { ++closed; });
  EXPECT_EQ(closed, 0);  // the answer comes on the main thread, like a pressed button's
  EXPECT_EQ(MainThread::Drain(), 1);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(log.Contains("인터넷 연결을 확인해 주세요"));
  EXPECT_TRUE(log.Contains("확인"));

  auto recorder = std::make_unique<RecordingNativeDialog>();
  // Ownership moves into InstallDialog on the next line, so this plain pointer is kept for the
  // check. It must not be used once the earlier dialog is put back.
  RecordingNativeDialog* installed = recorder.get();
  auto previous = Device::InstallDialog(std::move(recorder));
  Device::Dialog().Show("Tuffle", "m", "OK", {});
  EXPECT_EQ(installed->OpenCount(), 1u);
  // The dialog is shared by the whole process; without this step later tests would talk to the
  // recorder.
  Device::InstallDialog(std::move(previous));
  Device::Dialog().Show("Tuffle", "m", "OK", {});  // a dialog without an action is fine too
  MainThread::Drain();
}

TEST(NativeDialog, SdlBoxWithoutADisplayStillCloses) {
  // With neither variable set SDL has no X11 or Wayland display to open its box on. The callback
  // has to run all the same, or a game waiting for the button would wait forever.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  MainThread::Clear();
  LogCapture log;
  SdlNativeDialog dialog;
  int closed = 0;
  dialog.Show("Tuffle", "message", "OK", [&] { ++closed; });
  MainThread::Drain();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(log.Contains("Dialog: could not show"));
}

}  // namespace
}  // namespace Engine
