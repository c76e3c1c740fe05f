// The intro video before an episode's first stage: it plays with its subtitles and the music
// silenced, ends by itself, by the skip button or by the back key, and each way marks the
// episode watched and starts the stage exactly once; a video that never becomes prepared keeps
// the popup with skip working; a video that cannot be had goes straight on to the stage.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "EpisodeFixture.h"
#include "frame/ui/WLText.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"

namespace WenloSoft::Testing {
namespace {

struct PopupEpisodeTest : EpisodeFixture {
  float Music() { return sound->bgm().volume(); }
  bool ScreenShown() { return Popup()->_rawScreen->gameObject()->activeSelf(); }
  WLText& Caption() { return *Popup()->_videoCaption->txtSubtitle; }
  bool CaptionShown() { return Caption().gameObject()->activeSelf(); }
};

TEST_F(PopupEpisodeTest, PlaysWithSubtitlesAndTheMusicSilentThenEndsIntoTheStageOnce) {
  Open(1);
  UntilPlaying();
  ASSERT_TRUE(Showing());
  ASSERT_TRUE(Popup()->isPlaying());
  EXPECT_EQ(Popup()->_totalFrame, 30) << "2.5 s at 12 frames a second";
  EXPECT_TRUE(ScreenShown());
  EXPECT_NE(Popup()->_rawScreen->GetTexture(), 0u) << "the picture is on the screen";
  EXPECT_FLOAT_EQ(Music(), 0) << "the music is silent while the video plays";
  EXPECT_FLOAT_EQ(Player().GetAudioVolume(0), 0.6f) << "the video's sound at the music volume option";
  EXPECT_FALSE(CaptionShown());

  // The caption follows the video's time: the first line from 1.0 s, the second after 2.0 s.
  std::string seen;
  double firstAt = -1, secondAt = -1;
  while (Showing() && Player().time() < 2.3) {
    Frames(1);
    if (!Showing()) break;
    const std::string now = CaptionShown() ? Caption().GetText() : "";
    if (now != seen) {
      if (now == "first line") firstAt = Player().time();
      if (now == "second line") secondAt = Player().time();
      seen = now;
    }
  }
  EXPECT_NEAR(firstAt, 1.0, 1 / 12.0 + 1e-9);
  EXPECT_GT(secondAt, 2.0);
  EXPECT_NEAR(secondAt, 2.0, 1 / 12.0 + 1e-9);

  EXPECT_EQ(completions, 0);
  for (int i = 0; i < 120 && Showing(); ++i) Frames(1);
  EXPECT_FALSE(Showing()) << "the last frame of the video closes the popup";
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(MyInfo::Instance().account().watchEpisodeVideo, 1);
  EXPECT_FLOAT_EQ(Music(), 0.6f) << "the music comes back at its option";
  Frames(30);
  EXPECT_EQ(completions, 1);
}

TEST_F(PopupEpisodeTest, SkipAndTheBackKeyCloseOnceAndMarkTheEpisodeWatched) {
  struct Case {
    const char* what;
    bool backKey;
    int watchedBefore;
    int watchedAfter;
  };
  const Case cases[] = {
      {"skip button", false, 0, 1},
      {"back key", true, 0, 1},
      // A later episode already watched stays watched.
      {"skip with episode 3 watched", false, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    completions = 0;
    effects.clear();
    MyInfo::Instance().account().watchEpisodeVideo = c.watchedBefore;
    Open(1);
    UntilPlaying();
    ASSERT_TRUE(Showing());
    Frames(6);
    auto close = [&] {
      if (c.backKey) {
        PressBack();
        Frames(1);
        // What the lobby's manager does with the key every frame.
        Stack().OfferBackButton();
      } else {
        Popup()->_btnSkip->onClick.Invoke();
      }
    };
    close();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(MyInfo::Instance().account().watchEpisodeVideo, c.watchedAfter);
    EXPECT_FLOAT_EQ(Music(), 0.6f);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "menu_select"), c.backKey ? 0 : 1);
    if (Popup()) {
      // A second press on the way out does nothing more.
      Popup()->Hide();
      EXPECT_EQ(completions, 1);
    }
    Frames(10);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(completions, 1);
  }
}

// The pipe's reader waits in its open until a writer comes; one that opens and closes again
// lets it go on to the end of an empty file.
void ReleaseStalledReader(const std::string& path) {
  for (int i = 0; i < 2000; ++i) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
      ::close(fd);
      return;
    }
    std::this_thread::yield();
  }
  ADD_FAILURE() << "the video's reader never opened " << path;
}

TEST_F(PopupEpisodeTest, AVideoThatNeverPreparesKeepsThePopupAndSkipStillStartsTheStage) {
  PopupEpisode* popup = Load<PopupEpisode>();
  ASSERT_TRUE(popup);
  popup->_videoPlayer->waitTimeoutSeconds = 0.005;  // each frame's bounded wait for the decoder
  Open(3);
  Frames(30);
  ASSERT_TRUE(Showing());
  EXPECT_TRUE(Popup()->isPreparing());
  EXPECT_FALSE(ScreenShown()) << "no picture: the screen stays hidden";
  EXPECT_FLOAT_EQ(Music(), 0.6f) << "nothing plays, so the music goes on";
  EXPECT_EQ(completions, 0);
  ReleaseStalledReader(memory + "/stalled.mp4");
  Popup()->_btnSkip->onClick.Invoke();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(MyInfo::Instance().account().watchEpisodeVideo, 3);
  Frames(5);
  EXPECT_FALSE(Showing());
}

TEST_F(PopupEpisodeTest, AVideoThatCannotBeHadGoesStraightToTheStageUnwatched) {
  struct Case {
    int episode;
    const char* logged;
  };
  const Case cases[] = {
      {2, "cannot be played"},
      {4, "is missing"},
      {5, "not a file name"},
      {6, "names no intro video"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.episode);
    completions = 0;
    log = std::make_unique<Engine::LogCapture>();
    MyInfo::Instance().account().watchEpisodeVideo = 0;
    Open(c.episode);
    for (int i = 0; i < 30 && completions == 0; ++i) Frames(1);
    EXPECT_EQ(completions, 1) << "the stage starts";
    EXPECT_EQ(MyInfo::Instance().account().watchEpisodeVideo, 0) << "a video never seen is not watched";
    EXPECT_FLOAT_EQ(Music(), 0.6f);
    bool named = false;
    for (const auto& line : log->Texts(Engine::LogLevel::Error))
      named = named || line.find(c.logged) != std::string::npos;
    EXPECT_TRUE(named) << "an error line saying " << c.logged;
    Frames(10);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(completions, 1);
  }
}

}  // namespace
}  // namespace WenloSoft::Testing
