// The video player on files made at test time with the ffmpeg tool, under a manual clock:
// prepare, play, pause, seek by time and frame, the end, the events and their order, the
// sound decoded into the null mixer, and bad files.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/MediaTestFiles.h"
#include "platform/core/Log.h"
#include "platform/video/VideoPlayer.h"

namespace Engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// 2 s of test picture at 30 frames per second, a key frame every 15, with a 440 Hz tone.
std::string TestVideo() {
  return MediaTest::Ffmpeg(
      "-f lavfi -i testsrc=size=320x240:rate=30 -f lavfi -i sine=frequency=440:sample_rate=44100 "
      "-t 2 -c:v libx264 -preset ultrafast -g 15 -pix_fmt yuv420p -c:a aac",
      "testsrc.mp4");
}

uint64_t Hash(const VideoPicture& picture) {
  uint64_t hash = 1469598103934665603ull;
  for (uint8_t byte : picture.pixels) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!MediaTest::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed: no test video can be made";
    path = TestVideo();
    ASSERT_FALSE(path.empty()) << "ffmpeg could not make the test video";
    player.onPrepareCompleted.Add([this] { events.push_back("prepared"); });
    player.onSeekCompleted.Add([this] { events.push_back("seek"); });
    player.onEndReached.Add([this] { events.push_back("end"); });
    player.onError.Add([this](const std::string&) { events.push_back("error"); });
  }
  void Prepare() {
    player.Prepare(path);
    player.Update(0.0);
    ASSERT_TRUE(player.isPrepared());
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      device.Update(kFrame);
      player.Update(kFrame);
    }
  }

  AudioDevice device{CreateNullAudioBackend()};
  VideoPlayer player{&device, VideoPlayerOptions{.waitForDecoder = true}};
  std::string path;
  std::vector<std::string> events;
};

TEST_F(VideoPlayerTest, PreparesAndPlaysEveryFrameOnTimeToTheEnd) {
  player.Prepare(path);
  EXPECT_FALSE(player.isPrepared());
  EXPECT_TRUE(player.isPreparing());
  player.Update(0.0);
  ASSERT_TRUE(player.isPrepared());
  EXPECT_EQ(player.width(), 320);
  EXPECT_EQ(player.height(), 240);
  EXPECT_EQ(player.frameCount(), 60);
  EXPECT_DOUBLE_EQ(player.frameRate(), 30.0);
  EXPECT_NEAR(player.length(), 2.0, 0.1);
  EXPECT_TRUE(player.hasAudio());
  EXPECT_EQ(player.frame(), 0);
  EXPECT_EQ(player.picture().width, 320);
  ASSERT_EQ(player.picture().pixels.size(), 320u * 240u * 4u);
  EXPECT_TRUE(player.isPaused());

  player.Play();
  uint64_t serial = player.picture().serial;
  int changes = 0;
  for (int step = 1; player.isPlaying(); ++step) {
    ASSERT_LT(step, 200) << "never reached the end";
    Step();
    if (!player.isPlaying()) break;
    // Under the manual clock the picture is exactly the one whose time it is.
    EXPECT_EQ(player.frame(), std::min(step / 2, 59)) << "step " << step;
    EXPECT_NEAR(player.clockTime(), step * kFrame, 1e-9);
    if (player.picture().serial != serial) ++changes;
    serial = player.picture().serial;
  }
  EXPECT_EQ(changes, 59);  // a new serial for each new picture, none in between
  EXPECT_EQ(player.frame(), player.frameCount() - 1);
  EXPECT_NEAR(player.clockTime(), 2.0, 1e-6);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(events, (std::vector<std::string>{"prepared", "end"}));
  // Play after the end starts again from the beginning.
  player.Play();
  Step();
  EXPECT_TRUE(player.isPlaying());
  EXPECT_LE(player.frame(), 1);
}

TEST_F(VideoPlayerTest, PauseHoldsThePictureAndTheClock) {
  Prepare();
  player.Play();
  Step(30);
  player.Pause();
  EXPECT_TRUE(player.isPaused());
  const int64_t frame = player.frame();
  const double time = player.time();
  Step(60);
  EXPECT_EQ(player.frame(), frame);
  EXPECT_DOUBLE_EQ(player.time(), time);
  EXPECT_NEAR(player.clockTime(), 0.5, 1e-9);
  player.Play();
  Step(10);
  EXPECT_EQ(player.frame(), 20);
}

