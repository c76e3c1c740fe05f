/*
 * Decodes WAV, OGG and MP3 bytes through AudioClip::FromBytes, passes raw samples to
 * AudioClip::FromPcm, and checks the clip or the refusal that comes back. The WAV test runs once
 * per layout in its instantiation list and compares samples exactly with the bytes
 * MediaTest::MakeWav wrote. OGG and MP3 are lossy, so their test looks only at rate, length and
 * loudness, and it skips itself without ffmpeg. Refusals are seen through a LogCapture, which has
 * to exist before the call it watches.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MediaTestFiles.h"
#include "platform/core/Log.h"

namespace Engine {
namespace {

struct WavCase {
  int rate;
  int channels;
  double seconds;
};

class WavClipTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavClipTest, DecodesLayoutLengthAndSamples) {
  const WavCase c = GetParam();
  const auto bytes = MediaTest::MakeWav(c.rate, c.channels, c.seconds);
  const AudioClipPtr clip = AudioClip::FromBytes("tone", bytes);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "tone");
  EXPECT_EQ(clip->channels(), c.channels);
  EXPECT_EQ(clip->frequency(), c.rate);
  // Rounds because the product is a double that may fall just beside a whole number. For 44100 Hz
  // and 1.25 s it is 55125 frames, counted per channel.
  EXPECT_EQ(clip->frameCount(), std::lround(c.rate * c.seconds));
  EXPECT_NEAR(clip->length(), c.seconds, 1e-9);
  // The decoded samples are the written ones (the WAV holds exact 16-bit PCM).
  const int16_t* data = reinterpret_cast<const int16_t*>(bytes.data() + 44);
  // Two bytes per sample: 55125 stereo frames give 110250 samples. The sizes must match before
  // std::equal below, which reads as many values from data as the clip holds.
  ASSERT_EQ(clip->samples().size(), (bytes.size() - 44) / 2);
  EXPECT_TRUE(std::equal(clip->samples().begin(), clip->samples().end(), data));
}

INSTANTIATE_TEST_SUITE_P(Layouts, WavClipTest,
                         ::testing::Values(WavCase{22050, 1, 0.5}, WavCase{44100, 2, 1.25},
                                           WavCase{48000, 2, 0.01}));

TEST(AudioClipTest, DecodesCompressedFormatsMadeByFfmpeg) {
  if (!MediaTest::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed: OGG/MP3 decoding not tested";
  struct Case {
    const char* name;
    const char* arguments;
  };
  const Case cases[] = {
      {"tone.ogg", "-f lavfi -i sine=frequency=440:sample_rate=44100 -t 1.5 -ac 2 -c:a libvorbis"},
      {"tone.mp3", "-f lavfi -i sine=frequency=440:sample_rate=44100 -t 1.5 -c:a libmp3lame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = MediaTest::Ffmpeg(c.arguments, c.name);
    ASSERT_FALSE(path.empty());
    const AudioClipPtr clip = AudioClip::FromBytes(c.name, MediaTest::ReadFile(path));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frequency(), 44100);
    // Encoders pad a little (MP3 frames, Vorbis blocks); the length stays within 0.1 s.
    EXPECT_NEAR(clip->length(), 1.5, 0.1);
    // Finds the loudest sample. Widening to int before std::abs matters for -32768, whose absolute
    // value does not fit in 16 bits.
    const auto peak = std::accumulate(clip->samples().begin(), clip->samples().end(), 0,
                                      [](int m, int16_t s) { return std::max(m, std::abs(int{s})); });
    EXPECT_GT(peak, 1000) << "decoded silence";
  }
}

TEST(AudioClipTest, BadBytesLogTheClipAndTheReasonAndAnswerNone) {
  auto wav = MediaTest::MakeWav(44100, 1, 0.2);
  std::vector<uint8_t> truncatedHeader(wav.begin(), wav.begin() + 20);
  std::vector<uint8_t> text{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
  // A complete header with no data after it: the format is readable, but a clip without samples
  // still counts as a failure.
  std::vector<uint8_t> headerOnly(wav.begin(), wav.begin() + 44);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {{"empty", {}},
                                   {"truncated_header", truncatedHeader},
                                   {"plain_text", text},
                                   {"header_without_samples", headerOnly}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture capture;
    EXPECT_EQ(AudioClip::FromBytes(c.name, c.bytes), nullptr);
    const auto errors = capture.Texts(LogLevel::Error);
    // One bad clip logs exactly one error, and errors[0] below needs it to exist.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(std::string("Audio clip \"") + c.name + "\" could not be loaded: "),
              std::string::npos)
        << errors[0];
  }
}

TEST(AudioClipTest, FromPcmRejectsBadLayouts) {
  LogCapture capture;
  // Each call breaks one rule only. Six samples make two whole frames of three channels, so the
  // channel count is at fault; five samples leave half a stereo frame; the last has a rate of 0.
  EXPECT_EQ(AudioClip::FromPcm("three", 3, 44100, std::vector<int16_t>(6)), nullptr);
  EXPECT_EQ(AudioClip::FromPcm("odd", 2, 44100, std::vector<int16_t>(5)), nullptr);
  EXPECT_EQ(AudioClip::FromPcm("rate", 1, 0, std::vector<int16_t>(5)), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::Error), 3u);
  EXPECT_NE(AudioClip::FromPcm("ok", 2, 8000, std::vector<int16_t>(16)), nullptr);
}

}  // namespace
}  // namespace Engine
