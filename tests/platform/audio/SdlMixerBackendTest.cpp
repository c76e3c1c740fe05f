// Smoke test of the device backend: it opens with SDL's dummy driver (SDL_AUDIODRIVER=dummy,
// set by CTest) and the device thread really pulls sound from the mixer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"

namespace Engine {
namespace {

TEST(SdlMixerBackendTest, OpensWithTheDummyDriverAndPlaysAndStopsAClip) {
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioDevice device(CreateSdlMixerAudioBackend());
  ASSERT_STREQ(device.backendName(), "SDL_mixer");
  EXPECT_TRUE(device.devicePaced());
  AudioSource source(device);
  source.SetClip(AudioClip::FromPcm("tone", 1, 44100, std::vector<int16_t>(44100 * 5, 1000)));
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  // The device thread moves the position on; wait for it (bounded), not for a length of time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (source.time() == 0.0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_GT(source.time(), 0.0) << "the device never pulled sound";
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(device.mixer().ActiveVoiceCount(), 0);
}

}  // namespace
}  // namespace Engine
