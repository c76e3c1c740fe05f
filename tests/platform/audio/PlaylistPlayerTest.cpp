// The playlist player and volume fades, under the null mixer and a manual 1/60 s frame.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/PlaylistPlayer.h"
#include "platform/audio/VolumeFade.h"

namespace Engine {
namespace {

// Drives volume fades and a playlist player by hand, one 1/60 s frame at a time, and checks the
// values on the exact frame where they should change. The fade tests use a fade alone; the
// playlist tests update the device and then the player, whose track changes and fades depend on
// those updates. Pausing and stopping change the reported state at once, while the volume needs
// further frames to fall to zero. The one exception is the immediate stop, which has to work with
// no update after it.
constexpr double kFrame = 1.0 / 60.0;

AudioClipPtr Track(double seconds) {
  return AudioClip::FromPcm("track", 1, 8000,
                            std::vector<int16_t>(static_cast<size_t>(std::lround(seconds * 8000)), 100));
}

// Runs each fade one update short of its length, where it must still be running and off its
// target, then gives it the last one. Sixty added steps of 1/60 need not sum to exactly 1.0, so
// the fade has to land on its target despite rounding.
TEST(VolumeFadeTest, ReachesItsTargetExactlyWhenTheTimeIsUp) {
  struct Case {
    float from, to;
    double seconds;
  };
  for (const Case& c : {Case{0.0f, 0.8f, 1.0}, Case{1.0f, 0.0f, 0.5}, Case{0.3f, 0.9f, 0.2}}) {
    SCOPED_TRACE(c.seconds);
    VolumeFade fade;
    fade.Start(c.from, c.to, c.seconds);
    const int frames = static_cast<int>(std::lround(c.seconds / kFrame));
    for (int i = 1; i < frames; ++i) {
      fade.Update(kFrame);
      ASSERT_TRUE(fade.running()) << "frame " << i;
      ASSERT_NE(fade.value(), c.to);
    }
    EXPECT_FLOAT_EQ(fade.Update(kFrame), c.to);
    EXPECT_EQ(fade.value(), c.to);  // exactly, not nearly
    EXPECT_FALSE(fade.running());
  }
  VolumeFade instant;
  // A length of zero leaves no time to divide by: the target holds at once, with no update needed.
  instant.Start(0.2f, 0.7f, 0.0);
  EXPECT_EQ(instant.value(), 0.7f);
  EXPECT_FALSE(instant.running());
}

TEST(VolumeFadeTest, RetargetHeadsFromTheCurrentValueInTheRemainingTime) {
  VolumeFade fade;
  fade.Start(0.0f, 1.0f, 1.0);
  fade.Update(0.5);
  // Half of the second is left, so the fade now runs from 0.5 to 0 in 0.5 s: 0.25 after a quarter
  // second and 0 after the next.
  fade.Retarget(0.0f);
  EXPECT_FLOAT_EQ(fade.value(), 0.5f);
  EXPECT_FLOAT_EQ(fade.Update(0.25), 0.25f);
  EXPECT_EQ(fade.Update(0.25), 0.0f);
}

class PlaylistTest : public ::testing::Test {
 protected:
  PlaylistTest() {
    // Three different lengths let length() tell which track is loaded.
    for (double seconds : {2.0, 3.0, 1.0}) player.AddClip(Track(seconds));
    player.SetFadeTimes(0.5, 0.25);
    player.SetVolume(0.8f);
  }
  // The device moves first, so the player's update sees the position, or the end of a track,
  // reached in that same frame.
  void Run(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
      device.Update(kFrame);
      player.Update(kFrame);
    }
  }
  AudioDevice device{CreateNullAudioBackend()};
  PlaylistPlayer player{device};
};

TEST_F(PlaylistTest, PlayFadesInToTheVolumeAtTheExactTime) {
  player.Play();
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(player.currentVolume(), 0.0f);
  // 29 of the fade's 30 updates: the volume must still be below 0.8, and the next update must set
  // it exactly.
  Run(0.5 - kFrame);
  EXPECT_LT(player.currentVolume(), 0.8f);
  Run(kFrame);
  EXPECT_EQ(player.currentVolume(), 0.8f);
  player.SetVolume(0.3f);
  EXPECT_EQ(player.currentVolume(), 0.3f);
}

TEST_F(PlaylistTest, PauseSavesThePositionAndPlayResumesThere) {
  player.Play();
  Run(1.2);
  player.Pause();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_NEAR(player.savedPosition(), 1.2, 1e-6);
  Run(1.0);  // fade-out, then held
  EXPECT_EQ(player.currentVolume(), 0.0f);
  // The position stays that of the Pause call, although the fade-out came after it.
  EXPECT_NEAR(player.time(), 1.2, 1e-6);
  player.Play();
  EXPECT_TRUE(player.isPlaying());
  // Play uses up the saved position, so it cannot send a later start to an old place.
  EXPECT_DOUBLE_EQ(player.savedPosition(), 0.0);
  EXPECT_NEAR(player.time(), 1.2, 1e-6);
  Run(0.3);
  EXPECT_NEAR(player.time(), 1.5, 1e-6);
  player.Play();  // already playing: no restart
  EXPECT_NEAR(player.time(), 1.5, 1e-6);
}

TEST_F(PlaylistTest, SetTrackForgetsTheSavedPositionAndStopReturnsToTheFirstTrack) {
  player.Play();
  Run(1.0);
  player.Pause();
  // Without clearing the saved position, the new track would start 1 s in.
  player.SetTrack(1);
  EXPECT_DOUBLE_EQ(player.savedPosition(), 0.0);
  player.Play();
  EXPECT_EQ(player.track(), 1);
  EXPECT_NEAR(player.time(), 0.0, 1e-9);
  EXPECT_DOUBLE_EQ(player.length(), 3.0);
  Run(0.5);
  // Track and position go back at once; only the volume takes the following updates to reach 0.
  player.Stop();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.track(), 0);
  EXPECT_DOUBLE_EQ(player.savedPosition(), 0.0);
  EXPECT_DOUBLE_EQ(player.time(), 0.0);
  Run(0.5);
  EXPECT_EQ(player.currentVolume(), 0.0f);
  // Play after Stop starts the first track from its beginning.
  player.Play();
  EXPECT_NEAR(player.time(), 0.0, 1e-9);
  EXPECT_DOUBLE_EQ(player.length(), 2.0);
}

