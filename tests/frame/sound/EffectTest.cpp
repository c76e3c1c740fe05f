// The effect channel under the manual clock: overlapping effects, the once-per-frame rule,
// first-use loading, a clip that cannot be loaded, mute and volume.
#include "frame/sound/SoundFixture.h"

namespace WenloSoft::Testing {
namespace {

TEST_F(SoundTest, EffectsOverlapAndOneNameStartsAtMostOncePerFrame) {
  WLSound& sound = Parsed();
  WLSoundPlayerBase& effect = sound.effect();
  ASSERT_EQ(Voices(), 0);
  struct Step {
    const char* plays[3];
    int voicesAfter;  // 1 s clips: every voice started so far still sounds
  };
  const Step steps[] = {
      {{"tf_collect", "tf_collect", nullptr}, 1},    // twice in one frame: once
      {{"tf_collect", nullptr, nullptr}, 2},         // the next frame: again, over the first
      {{"tf_error", "menu_select", "tf_error"}, 4},  // other names overlap freely
      {{"tf_collect", "tf_error", "menu_select"}, 7},
  };
  for (const Step& step : steps) {
    for (const char* name : step.plays)
      if (name) effect.Play(name);
    EXPECT_EQ(Voices(), step.voicesAfter) << step.plays[0];
    Frames(1);
  }
  // Every clip is 1 s long: a second later every voice has ended.
  Frames(61);
  EXPECT_EQ(Voices(), 0);
}

TEST_F(SoundTest, EightOverlappingEffectsAllSound) {
  WLSound& sound = Parsed();
  for (int i = 0; i < 8; ++i) {
    sound.effect().Play("tf_collect");
    Frames(1);
  }
  EXPECT_EQ(Voices(), 8);
}

TEST_F(SoundTest, EffectClipsLoadOnFirstPlayAndAreKept) {
  source.immediate = false;
  WLSound& sound = Parsed();
  WLSoundPlayerBase& effect = sound.effect();
  effect.Play("tf_collect");
  EXPECT_EQ(source.requests["tf_collect"], 0);
  EXPECT_EQ(source.requests["sfx_tf_collect"], 1);  // asked by its asset name
  EXPECT_EQ(Voices(), 0);
  // While it loads, more plays are refused and ask nothing more.
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    effect.Play("tf_collect");
  }
  EXPECT_EQ(source.requests["sfx_tf_collect"], 1);
  source.Answer();
  EXPECT_EQ(Voices(), 1);  // plays on arrival
  effect.Play("tf_collect");
  EXPECT_EQ(Voices(), 1);  // the arrival counted as this frame's start
  Frames(1);
  effect.Play("tf_collect");
  EXPECT_EQ(Voices(), 2);
  EXPECT_EQ(source.requests["sfx_tf_collect"], 1);
}

TEST_F(SoundTest, AnEffectWhoseClipCannotBeLoadedStaysSilentWithOneErrorLine) {
  source.clips.erase("sfx_tf_error");
  Engine::LogCapture log;
  WLSound& sound = Parsed();
  for (int i = 0; i < 3; ++i) {
    sound.effect().Play("tf_error");
    Frames(1);
  }
  EXPECT_EQ(Voices(), 0);
  EXPECT_EQ(source.requests["sfx_tf_error"], 1);
  size_t lines = 0;
  for (const std::string& line : log.Texts(Engine::LogLevel::Error))
    if (line.find("sfx_tf_error") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1u);
  // The others still play.
  sound.effect().Play("tf_collect");
  EXPECT_EQ(Voices(), 1);
}

TEST_F(SoundTest, MutedEffectsPlayNothingAndTheVolumeIsTheOutputs) {
  WLSound& sound = Parsed();
  WLSoundPlayerBase& effect = sound.effect();
  effect.Setvolume(0.25f);
  EXPECT_FLOAT_EQ(effect.volume(), 0.25f);
  effect.Setmute(true);
  EXPECT_TRUE(effect.mute());
  EXPECT_TRUE(WLEffectPlayer::effectMute);
  effect.Play("tf_collect");
  EXPECT_EQ(Voices(), 0);
  EXPECT_TRUE(source.requests.empty());
  effect.Setmute(false);
  effect.Play("tf_collect");
  EXPECT_EQ(Voices(), 1);
}

TEST_F(SoundTest, AnUnknownEffectIsIgnored) {
  WLSound& sound = Parsed();
  sound.effect().Play("tf_nothing");
  Frames(1);
  EXPECT_EQ(Voices(), 0);
  EXPECT_TRUE(source.requests.empty());
}

}  // namespace
}  // namespace WenloSoft::Testing
