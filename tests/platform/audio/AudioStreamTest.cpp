// The pushed stream a video's sound goes through: its clock, pause, volume and the
// generation guard that keeps sound of an old position out after a seek.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioStream.h"

namespace Engine {
namespace {

TEST(AudioStreamTest, ClockFollowsThePlayedFramesAcrossBatches) {
  AudioStream stream(48000);
  const std::vector<float> samples(2 * 4800, 0.5f);
  EXPECT_FALSE(stream.HasClock());
  stream.Push(samples.data(), 4800, 1.0);
  stream.Push(samples.data(), 4800, 1.1);
  std::vector<float> out(2 * 7200, 0.0f);
  EXPECT_EQ(stream.MixInto(out.data(), 7200), 7200);
  EXPECT_TRUE(stream.HasClock());
  EXPECT_NEAR(stream.ClockSeconds(), 1.15, 1e-9);
  EXPECT_EQ(stream.BufferedFrames(), 2400);
  // A short read gives what is there and leaves the rest of the output alone.
  std::fill(out.begin(), out.end(), 0.0f);
  EXPECT_EQ(stream.MixInto(out.data(), 7200), 2400);
  EXPECT_FLOAT_EQ(out[2 * 2400 - 1], 0.5f);
  EXPECT_FLOAT_EQ(out[2 * 2400], 0.0f);
}

TEST(AudioStreamTest, PauseVolumeAndGenerationGuard) {
  AudioStream stream(48000);
  const std::vector<float> samples(2 * 100, 1.0f);
  stream.Push(samples.data(), 100, 0.0);
  stream.SetPaused(true);
  std::vector<float> out(2 * 100, 0.0f);
  EXPECT_EQ(stream.MixInto(out.data(), 100), 0);
  stream.SetPaused(false);
  stream.SetVolume(0.25f);
  EXPECT_EQ(stream.MixInto(out.data(), 50), 50);
  EXPECT_FLOAT_EQ(out[0], 0.25f);

  stream.Flush(7);
  EXPECT_EQ(stream.BufferedFrames(), 0);
  EXPECT_FALSE(stream.HasClock());
  stream.Push(samples.data(), 100, 3.0, 6);  // decoded before the seek: dropped
  EXPECT_EQ(stream.BufferedFrames(), 0);
  stream.Push(samples.data(), 100, 5.0, 7);
  EXPECT_EQ(stream.MixInto(nullptr, 10), 10);
  EXPECT_NEAR(stream.ClockSeconds(), 5.0 + 10.0 / 48000, 1e-12);
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

TEST(AudioStreamTest, AStreamNobodyPlaysKeepsOnlyTheNewestSeconds) {
  AudioStream stream(1000);
  const std::vector<float> second(2 * 1000, 0.1f);
  for (int i = 0; i < 10; ++i) stream.Push(second.data(), 1000, i);
  EXPECT_EQ(stream.BufferedFrames(), 4000);
  EXPECT_EQ(stream.MixInto(nullptr, 1), 1);
  EXPECT_NEAR(stream.ClockSeconds(), 6.001, 1e-9);
}

}  // namespace
}  // namespace Engine