TEST_F(PlaylistTest, StopNowIsSilentAtOnceWithoutFurtherUpdates) {
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused);
    player.SetTrack(1);
    player.Play();
    Run(1.0);
    // No update follows the pause, so its fade-out is still unfinished when StopNow comes.
    if (paused) player.Pause();
    player.StopNow();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.track(), 0);
    EXPECT_DOUBLE_EQ(player.savedPosition(), 0.0);
    EXPECT_EQ(player.currentVolume(), 0.0f);
    EXPECT_EQ(device.mixer().ActiveVoiceCount(), 0) << "nothing may keep sounding once the owner stops updating";
  }
}

TEST_F(PlaylistTest, TrackEndObeysAutoAdvanceAndRepeat) {
  struct Case {
    bool autoAdvance, repeat;
    bool playingAfter;
    int trackAfter;
    double timeAfter;
  };
  const Case cases[] = {
      {false, false, false, 0, 0.0}, {true, false, true, 1, 0.5}, {false, true, true, 0, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "autoAdvance " << c.autoAdvance << " repeat " << c.repeat);
    // The auto-advance case ends with track 1 playing, so each case has to go back to track 0
    // first.
    player.Stop();
    player.SetAutoAdvance(c.autoAdvance);
    player.SetRepeat(c.repeat);
    player.Play();
    // Track 0 lasts 2 s, so 2.5 s runs 0.5 s past its end: into track 1 with auto-advance, into
    // track 0 again with repeat, or nowhere with neither.
    Run(2.5);
    EXPECT_EQ(player.isPlaying(), c.playingAfter);
    EXPECT_EQ(player.track(), c.trackAfter);
    EXPECT_NEAR(player.time(), c.timeAfter, 1e-6);
  }
}

TEST_F(PlaylistTest, BadTrackIsRefusedAndEmptyListDoesNothing) {
  // Valid tracks are 0 to 2; an index on either side leaves the current one as it was.
  player.SetTrack(7);
  player.SetTrack(-1);
  EXPECT_EQ(player.track(), 0);
  PlaylistPlayer empty(device);
  empty.Play();
  EXPECT_FALSE(empty.isPlaying());
  EXPECT_DOUBLE_EQ(empty.length(), 0.0);
}

}  // namespace
}  // namespace Engine
