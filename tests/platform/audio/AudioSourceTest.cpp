// The source state machine under the null mixer, and the mixer's rendering path (the one the
// SDL_mixer backend uses) agreeing with the null mixer's clock.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"

namespace Engine {
namespace {

// Checks two ways of moving sound along a simulated time line. The source tests push a device
// through fixed 1/60 s updates, so positions, ends and loop wraps come out the same on each run
// without waiting for real time. The mixer tests call the mixer directly, counting in blocks of
// output frames instead of seconds, and compare rendering with plain advancing or read the
// rendered samples. Both kinds use clips of one constant sample value, so a level can be worked
// out by hand from the gains.
constexpr double kFrame = 1.0 / 60.0;

// A clip of constant samples (easy to check in rendered output).
AudioClipPtr MakeClip(double seconds, int rate = 8000, int channels = 1, int16_t value = 16384) {
  // Rounding keeps a product that lands just under a whole number from losing a frame: 0.3 s at
  // 22050 Hz gives 6615 frames. The vector then needs frames * channels samples, 13230 for stereo.
  const auto frames = static_cast<size_t>(std::lround(seconds * rate));
  return AudioClip::FromPcm("clip", channels, rate, std::vector<int16_t>(frames * channels, value));
}

class NullSourceTest : public ::testing::Test {
 protected:
  // Turns seconds into whole updates, so 0.5 s is 30 updates and 1.25 s is 75. Times passed in
  // should be multiples of 1/60 s, or the simulated time differs from the one asked for.
  void Run(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) device.Update(kFrame);
  }
  AudioDevice device{CreateNullAudioBackend()};
  // Declared after device because it is built from it; members are destroyed in reverse order, so
  // the source goes first.
  AudioSource source{device};
};

TEST_F(NullSourceTest, NonLoopingClipStopsAtItsEndAndLoopingClipWraps) {
  source.SetClip(MakeClip(1.0));
  source.Play();
  Run(0.5);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.5, 1e-6);
  // 29 more updates make 59 of the clip's 60, so it must still be playing; the single update after
  // that is the one that ends it.
  Run(0.5 - kFrame);
  EXPECT_TRUE(source.isPlaying());
  Run(kFrame);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_DOUBLE_EQ(source.time(), 0.0);

  source.SetLoop(true);
  source.Play();
  // 75 updates run 1.25 s through a 1 s clip: one wrap, then 0.25 s into the second pass.
  Run(1.25);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.25, 1e-6);
  // Turning the loop off while it plays lets the current pass end it.
  source.SetLoop(false);
  // 0.25 s plus 0.75 s brings the current pass exactly to the end of the clip.
  Run(0.75);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(NullSourceTest, PauseKeepsThePositionAndStopRewinds) {
  source.SetClip(MakeClip(2.0));
  source.Play();
  Run(0.4);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  // A whole second of updates while paused must leave the position at 0.4 s.
  Run(1.0);
  EXPECT_NEAR(source.time(), 0.4, 1e-6);
  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  Run(0.2);
  EXPECT_NEAR(source.time(), 0.6, 1e-6);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FALSE(source.isPaused());
  EXPECT_DOUBLE_EQ(source.time(), 0.0);
}

TEST_F(NullSourceTest, TimeSeeksWhilePlayingAndSetsTheStartWhileStopped) {
  source.SetClip(MakeClip(2.0));
  source.SetTime(1.5);
  EXPECT_DOUBLE_EQ(source.time(), 1.5);
  source.Play();
  Run(0.25);
  EXPECT_NEAR(source.time(), 1.75, 1e-6);
  source.SetTime(0.5);
  EXPECT_NEAR(source.time(), 0.5, 1e-6);
  source.SetTime(99.0);  // clamped into the clip: the last frame still sounds
  EXPECT_TRUE(source.isPlaying());
  // The last frame of an 8000 Hz clip starts 0.000125 s before its end, so the tolerance is wider
  // here than in the other checks.
  EXPECT_NEAR(source.time(), 2.0, 1e-3);
  source.SetTime(-3.0);
  EXPECT_DOUBLE_EQ(source.time(), 0.0);
  EXPECT_DOUBLE_EQ(source.length(), 2.0);
}

TEST_F(NullSourceTest, OneShotPlaysOverTheClipWithoutStoppingIt) {
  source.SetClip(MakeClip(3.0));
  source.SetLoop(true);
  source.Play();
  Run(0.5);
  const AudioClipPtr effect = MakeClip(0.25);
  source.PlayOneShot(effect, 0.5f);
  source.PlayOneShot(effect, 0.5f);  // effects overlap each other too
  // One voice for the looping clip and one for each effect.
  EXPECT_EQ(device.mixer().ActiveVoiceCount(), 3);
  EXPECT_TRUE(source.isPlaying());
  // 15 updates use up both 0.25 s effects, which leaves the clip's voice alone at 0.75 s.
  Run(0.25);
  EXPECT_EQ(device.mixer().ActiveVoiceCount(), 1);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.75, 1e-6);
  // Stop ends the one-shots with the clip.
  source.PlayOneShot(effect);
  source.Stop();
  EXPECT_EQ(device.mixer().ActiveVoiceCount(), 0);
}

