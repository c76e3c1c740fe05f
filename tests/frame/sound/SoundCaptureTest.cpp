// The game as a player hears it: tuffle in a window on the offscreen video driver with SDL's disk
// audio driver, which writes every sample the device plays to a file (48 kHz stereo float).
// The game logs where in that stream the music and each effect start ("starts at output frame
// N"), so the windows are found exactly whatever the real clock did: music above silence before
// the tap, and the find effect ("tf_collect") standing well above the music after it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace WenloSoft::Testing {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 48000;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The output frame of the first "Sound: <what> "<name>" starts at output frame N" line.
std::optional<int64_t> StartFrame(const std::string& log, const std::string& what, const std::string& name) {
  const std::regex line("Sound: " + what + " \"" + name + "\" starts at output frame ([0-9]+)");
  std::smatch match;
  if (!std::regex_search(log, match, line)) return std::nullopt;
  return std::stoll(match[1].str());
}

struct Capture {
  std::vector<float> samples;  // interleaved stereo
  int64_t frames() const { return static_cast<int64_t>(samples.size() / 2); }
  double Rms(int64_t from, int64_t to) const {
    from = std::clamp<int64_t>(from, 0, frames());
    to = std::clamp<int64_t>(to, from, frames());
    double sum = 0;
    for (int64_t i = from * 2; i < to * 2; ++i) sum += double(samples[size_t(i)]) * samples[size_t(i)];
    return to > from ? std::sqrt(sum / double((to - from) * 2)) : 0.0;
  }
};

TEST(SoundCapture, MusicPlaysBeforeTheTapAndTheFindEffectAfterIt) {
  const fs::path game = fs::path(TUFFLE_BINARY_DIR) / "bin" / "tuffle";
  const fs::path data = fs::path(TUFFLE_BINARY_DIR) / "data" / "tiny";
  ASSERT_TRUE(fs::exists(game)) << game;
  ASSERT_TRUE(fs::exists(data)) << data;
  const fs::path work = fs::temp_directory_path() / ("tuffle-sound-capture-" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work / "user");
  const fs::path raw = work / "sound.raw";
  const std::string script = std::string(TUFFLE_SOURCE_DIR) + "/tests/frame/sound/capture.script";
  // Mesa's JIT keeps a few bytes no suppression can name: no leak report for the child.
  const std::string command = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" +
                              raw.string() + "' ASAN_OPTIONS=detect_leaks=0 '" + game.string() +
                              "' --window --quiet --seed 3 --level 1 --data '" + data.string() +
                              "' --user '" + (work / "user").string() + "' --script '" + script + "' > '" +
                              (work / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string log = ReadAll(work / "user" / "tuffle.log");
  ASSERT_EQ(status, 0) << ReadAll(work / "out.txt") << log;
  ASSERT_NE(log.find("Sound device opened: disk driver, 48000 Hz, 2 channels"), std::string::npos) << log;

  Capture capture;
  const std::string bytes = ReadAll(raw);
  capture.samples.resize(bytes.size() / sizeof(float));
  std::copy_n(bytes.data(), capture.samples.size() * sizeof(float),
              reinterpret_cast<char*>(capture.samples.data()));

  const std::optional<int64_t> music = StartFrame(log, "music", "bgm_[0-9]+");
  const std::optional<int64_t> banner = StartFrame(log, "effect", "tf_btn_enter");
  const std::optional<int64_t> find = StartFrame(log, "effect", "tf_collect");
  ASSERT_TRUE(music && banner && find) << log;
  ASSERT_LT(*find + kRate / 2, capture.frames()) << "the capture ends before the find effect could be heard";

  // Before the tap: from when the fade-in and the start banner are over until just before the
  // find, every 50 ms of the capture holds music, none of it silence.
  const int64_t window = kRate / 20;
  const int64_t musicFrom = std::max(*music + kRate * 6 / 10, *banner + kRate);
  const int64_t musicTo = *find - window;
  ASSERT_GE(musicTo - musicFrom, kRate / 2) << "less than half a second of music alone before the tap\n"
                                            << log;
  double loudestMusic = 0;
  for (int64_t at = musicFrom; at + window <= musicTo; at += window) {
    const double rms = capture.Rms(at, at + window);
    EXPECT_GT(rms, 1e-3) << "silence at " << double(at) / kRate << " s";
    loudestMusic = std::max(loudestMusic, rms);
  }
  // After the tap: the find effect at full volume over the quiet music.
  const double effect = capture.Rms(*find, *find + kRate * 3 / 10);
  EXPECT_GT(effect, 4 * loudestMusic) << "music " << loudestMusic << ", after the tap " << effect;
  EXPECT_GT(effect, 0.05);
  fs::remove_all(work);
}

}  // namespace
}  // namespace WenloSoft::Testing
