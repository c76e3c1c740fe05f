// The generator's inputs and outputs one by one: bad clip-art is skipped and too little of it
// fails naming the package to install; effects and music encode to OGG that decodes back with
// the right length, music loops on whole bars without a seam; a missing ffmpeg is reported;
// sprite sheets place every sprite where their JSON says.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "contentgen/Audio.h"
#include "contentgen/ClipArt.h"
#include "contentgen/Files.h"
#include "contentgen/Sheet.h"
#include "contentgen/Video.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"

namespace fs = std::filesystem;

namespace Contentgen {
namespace {

// Checks the content generator by writing real files to the test's temporary folder and reading
// them back through a separate path: a Vorbis decoder for sound, the JSON and PNG readers for
// sheets. The clip-art tests share this drawing and the folder builder below it; the other tests
// make their own input in memory. Failures are checked by their return value and by the error text
// or captured log that should name the cause.
const char* kGoodSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='80'>"
    "<ellipse cx='50' cy='40' rx='45' ry='35' fill='#c33'/><rect x='30' y='20' width='40' height='30' fill='#36c'/></svg>";

// Builds a fresh art tree with the asked number of good drawings and, if corrupt is set, two bad
// ones: a file cut off inside a tag and an empty one. An earlier run's folder is removed first, as
// leftover drawings would change the counts the tests rely on.
std::string ArtFolder(const std::string& name, int good, bool corrupt) {
  const std::string root = ::testing::TempDir() + "/contentgen_art_" + name;
  fs::remove_all(root);
  MakeDirs(root + "/svg/food");
  for (int i = 0; i < good; ++i) WriteText(fmt::format("{}/svg/food/good_{}.svg", root, i), kGoodSvg);
  if (corrupt) {
    WriteText(root + "/svg/food/broken.svg", "<svg xmlns='http://www.w3.org/2000/svg'><rect width=");
    WriteText(root + "/svg/food/empty.svg", "");
  }
  return root;
}

TEST(ClipArt, CorruptFilesAreSkippedWithALogLine) {
  std::string why;
  EXPECT_TRUE(ClipLibrary::Rasterise(ArtFolder("one", 0, true) + "/svg/food/broken.svg", 128, &why).Empty());
  EXPECT_FALSE(why.empty());
  Image ok = ClipLibrary::Rasterise(ArtFolder("two", 1, false) + "/svg/food/good_0.svg", 128, &why);
  ASSERT_FALSE(ok.Empty());
  // The drawing's long side of 100 units becomes 128 pixels, so the 90-unit ellipse spans 6.4 to
  // 121.6 and touches 116 pixel columns: 11520 / 100 gives 115 in whole numbers, plus 1 for the
  // partly covered edge.
  EXPECT_EQ(std::max(ok.Width(), ok.Height()), 128 * 90 / 100 + 1) << "trimmed to the drawn ellipse";

  Engine::LogCapture log;
  ClipLibrary lib;
  ClipLoadOptions o;
  o.artRoot = ArtFolder("few", 3, true);
  // One more than the three good drawings in the folder, so the load must fail for want of art
  // even though the bad files are skipped.
  o.perRole = 4;
  std::string error;
  EXPECT_FALSE(lib.Load(o, &error));
  EXPECT_NE(error.find("openclipart-svg"), std::string::npos) << error;
  EXPECT_TRUE(log.Contains("broken.svg")) << "the corrupt file is named in the log";
  EXPECT_GE(lib.Skipped(), 2u);
}

TEST(ClipArt, MissingPackageIsNamed) {
  ClipLibrary lib;
  ClipLoadOptions o;
  o.artRoot = ::testing::TempDir() + "/contentgen_no_art_here";
  std::string error;
  EXPECT_FALSE(lib.Load(o, &error));
  EXPECT_NE(error.find("openclipart-svg"), std::string::npos) << error;
}

// Decodes an OGG file and answers its length in frames (or -1).
long long DecodedFrames(const std::string& path, int* channels) {
  OggVorbis_File vf;
  // On failure channels is left as it was, which is why the caller sets its variable to 0 first.
  if (ov_fopen(path.c_str(), &vf) != 0) return -1;
  *channels = ov_info(&vf, -1)->channels;
  // The stream index -1 asks for the total over the whole file. The count is per channel, so it
  // compares directly with Pcm::Frames().
  long long n = ov_pcm_total(&vf, -1);
  // Also closes the file that ov_fopen opened.
  ov_clear(&vf);
  return n;
}

TEST(Sound, EveryEffectEncodesToOggThatDecodes) {
  const std::string dir = ::testing::TempDir() + "/contentgen_sfx";
  MakeDirs(dir);
  for (const auto& name : EffectNames()) {
    Pcm pcm;
    ASSERT_TRUE(SynthEffect(name, &pcm)) << name;
    ASSERT_GT(pcm.Frames(), 1000u) << name;
    const std::string path = dir + "/" + name + ".ogg";
    ASSERT_TRUE(EncodeOgg(pcm, path, 1, 0.3f)) << name;
    int ch = 0;
    // An exact match is expected: Vorbis works in blocks, but the final position stored in the OGG
    // stream trims the padding of the last one.
    EXPECT_EQ(DecodedFrames(path, &ch), static_cast<long long>(pcm.Frames())) << name;
    EXPECT_EQ(ch, 2);
  }
  Pcm none;
  EXPECT_FALSE(SynthEffect("tf_unknown", &none));
}

TEST(Sound, MusicLoopsOnWholeBarsWithoutASeam) {
  for (int mood = 0; mood < kMusicMoods; ++mood) {
    SCOPED_TRACE(mood);
    Pcm pcm = SynthMusic(mood, 20, 5);
    const double seconds = static_cast<double>(pcm.Frames()) / pcm.rate;
    // The piece is rounded to whole bars, so its length may miss the requested 20 s: 18.5 to 34 s
    // is accepted.
    EXPECT_GE(seconds, 20 - 1.5);
    EXPECT_LE(seconds, 20 + 14) << "at most one progression of four bars longer";
    // The wrap makes the end flow into the start: the jump at the loop point is no larger than
    // the music's own sample-to-sample steps.
    double maxStep = 0;
    // The largest step between neighbouring samples of the left channel is the yardstick for the
    // loop point, so the limit adapts to how lively each mood is.
    for (size_t i = 1; i < pcm.Frames(); ++i) maxStep = std::max(maxStep, static_cast<double>(std::abs(pcm.left[i] - pcm.left[i - 1])));
    EXPECT_LE(std::abs(pcm.left.front() - pcm.left.back()), maxStep + 1e-6);
    double energy = 0;
    for (float s : pcm.left) energy += s * s;
    // Mean square per sample; 1e-3 corresponds to an RMS level of about 0.03 of full scale.
    EXPECT_GT(energy / static_cast<double>(pcm.Frames()), 1e-3) << "not silent";
  }
  // Different moods sound different: their lengths per bar differ, and so do their samples.
  EXPECT_NE(SynthMusic(0, 20, 5).Frames(), SynthMusic(2, 20, 5).Frames());
}

TEST(Video, MissingFfmpegIsReportedNotCrashed) {
  Engine::LogCapture log;
  VideoRequest req;
  // One picture is supplied so that the first call cannot fail for lack of pictures, which is the
  // second call's case.
  req.pictures.push_back(Image(64, 36));
  req.musicPath = "/nonexistent.ogg";
  req.outPath = ::testing::TempDir() + "/contentgen_never.mp4";
  req.ffmpeg = "/nonexistent/ffmpeg";
  req.width = 64;
  req.height = 36;
  req.seconds = 0.5;
  EXPECT_FALSE(EncodeIntroVideo(req));
  EXPECT_TRUE(log.Contains("ffmpeg"));
  req.ffmpeg = "ffmpeg";
  // With the usual command name restored, the empty list must be refused; the result is the same
  // on a machine without ffmpeg.
  req.pictures.clear();
  EXPECT_FALSE(EncodeIntroVideo(req)) << "no pictures, no video";
}

TEST(Sheet, SpritesLandWhereTheJsonSays) {
  const std::string dir = ::testing::TempDir() + "/contentgen_sheet";
  MakeDirs(dir);
  std::vector<SheetSprite> sprites;
  for (int i = 0; i < 5; ++i) {
    Image img(40 + i * 30, 30 + i * 10);
    // Each sprite gets its own flat colour and size, from 40x30 to 160x70, so a single pixel is
    // enough to tell which one was placed somewhere. The first border value carries the index to
    // show that borders keep their order.
    Fill(img, Color{i / 5.0, 0.5, 1 - i / 5.0, 1});
    sprites.push_back({fmt::format("s{}", i), img, {0.5, 0.5}, {i, 0, 0, 0}});
  }
  ASSERT_TRUE(WriteSheet(dir, "test_sheet", sprites, 128));
  auto json = Engine::Json::Parse(ReadText(dir + "/test_sheet.sheet.json").value_or(""));
  ASSERT_TRUE(json);
  EXPECT_EQ((*json)["texture"], "test_sheet");
  Image tex = ReadPng(dir + "/test_sheet.png");
  ASSERT_EQ((*json)["sprites"].size(), 5u);
  std::vector<Rect> rects;
  for (size_t i = 0; i < 5; ++i) {
    const auto& s = (*json)["sprites"][i];
    Rect r{s["x"], s["y"], s["w"], s["h"]};
    EXPECT_EQ(r.w, sprites[i].image.Width());
    EXPECT_EQ(s["border"][0], static_cast<int>(i));
    // These bounds stop the test before the pixel read below could fall outside the texture.
    ASSERT_LE(r.Right(), tex.Width());
    ASSERT_LE(r.Bottom(), tex.Height());
    EXPECT_EQ(tex.At(r.x + r.w / 2, r.y + r.h / 2), sprites[i].image.At(0, 0)) << "sprite " << i;
    // Comparing with the rectangles placed so far covers each of the ten pairs once.
    for (const auto& q : rects) EXPECT_FALSE(q.Overlaps(r));
    rects.push_back(r);
  }
}

}  // namespace
}  // namespace Contentgen
