// The music menu on the playlist player, under the manual clock and the null mixer: the opening
// on track 1 stopped with the background music muted (and back after), the carousel's end
// positions, play / pause / resume, previous and next starting the new track only when the
// carousel arrives, a hand swipe stopping, the repeat at the last second, the times and the
// slider, and the decoration after a touch.
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "frame/sound/SoundClipSource.h"
#include "frame/sound/WLBGMPlayer.h"
#include "frame/sound/WLSound.h"
#include "menus/MoreMusic.h"
#include "platform/anim/Animator.h"
#include "platform/audio/PlaylistPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace WenloSoft {
namespace {

using Testing::MenusFixture;
// One step of the manual clock. Run turns seconds into frames with it, and the time checks allow
// two steps, about 0.033 s.
constexpr double kFrame = 1.0 / 60.0;

// Replaces the clip loading with generated clips of known length and gives the background channel
// a track, so that the tests can predict times and see the muting. The lobby is not opened here:
// each test calls OpenLobby(0) and then OpenMusic, by which time the generated clips are in place.
struct MusicFixture : MenusFixture {
  SoundClipSource previousSource;
  std::vector<std::string> clipRequests;

  void SetUp() override {
    MenusFixture::SetUp();
    // Tracks of 10 s, 59.5 s and 4 s, answered at once.
    previousSource = SetSoundClipSource([this](const std::string& name, SoundClipCallback done) {
      // Kept so that a test can count how often clips are asked for.
      clipRequests.push_back(name);
      // A name other than the first two gets 4 s, which makes the third track the short one for
      // the repeat test.
      const double seconds = name == "track_1" ? 10.0 : name == "track_2" ? 59.5 : 4.0;
      // The clip is mono at 8000 samples a second, so 10 s makes 80,000 samples. done runs inside
      // the request, which leaves no loading time to wait for.
      done(Engine::AudioClip::FromPcm(name, 1, 8000,
                                      std::vector<int16_t>(static_cast<size_t>(seconds * 8000), 900)));
    });
    // The background music channel, playing its track.
    WLSound* sound = WLSound::Instance();
    ASSERT_TRUE(
        sound->ParseJson(R"({"arrSoundInfo":[{"type":"BGM","path":"Sound/BGM","indexList":["bgm_01"]}]})"));
    sound->ParseSoundInfo();
  }
  void TearDown() override {
    // The installed source captures this fixture, so the earlier one goes back before the fixture
    // is destroyed.
    SetSoundClipSource(std::move(previousSource));
    MenusFixture::TearDown();
  }