TEST_F(NullSourceTest, MissingClipIsSilentAndNotPlaying) {
  source.Play();
  source.PlayOneShot(nullptr);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(device.mixer().ActiveVoiceCount(), 0);
  EXPECT_DOUBLE_EQ(source.length(), 0.0);
  // With no clip there is nothing to seek in, so the position stays 0.
  source.SetTime(1.0);
  EXPECT_DOUBLE_EQ(source.time(), 0.0);
}

TEST_F(NullSourceTest, VolumeIsClampedAndMuteKeepsTime) {
  source.SetVolume(1.7f);
  EXPECT_FLOAT_EQ(source.volume(), 1.0f);
  source.SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(source.volume(), 0.0f);
  // NaN compares false with both bounds, so a clamp made of plain comparisons would let it through
  // into the mix.
  source.SetVolume(std::nanf(""));
  EXPECT_FLOAT_EQ(source.volume(), 0.0f);
  source.SetClip(MakeClip(1.0));
  source.SetMute(true);
  source.Play();
  Run(0.5);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.5, 1e-6);
}

// The rendering path of the device backend moves voices exactly as the null mixer's clock:
// same positions, same loop wraps, same ends.
TEST(AudioMixerTest, RenderAndAdvanceAgreeOnPositionsLoopsAndEnds) {
  // Neither clip has the mixer's 48000 Hz rate, and one is stereo and the other mono, so positions
  // must be converted between rates on both paths.
  const AudioClipPtr looping = MakeClip(0.3, 22050, 2);
  const AudioClipPtr once = MakeClip(0.5, 44100, 1);
  AudioMixer rendered(48000);
  AudioMixer advanced(48000);
  const VoiceId r1 = rendered.Start(looping, 0.1, true, 1, 1.0f);
  const VoiceId r2 = rendered.Start(once, 0.0, false, 1, 1.0f);
  const VoiceId a1 = advanced.Start(looping, 0.1, true, 1, 1.0f);
  const VoiceId a2 = advanced.Start(once, 0.0, false, 1, 1.0f);
  std::vector<float> buffer(1024 * 2);
  for (int block = 0; block < 40; ++block) {  // 40 * 1024 frames = 0.853 s
    rendered.Render(buffer.data(), 1024);
    advanced.Advance(1024);
    SCOPED_TRACE(block);
    EXPECT_NEAR(rendered.Query(r1).seconds, advanced.Query(a1).seconds, 1e-6);
    // The 0.5 s clip lasts 24000 output frames, 23.4 blocks, so it ends inside block 23 and not on
    // a block edge. The looping one starts at 0.1 s and wraps three times before the last block.
    EXPECT_EQ(rendered.Query(r2).active, advanced.Query(a2).active);
    EXPECT_NEAR(rendered.Query(r2).seconds, advanced.Query(a2).seconds, 1e-6);
  }
  EXPECT_TRUE(rendered.Query(r1).active);
  EXPECT_FALSE(rendered.Query(r2).active);
}

TEST(AudioMixerTest, RenderedLevelFollowsVolumeMuteAndPause) {
  AudioDevice device(CreateNullAudioBackend());
  AudioSource source(device);
  source.SetClip(MakeClip(1.0, 48000, 1, 16384));  // half of full scale
  source.SetLoop(true);
  source.Play();
  std::vector<float> buffer(256 * 2);
  // Each call renders the next 256 frames and moves the voices on. The buffer is not cleared in
  // between, so the expected levels need Render to overwrite it. Which sample is read does not
  // matter, as the clips are constant.
  auto level = [&] {
    device.mixer().Render(buffer.data(), 256);
    return buffer[100];
  };
  EXPECT_NEAR(level(), 0.5f, 1e-4);
  source.SetVolume(0.5f);
  EXPECT_NEAR(level(), 0.25f, 1e-4);
  source.PlayOneShot(MakeClip(0.5, 48000, 2, 16384), 0.5f);  // adds 0.5 * 0.5 * 0.5
  EXPECT_NEAR(level(), 0.375f, 1e-4);
  source.SetMute(true);
  EXPECT_FLOAT_EQ(level(), 0.0f);
  // Unmuted again first, so that the silence checked next comes from the pause alone. The one-shot
  // still has sound left at this point, so the pause has to hold it as well.
  source.SetMute(false);
  source.Pause();
  EXPECT_FLOAT_EQ(level(), 0.0f);
}

}  // namespace
}  // namespace Engine
