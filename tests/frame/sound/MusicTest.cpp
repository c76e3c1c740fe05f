// The music channel under the manual clock: the cross-fade's ticks, track changes, the current
// track rule, mute and unmute, and clips loaded on first use.
#include <cmath>

#include "frame/sound/SoundFixture.h"

namespace WenloSoft::Testing {
namespace {

// Frames per 0.1 s tick at 60 frames a second.
constexpr int kTickFrames = 6;

TEST_F(SoundTest, FadeInAddsOneStepAtOnceThenOnePerTickAndEndsExactlyOnTheTarget) {
  SetFades(1.0f, 0.5f, 0.1f);
  WLSound& sound = Parsed();
  auto& music = Music(sound);
  music.Setvolume(0.8f);
  music.Play("bgm_01");
  ASSERT_TRUE(music.audioSource->isPlaying());
  EXPECT_TRUE(music.isFading());
  // 0.08 at once, then 0.08 more at every tick: the step lands on the tick's frame, not before.
  for (int tick = 1; tick <= 9; ++tick) {
    EXPECT_NEAR(music.volume(), 0.08f * tick, 1e-4) << "tick " << tick;
    Frames(kTickFrames - 1);
    EXPECT_NEAR(music.volume(), 0.08f * tick, 1e-4) << "just before tick " << tick + 1;
    Frames(1);
  }
  // The tenth step reaches (or, by rounding, passes) 0.8; within one more tick the volume is
  // exactly the target and the fade is over.
  Frames(kTickFrames);
  EXPECT_FLOAT_EQ(music.volume(), 0.8f);
  EXPECT_FALSE(music.isFading());
  Frames(60);
  EXPECT_FLOAT_EQ(music.volume(), 0.8f);
}

TEST_F(SoundTest, ChangingTracksFadesTheOldOneOutCompletelyThenTheNewOneInFromZero) {
  SetFades(0.5f, 0.5f, 0.1f);
  WLSound& sound = Parsed();
  auto& music = Music(sound);
  music.Setvolume(1.0f);
  music.Play("bgm_01");
  Frames(60);
  ASSERT_FLOAT_EQ(music.volume(), 1.0f);
  const Engine::AudioClipPtr first = source.clips["bgm_01"];

  music.Play("bgm_02");
  EXPECT_EQ(music.nowBGMName, "bgm_02");
  // Five steps of 0.2 take the old track down; it plays until it is at 0.
  EXPECT_NEAR(music.volume(), 0.8f, 1e-4);
  for (int tick = 1; tick < 5; ++tick) {
    EXPECT_EQ(music.audioSource->clip(), first);
    Frames(kTickFrames);
  }
  EXPECT_NEAR(music.volume(), 0.0f, 1e-4);
  EXPECT_EQ(music.audioSource->clip(), first);
  Frames(kTickFrames);
  // At 0: stopped, the new clip on the output and its first fade-in step taken at once.
  EXPECT_EQ(music.audioSource->clip(), source.clips["bgm_02"]);
  EXPECT_TRUE(music.audioSource->isPlaying());
  EXPECT_NEAR(music.volume(), 0.2f, 1e-4);
  EXPECT_EQ(music.audioSource->time(), 0.0);
  Frames(60);
  EXPECT_FLOAT_EQ(music.volume(), 1.0f);
  EXPECT_FALSE(music.isFading());
}

TEST_F(SoundTest, ATrackAskedForDuringAFadeCancelsItAndStartsFromTheCurrentVolume) {
  SetFades(0.5f, 0.5f, 0.1f);
  WLSound& sound = Parsed();
  auto& music = Music(sound);
  music.Setvolume(1.0f);
  music.Play("bgm_01");
  Frames(kTickFrames);  // 0.4 after two steps
  ASSERT_NEAR(music.volume(), 0.4f, 1e-4);
  music.Play("bgm_02");  // still playing: fade-out from 0.4
  EXPECT_NEAR(music.volume(), 0.2f, 1e-4);
  Frames(kTickFrames);
  EXPECT_NEAR(music.volume(), 0.0f, 1e-4);
  Frames(kTickFrames);
  EXPECT_EQ(music.audioSource->clip(), source.clips["bgm_02"]);
  EXPECT_NEAR(music.volume(), 0.2f, 1e-4);
}

TEST_F(SoundTest, TheCurrentTrackAndTheEmptyNameDoNothing) {
  SetFades(0.5f, 0.5f, 0.1f);
  WLSound& sound = Parsed();
  auto& music = Music(sound);
  music.Setvolume(1.0f);
  music.Play("bgm_01");
  Frames(60);
  const double position = music.audioSource->time();
  for (const char* name : {"bgm_01", ""}) {
    music.Play(name);
    EXPECT_FALSE(music.isFading()) << name;
    EXPECT_EQ(music.nowBGMName, "bgm_01");
    EXPECT_FLOAT_EQ(music.volume(), 1.0f);
  }
  Frames(1);
  EXPECT_GT(music.audioSource->time(), position);  // not restarted
  // A name that is not configured is ignored and keeps the current track.
  music.Play("bgm_99");
  Frames(60);
  EXPECT_EQ(music.audioSource->clip(), source.clips["bgm_01"]);
  EXPECT_FLOAT_EQ(music.volume(), 1.0f);
}

TEST_F(SoundTest, MutingStopsTheMusicAndUnmutingResumesTheCurrentTrack) {
  SetFades(0.5f, 0.5f, 0.1f);
  WLSound& sound = Parsed();
  auto& music = Music(sound);
  music.Setvolume(0.6f);
  music.Play("bgm_02");
  Frames(60);
  music.Setmute(true);
  EXPECT_TRUE(music.mute());
  EXPECT_FALSE(music.audioSource->isPlaying());
  music.Play("bgm_03");  // chosen while muted: remembered, not heard
  Frames(60);
  EXPECT_FALSE(music.audioSource->isPlaying());
  music.Setmute(false);
  EXPECT_TRUE(music.audioSource->isPlaying());
  EXPECT_EQ(music.audioSource->clip(), source.clips["bgm_03"]);
  Frames(60);
  EXPECT_FLOAT_EQ(music.volume(), 0.6f);
}

TEST_F(SoundTest, StopFadesOutAndForgetsTheTrack) {
  SetFades(0.5f, 0.5f, 0.1f);
  WLSound& sound = Parsed();
  auto& music = Music(sound);
  music.Setvolume(1.0f);
  music.Play("bgm_01");
  Frames(60);
  music.Stop();
  EXPECT_EQ(music.nowBGMName, "");
  EXPECT_TRUE(music.audioSource->isPlaying());
  Frames(5 * kTickFrames);
  EXPECT_FALSE(music.audioSource->isPlaying());
  // The same track can be asked for again after a stop.
  music.Play("bgm_01");
  EXPECT_TRUE(music.audioSource->isPlaying());
}

TEST_F(SoundTest, MusicClipsLoadOnFirstUseAndAreKept) {
  SetFades(0.5f, 0.5f, 0.1f);
  source.immediate = false;
  WLSound& sound = Parsed();
  auto& music = Music(sound);
  music.Setvolume(1.0f);
  EXPECT_TRUE(source.requests.empty());  // parsing loads nothing
  music.Play("bgm_01");
  EXPECT_EQ(source.requests["bgm_01"], 1);
  Frames(3);
  EXPECT_FALSE(music.audioSource->isPlaying());  // waiting for the clip
  source.Answer();
  EXPECT_TRUE(music.audioSource->isPlaying());
  EXPECT_EQ(music.dicBGMItem["bgm_01"].audioClip, source.clips["bgm_01"]);
  Frames(60);

  // A clip that arrives after another track became current is kept, not played.
  music.Play("bgm_02");
  music.Play("bgm_03");
  source.Answer();
  Frames(120);
  EXPECT_EQ(music.audioSource->clip(), source.clips["bgm_03"]);
  EXPECT_EQ(music.dicBGMItem["bgm_02"].audioClip, source.clips["bgm_02"]);

  // Back to the first track: no second request.
  music.Play("bgm_01");
  Frames(120);
  EXPECT_EQ(music.audioSource->clip(), source.clips["bgm_01"]);
  EXPECT_EQ(source.requests["bgm_01"], 1);
  EXPECT_EQ(source.pendingCount(), 0u);
}

}  // namespace
}  // namespace WenloSoft::Testing