TEST_F(VideoPlayerTest, SeeksByTimeAndFrameShowTheSamePicturesAsPlaying) {
  Prepare();
  std::vector<uint64_t> linear;  // picture hash of every frame, played from the start
  linear.push_back(Hash(player.picture()));
  player.Play();
  while (player.isPlaying()) {
    Step(2);
    if (static_cast<size_t>(player.frame()) == linear.size()) linear.push_back(Hash(player.picture()));
  }
  ASSERT_EQ(linear.size(), 60u);

  events.clear();
  struct Case {
    bool byFrame;
    double where;
    int64_t frame;
  };
  // Forward and backward, inside a group of pictures and on key frames, both ends.
  const Case cases[] = {{true, 30, 30}, {true, 7, 7},   {false, 1.5, 45},  {false, 0.2, 6},
                        {true, 0, 0},   {true, 59, 59}, {false, 99.0, 59}, {true, 500, 59}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.byFrame ? "frame " : "time ") << c.where);
    if (c.byFrame)
      player.SetFrame(static_cast<int64_t>(c.where));
    else
      player.SetTime(c.where);
    EXPECT_EQ(player.frame(), c.byFrame ? c.frame : std::llround(std::min(c.where, player.length()) * 30));
    player.Update(0.0);
    EXPECT_EQ(events.back(), "seek");
    EXPECT_EQ(player.frame(), c.frame);
    EXPECT_EQ(Hash(player.picture()), linear[static_cast<size_t>(c.frame)]);
  }
  EXPECT_EQ(std::count(events.begin(), events.end(), "seek"), std::ssize(cases));
}

TEST_F(VideoPlayerTest, SeekWhilePlayingGoesOnAndASecondSeekReplacesTheFirst) {
  Prepare();
  player.Play();
  Step(10);
  player.SetTime(1.0);
  player.SetFrame(45);  // replaces the seek to 1 s before it completes
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"prepared", "seek"}));
  EXPECT_EQ(player.frame(), 45);
  EXPECT_TRUE(player.isPlaying());
  Step(20);
  EXPECT_EQ(player.frame(), 55);
  Step(20);
  EXPECT_EQ(events, (std::vector<std::string>{"prepared", "seek", "end"}));

  // Seeking to the length from the end shows the last picture; playing from there ends at once.
  player.SetTime(player.length());
  Step();
  EXPECT_EQ(player.frame(), 59);
  player.Play();
  Step();
  EXPECT_EQ(events.back(), "end");
  EXPECT_FALSE(player.isPlaying());
}

TEST_F(VideoPlayerTest, SoundIsDecodedIntoTheMixerAndFollowsTheTrackVolume) {
  Prepare();
  player.SetAudioVolume(0, 0.5f);
  EXPECT_FLOAT_EQ(player.GetAudioVolume(0), 0.5f);
  {
    LogCapture capture;
    player.SetAudioVolume(1, 1.0f);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
  }
  player.Play();
  Step(6);
  // Pull 5 ms at a time: the decoder keeps only a few pictures (and their sound) ahead of the
  // clock, so the test must not drain more than that.
  std::vector<float> buffer(2 * 240);
  auto peak = [&] {
    device.mixer().Render(buffer.data(), 240);
    float p = 0.0f;
    for (float v : buffer) p = std::max(p, std::abs(v));
    return p;
  };
  const float half = peak();
  EXPECT_GT(half, 0.02f) << "no sound reached the mixer";
  player.SetAudioVolume(0, 1.0f);
  EXPECT_NEAR(peak() / half, 2.0f, 0.2f);
  player.Pause();
  EXPECT_FLOAT_EQ(peak(), 0.0f);
}

TEST_F(VideoPlayerTest, BadFilesLogTheFileAndTheReasonAndNeverPrepare) {
  const auto folder = MediaTest::TempFolder();
  const auto good = MediaTest::ReadFile(path);
  auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
    const auto file = (folder / name).string();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    return file;
  };
  std::vector<uint8_t> noise(4096);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>((i * 7919 + 13) >> 3);
  const std::string files[] = {
      (folder / "missing.mp4").string(),
      write("noise.mp4", noise),
      write("head.mp4", std::vector<uint8_t>(good.begin(), good.begin() + 600)),
      write("empty.mp4", {}),
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    events.clear();
    LogCapture capture;
    std::string message;
    const int handle = player.onError.Add([&](const std::string& m) { message = m; });
    player.Prepare(file);
    player.Update(0.0);
    player.Play();
    player.SetTime(1.0);
    Step(3);
    player.onError.Remove(handle);
    EXPECT_FALSE(player.isPrepared());
    EXPECT_TRUE(player.hasError());
    EXPECT_EQ(events, (std::vector<std::string>{"error"}));
    EXPECT_NE(message.find("Video \"" + file + "\" could not be played: "), std::string::npos) << message;
    EXPECT_TRUE(capture.Contains(message));
  }
}

