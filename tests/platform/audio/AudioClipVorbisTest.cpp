// Ogg Vorbis clips go through libvorbisfile: checked against FFmpeg's own decoding of the same
// bytes (the content pack's clips and files made by the ffmpeg tool), the stereo mix-down of
// surround files, damaged bytes, and that no Ogg clip makes the process load FFmpeg.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "platform/audio/AudioClip.h"
#include "platform/audio/FfmpegLibrary.h"
#include "platform/audio/MediaTestFiles.h"
#include "platform/core/Log.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> TinyPackClips() {
  std::vector<std::string> clips;
  const fs::path root = fs::path(TUFFLE_BINARY_DIR) / "gen" / "tiny" / "Resource";
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->path().extension() == ".ogg") clips.push_back(it->path().string());
  std::sort(clips.begin(), clips.end());
  return clips;
}

// The same Ogg file decoded by the ffmpeg tool into a 16-bit WAV, read back as a clip.
AudioClipPtr DecodedByFfmpeg(const std::string& ogg, const std::string& name) {
  const std::string wav = MediaTest::Ffmpeg("-i '" + ogg + "' -c:a pcm_s16le", name + ".wav");
  if (wav.empty()) return nullptr;
  return AudioClip::FromBytes(name + ".wav", MediaTest::ReadFile(wav));
}

int Peak(const AudioClip& clip, int channel) {
  int peak = 0;
  for (size_t i = static_cast<size_t>(channel); i < clip.samples().size(); i += clip.channels())
    peak = std::max(peak, std::abs(int{clip.samples()[i]}));
  return peak;
}

// FFmpeg's decoder trims the start and the end of a Vorbis stream a little differently from
// libvorbisfile (which keeps exactly the encoded length), so the two are lined up first.
int64_t BestOffset(const AudioClip& clip, const AudioClip& reference) {
  constexpr int64_t kSearch = 2048;
  constexpr int64_t kWindow = 1024;
  const int channels = clip.channels();
  const auto& a = clip.samples();
  const auto& b = reference.samples();
  int64_t best = 0;
  int64_t bestError = INT64_MAX;
  for (int64_t offset = -kSearch; offset <= kSearch; ++offset) {
    int64_t error = 0;
    for (int64_t i = kSearch; i < kSearch + kWindow && error < bestError; ++i) {
      const int64_t j = i + offset;
      if (j >= reference.frameCount() || i >= clip.frameCount()) break;
      for (int c = 0; c < channels; ++c)
        error +=
            std::abs(a[static_cast<size_t>(j * channels + c)] - b[static_cast<size_t>(i * channels + c)]);
    }
    if (error < bestError) {
      bestError = error;
      best = offset;
    }
  }
  return best;  // clip frame i + best is reference frame i
}

void ExpectSameAsFfmpeg(const std::string& ogg, const std::string& name) {
  SCOPED_TRACE(ogg);
  const AudioClipPtr clip = AudioClip::FromBytes(name, MediaTest::ReadFile(ogg));
  const AudioClipPtr reference = DecodedByFfmpeg(ogg, name);
  ASSERT_NE(clip, nullptr);
  ASSERT_NE(reference, nullptr);
  ASSERT_EQ(clip->channels(), reference->channels());
  EXPECT_EQ(clip->frequency(), reference->frequency());
  EXPECT_NEAR(clip->frameCount(), reference->frameCount(), 1024);
  const int64_t offset = BestOffset(*clip, *reference);
  // Two float decoders of one stream: the 16-bit samples agree within rounding.
  const int channels = clip->channels();
  int worst = 0;
  int64_t compared = 0;
  for (int64_t i = std::max<int64_t>(0, -offset);
       i < reference->frameCount() && i + offset < clip->frameCount(); ++i, ++compared)
    for (int c = 0; c < channels; ++c)
      worst = std::max(worst, std::abs(clip->samples()[static_cast<size_t>((i + offset) * channels + c)] -
                                       reference->samples()[static_cast<size_t>(i * channels + c)]));
  EXPECT_GE(compared, reference->frameCount() - 1024);
  EXPECT_LE(worst, 2) << "offset " << offset;
  EXPECT_GT(Peak(*clip, 0), 100) << "decoded silence";
}