  // Menu and Player dereference without a check, so call them only once the lobby is open.
  MoreMusic& Menu() { return *Frame().GetMenu<MoreMusic>(); }
  Engine::PlaylistPlayer& Player() { return *Menu().musicManager; }
  bool Muted() { return WLSound::Instance()->bgm().mute(); }
  // True only when play shows and pause does not, the look of a stopped or paused track.
  bool PlayShown() {
    return Menu().btnPlay->gameObject()->activeSelf() && !Menu().btnPause->gameObject()->activeSelf();
  }
  // Opens the menu by either route, directly or through slot 2 of the column. It returns void
  // because the ASSERT macros leave the function with a bare return.
  void OpenMusic(bool direct) {
    if (direct) {
      ASSERT_TRUE(Frame().OpenMenuDirectly(&Menu()));
    } else {
      Frame().Show();
      Frames(13);
      Frame().OnClickButton(2);
    }
    for (int i = 0; i < 30 && !Menu().IsShowInHierachy(); ++i) Frames(1);
    ASSERT_TRUE(Menu().IsShowInHierachy());
  }
  // Rounds to the nearest frame, because a quotient such as 2.9 / kFrame may land just under 174
  // and truncation would lose a frame.
  void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
  // The carousel's snap (0.2 s) and one frame more.
  void Arrive() { Frames(13); }
};

TEST(MusicTimes, WholeSecondsAsMinutesAndSeconds) {
  // Fractions are dropped, so 75.9 becomes 75 s and reads 01:15. Minutes do not roll over into
  // hours: 3600 s gives 60:00, and 6000.2 s needs three digits. Negative and NaN input give 00:00.
  const std::pair<double, const char*> cases[] = {{0, "00:00"},    {59.5, "00:59"},    {75.9, "01:15"},
                                                  {3600, "60:00"}, {6000.2, "100:00"}, {-3, "00:00"},
                                                  {NAN, "00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(MoreMusic::SecondsToMS(seconds), text) << seconds;
}

TEST_F(MusicFixture, EachOpeningShowsTrackOneStoppedAndMutesTheBackgroundMusicUntilItCloses) {
  OpenLobby(0);
  // The third pass opens through the column again after a direct opening, so neither route may
  // leave state behind for the other.
  for (bool direct : {false, true, false}) {
    SCOPED_TRACE(direct);
    EXPECT_FALSE(Muted());
    OpenMusic(direct);
    EXPECT_TRUE(Muted());
    ASSERT_EQ(Menu().listScrollItem.size(), 3u);
    EXPECT_EQ(Menu().currentIndex, 0);
    EXPECT_TRUE(Menu().listScrollItem[0]->isSelect);
    EXPECT_FALSE(Menu().listScrollItem[1]->isSelect);
    EXPECT_EQ(Menu().txtTitle->text, "Title");
    EXPECT_EQ(Menu().txtArtist->text, "solo");
    EXPECT_EQ(Menu().txtCurrent->text, "00:00");
    EXPECT_EQ(Menu().txtTotal->text, "00:10");
    EXPECT_FLOAT_EQ(Menu().sliderMusic->maxValue, 10.0f);
    EXPECT_TRUE(PlayShown());
    EXPECT_FALSE(Player().isPlaying());
    // Playing for a second gives the closing something to silence and the next opening a place to
    // reset.
    Menu().OnClickPlay();
    Run(1.0);
    // Closing: the back button once, the back key the next time.
    if (direct)
      BackKey();
    else
      Menu().btnBack->Click();
    EXPECT_FALSE(Menu().IsShowInHierachy());
    EXPECT_FALSE(Muted());
    EXPECT_FALSE(Player().isPlaying()) << "the menu's track falls silent with the menu";
    EXPECT_EQ(Player().currentVolume(), 0.0f);
  }
  // Three openings of three tracks make 3 requests, not 9.
  EXPECT_EQ(clipRequests.size(), 3u) << "the tracks are loaded once";
}

TEST_F(MusicFixture, EndOfScrollPositionsWrapRound) {
  OpenLobby(0);
  OpenMusic(false);
  // Positions wrap modulo 3 in both directions. In C++ -1 % 3 is -1, which is no index, so a
  // negative position has to be brought up into range: -1 gives 2 and -3 gives 0.
  const std::pair<int, int> cases[] = {{3, 0}, {-1, 2}, {1, 1}, {4, 1}, {-3, 0}};
  for (const auto& [position, track] : cases) {
    Menu().OnEndScrollEvent(position);
    EXPECT_EQ(Menu().currentIndex, track) << position;
    EXPECT_TRUE(Menu().listScrollItem[static_cast<size_t>(track)]->isSelect);
  }
}

TEST_F(MusicFixture, PauseKeepsThePlaceAndPlayResumesThereUnlessTheTrackChanged) {
  OpenLobby(0);
  OpenMusic(false);
  Menu().OnClickPlay();
  EXPECT_FALSE(PlayShown());
  Run(2.0);
  EXPECT_NEAR(Player().time(), 2.0, 2 * kFrame);
  Menu().OnClickPause();
  EXPECT_TRUE(PlayShown());
  const double paused = Player().savedPosition();
  EXPECT_NEAR(paused, 2.0, 2 * kFrame);
  // A second passes while paused, and the saved place must not move with it.
  Run(1.0);
  Menu().OnClickPlay();
  // No frame runs between the resume and this read, so the tolerance can be far tighter than two
  // frames.
  EXPECT_NEAR(Player().time(), paused, 1e-6);
  Run(0.5);
  EXPECT_NEAR(Player().time(), paused + 0.5, 2 * kFrame);
  EXPECT_EQ(Menu().txtCurrent->text, "00:02");
  EXPECT_NEAR(Menu().sliderMusic->value, Player().time(), 2 * kFrame);

  // Pause, away to another track and back: the track starts from 0 when played.
  Menu().OnClickPause();
  // Both moves happen without a frame between them, so it is the change of track, not elapsed
  // time, that drops the saved place.
  Menu().OnEndScrollEvent(1);
  Menu().OnEndScrollEvent(0);
  EXPECT_EQ(Menu().txtCurrent->text, "00:00");
  Menu().OnClickPlay();
  EXPECT_NEAR(Player().time(), 0.0, 1e-6);
}

TEST_F(MusicFixture, NextAndPreviousStartTheTrackWhenTheCarouselArrivesAndAHandSwipeOnlyStops) {
  OpenLobby(0);
  OpenMusic(false);
  Menu().OnClickNext();
  EXPECT_TRUE(PlayShown());
  EXPECT_FALSE(Player().isPlaying()) << "the new track waits for the carousel";
  Arrive();
  EXPECT_EQ(Menu().currentIndex, 1);
  EXPECT_TRUE(Player().isPlaying());
  EXPECT_EQ(Player().track(), 1);
  EXPECT_FALSE(PlayShown());
  EXPECT_EQ(Menu().txtTotal->text, "00:59");

  // From track 1 the first press arrives at 0, and the second wraps to 2.
  Menu().OnClickPrev();
  Arrive();
  Menu().OnClickPrev();  // before the first comes the last
  Arrive();
  EXPECT_EQ(Menu().currentIndex, 2);
  EXPECT_EQ(Player().track(), 2);
  EXPECT_TRUE(Player().isPlaying());

  // This scroll comes from neither button, so no start is pending, and the arrival stops track 2,
  // which was playing.
  Menu().scrollManager->ScrollTo(1, true);  // as a drag would
  Arrive();
  EXPECT_EQ(Menu().currentIndex, 1);
  EXPECT_FALSE(Player().isPlaying());
  EXPECT_TRUE(PlayShown());
}

TEST_F(MusicFixture, ATrackPlayedToItsLastSecondStartsAgainAndKeepsRepeating) {
  OpenLobby(0);
  OpenMusic(false);
  Menu().OnEndScrollEvent(2);  // the 4 s track
  Menu().OnClickPlay();
  // The repeat switches on one second before the end, at 3.0 s of 4. It is still off at 2.9 s and
  // on at 3.1 s.
  Run(2.9);
  EXPECT_FALSE(Player().repeat());
  Run(0.2);
  EXPECT_TRUE(Player().repeat());
  for (int pass = 0; pass < 3; ++pass) {
    // Each run is as long as the track, so each pass crosses the end once.
    Run(4.0);
    EXPECT_TRUE(Player().isPlaying()) << pass;
    EXPECT_LT(Player().time(), 4.0);
  }
}

TEST_F(MusicFixture, TheDecorationIdlesAtATouchAndMovesFiveSecondsAfterIfATrackSounds) {
  OpenLobby(0);
  OpenMusic(false);
  ASSERT_NE(Menu().aniIdle, nullptr);
  Engine::PointerEventData event;
  // The silent pass comes first because nothing stops the track once the second pass has started
  // it.
  for (bool playing : {false, true}) {
    SCOPED_TRACE(playing);
    if (playing) Menu().OnClickPlay();
    Menu().OnPointerDown(event);
    EXPECT_EQ(Menu().aniIdle->GetCurrentStateInfo().name, MoreMusic::ANI_IDLE);
    Menu().OnPointerUp(event);
    // The two runs stop after 299 and 301 frames, one on either side of the 300 that make 5 s.
    Run(5.0 - kFrame);
    EXPECT_EQ(Menu().aniIdle->GetCurrentStateInfo().name, MoreMusic::ANI_IDLE);
    Run(2 * kFrame);
    EXPECT_EQ(Menu().aniIdle->GetCurrentStateInfo().name,
              playing ? MoreMusic::ANI_LOOP : MoreMusic::ANI_IDLE);
  }
}

}  // namespace
}  // namespace WenloSoft