TEST(VideoPlayerNoSoundTest, VideoWithoutSoundIsPacedByTheGivenTime) {
  if (!MediaTest::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed: no test video can be made";
  const std::string path = MediaTest::Ffmpeg(
      "-f lavfi -i testsrc=size=160x120:rate=25 -t 1 -c:v libx264 -preset ultrafast -pix_fmt yuv420p",
      "silent.mp4");
  ASSERT_FALSE(path.empty());
  VideoPlayer player(nullptr, VideoPlayerOptions{.waitForDecoder = true});
  player.Prepare(path);
  player.Update(0.0);
  ASSERT_TRUE(player.isPrepared());
  EXPECT_FALSE(player.hasAudio());
  EXPECT_EQ(player.frameCount(), 25);
  player.Play();
  player.Update(0.5);
  EXPECT_EQ(player.frame(), 12);
  player.Update(0.6);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.frame(), 24);
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// Smoke test of the window path: SDL's dummy sound device plays the video's sound, its clock
// paces the pictures, and Update never blocks. Waits (bounded) for the device thread, not for
// a length of time.
TEST(VideoPlayerDeviceTest, SoundDeviceClockPacesThePictures) {
  if (!MediaTest::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed: no test video can be made";
  const std::string path = TestVideo();
  ASSERT_FALSE(path.empty());
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioDevice device(CreateSdlMixerAudioBackend());
  ASSERT_TRUE(device.devicePaced());
  VideoPlayer player(&device);
  player.Prepare(path);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!player.isPrepared() && !player.hasError() && std::chrono::steady_clock::now() < deadline) {
    player.Update(0.0);
    std::this_thread::yield();
  }
  ASSERT_TRUE(player.isPrepared());
  player.Play();
  // The given time is 0 throughout: only the sound the device plays can move the pictures.
  while (player.frame() < 3 && std::chrono::steady_clock::now() < deadline) {
    player.Update(0.0);
    std::this_thread::yield();
  }
  EXPECT_GE(player.frame(), 3) << "the device's clock never moved the pictures on";
  EXPECT_TRUE(player.isPlaying());
  player.Stop();
  EXPECT_FALSE(player.isPrepared());
  EXPECT_EQ(player.picture().width, 0);
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// Stopping or destroying a player at any point joins its worker cleanly, and a new Prepare
// replaces the video that was loaded.
TEST(VideoPlayerLifecycleTest, StopPrepareAgainAndDestroyAtAnyPoint) {
  if (!MediaTest::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed: no test video can be made";
  const std::string path = TestVideo();
  ASSERT_FALSE(path.empty());
  AudioDevice device(CreateNullAudioBackend());
  VideoPlayer player(&device, VideoPlayerOptions{.waitForDecoder = true});
  player.Prepare(path);
  player.Stop();  // while the worker opens the file
  EXPECT_FALSE(player.isPrepared());
  EXPECT_FALSE(player.isPreparing());
  player.Update(kFrame);

  player.Prepare(path);
  player.Play();  // asked while preparing: plays once prepared
  player.Update(0.0);
  ASSERT_TRUE(player.isPrepared());
  EXPECT_TRUE(player.isPlaying());
  player.Update(0.5);
  EXPECT_EQ(player.frame(), 15);
  player.Prepare(path);  // replaces the playing video
  player.Update(0.0);
  EXPECT_EQ(player.frame(), 0);
  EXPECT_FALSE(player.isPlaying());
  // Handlers may stop the player or seek again from inside its own Update.
  player.Play();
  const int stopper = player.onSeekCompleted.Add([&] { player.Stop(); });
  player.SetTime(1.0);
  player.Update(kFrame);
  EXPECT_FALSE(player.isPrepared());
  player.onSeekCompleted.Remove(stopper);
  player.Prepare(path);
  player.Update(0.0);
  int seeks = 0;
  const int reseeker = player.onSeekCompleted.Add([&] {
    if (++seeks == 1) player.SetFrame(40);
  });
  player.SetFrame(10);
  player.Update(kFrame);
  player.Update(kFrame);
  EXPECT_EQ(seeks, 2);
  EXPECT_EQ(player.frame(), 40);
  player.onSeekCompleted.Remove(reseeker);
  {
    VideoPlayer doomed(&device, VideoPlayerOptions{.waitForDecoder = true});
    doomed.Prepare(path);
    doomed.Update(0.0);
    doomed.Play();
    doomed.Update(0.1);
  }  // destroyed while playing, with frames queued
  EXPECT_EQ(device.mixer().ActiveVoiceCount(), 0);
}

}  // namespace
}  // namespace Engine