TEST(AudioClipVorbisTest, ContentPackClipsDecodeAsFfmpegDecodesThem) {
  if (!MediaTest::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed: no reference decoding";
  const auto clips = TinyPackClips();
  if (clips.empty()) GTEST_SKIP() << "the tiny pack is not generated in this build";
  for (size_t i = 0; i < clips.size(); ++i) ExpectSameAsFfmpeg(clips[i], "pack" + std::to_string(i));
}

TEST(AudioClipVorbisTest, MonoStereoAndLongFilesDecodeAsFfmpegDecodesThem) {
  if (!MediaTest::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed: Vorbis files not made";
  struct Case {
    const char* name;
    const char* arguments;
    int channels;
    int rate;
    int64_t frames;  // what was encoded: libvorbisfile gives back exactly that many
  };
  const Case cases[] = {
      {"mono22.ogg", "-f lavfi -i sine=frequency=330:sample_rate=22050 -t 0.7 -ac 1 -c:a libvorbis", 1, 22050,
       15435},
      {"stereo48.ogg",
       "-f lavfi -i sine=frequency=440:sample_rate=48000 -f lavfi -i sine=frequency=620:sample_rate=48000 "
       "-filter_complex amerge=inputs=2 -t 1.1 -c:a libvorbis",
       2, 48000, 52800},
      // Long enough to be decoded in spans on several threads: the seams must not show.
      {"long_stereo.ogg",
       "-f lavfi -i sine=frequency=440:sample_rate=44100 -f lavfi -i sine=frequency=523:sample_rate=44100 "
       "-filter_complex amerge=inputs=2 -t 21 -c:a libvorbis",
       2, 44100, 926100},
  };
  for (const Case& c : cases) {
    const std::string path = MediaTest::Ffmpeg(c.arguments, c.name);
    ASSERT_FALSE(path.empty()) << c.name;
    ExpectSameAsFfmpeg(path, c.name);
    const AudioClipPtr clip = AudioClip::FromBytes(c.name, MediaTest::ReadFile(path));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.rate);
    EXPECT_EQ(clip->frameCount(), c.frames);
  }
}

TEST(AudioClipVorbisTest, SurroundFilesAreMixedDownToStereo) {
  if (!MediaTest::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed: Vorbis files not made";
  // One 5.1 file per case with a half-scale tone (the sine source is at 1/8) in one channel. The mix weights
  // are FFmpeg's defaults: front 1, centre and surrounds -3 dB, LFE 0, all divided by their sum (2.414) so
  // that a loud front, centre and surround together cannot clip.
  constexpr double kTone = 0.5 * 32768;
  struct Case {
    const char* channel;
    double left;
    double right;
  };
  const Case cases[] = {{"FL", 1 / 2.4142, 0},
                        {"FR", 0, 1 / 2.4142},
                        {"FC", 0.7071 / 2.4142, 0.7071 / 2.4142},
                        {"BL", 0.7071 / 2.4142, 0},
                        {"LFE", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    const std::string name = std::string("surround_") + c.channel + ".ogg";
    const std::string path = MediaTest::Ffmpeg(
        std::string("-f lavfi -i sine=frequency=440:sample_rate=44100 -t 0.6 -af 'volume=4,pan=5.1|") +
            c.channel + "=c0' -c:a libvorbis",
        name);
    ASSERT_FALSE(path.empty());
    const AudioClipPtr clip = AudioClip::FromBytes(name, MediaTest::ReadFile(path));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 2);
    // Lossy coding moves a sine's peak by a few percent.
    EXPECT_NEAR(Peak(*clip, 0), c.left * kTone, 0.06 * kTone);
    EXPECT_NEAR(Peak(*clip, 1), c.right * kTone, 0.06 * kTone);
  }
}

TEST(AudioClipVorbisTest, DamagedBytesKeepWhatDecodesOrLogOneReason) {
  if (!MediaTest::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed: Vorbis files not made";
  const std::string path = MediaTest::Ffmpeg(
      "-f lavfi -i sine=frequency=440:sample_rate=44100 -t 20 -ac 2 -c:a libvorbis", "whole.ogg");
  ASSERT_FALSE(path.empty());
  const auto whole = MediaTest::ReadFile(path);
  const AudioClipPtr full = AudioClip::FromBytes("whole", whole);
  ASSERT_NE(full, nullptr);

  auto prefix = [&](size_t n) { return std::vector<uint8_t>(whole.begin(), whole.begin() + n); };
  // Damage inside the second page of sound (a page holds about a second here; the clip is long
  // enough to be decoded in spans, whose failure falls back to one pass); pages are found by
  // their magic, and the first two hold the headers.
  std::vector<size_t> pages;
  for (size_t i = 0; i + 4 <= whole.size(); ++i)
    if (std::equal(whole.begin() + i, whole.begin() + i + 4, "OggS")) pages.push_back(i);
  ASSERT_GE(pages.size(), 6u);
  auto damaged = whole;
  const size_t middle = (pages[3] + pages[4]) / 2;
  for (size_t i = middle; i < middle + 64; ++i) damaged[i] ^= 0x5a;
  std::vector<uint8_t> garbage{'O', 'g', 'g', 'S'};
  garbage.resize(4096, 0x37);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    double minLength;  // 0: the clip is none
    double maxLength;
  };
  const std::vector<Case> cases = {
      {"headers_cut", prefix(120), 0, 0},
      {"ogg_magic_then_garbage", garbage, 0, 0},
      {"last_quarter_missing", prefix(whole.size() * 3 / 4), 13.0, 17.0},
      {"damaged_page", damaged, 17.0, 20.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture capture;
    const AudioClipPtr clip = AudioClip::FromBytes(c.name, c.bytes);
    if (c.minLength == 0) {
      EXPECT_EQ(clip, nullptr);
      const auto errors = capture.Texts(LogLevel::Error);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(std::string("Audio clip \"") + c.name + "\" could not be loaded: "),
                std::string::npos)
          << errors[0];
    } else {
      ASSERT_NE(clip, nullptr);
      EXPECT_EQ(clip->channels(), 2);
      EXPECT_GE(clip->length(), c.minLength);
      EXPECT_LE(clip->length(), c.maxLength);
    }
  }
}

bool FfmpegInProcess() {
  void* handle = dlopen(BuiltFfmpegSonames().avcodec.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

TEST(AudioClipVorbisTest, OggClipsDoNotLoadFfmpegButWavClipsDo) {
  const auto clips = TinyPackClips();
  if (clips.empty()) GTEST_SKIP() << "the tiny pack is not generated in this build";
  if (FfmpegInProcess()) GTEST_SKIP() << "FFmpeg was loaded by an earlier test of this process";
  ASSERT_NE(AudioClip::FromBytes("pack", MediaTest::ReadFile(clips.front())), nullptr);
  EXPECT_FALSE(FfmpegInProcess());
  ASSERT_NE(AudioClip::FromBytes("tone.wav", MediaTest::MakeWav(8000, 1, 0.1)), nullptr);
  EXPECT_TRUE(FfmpegInProcess());
}

}  // namespace
}  // namespace Engine
