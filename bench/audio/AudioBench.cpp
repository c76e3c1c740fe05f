// The cost of the game's sound as it plays on the device: the mixer's render of music plus 8
// overlapping effects, in CPU time per second of output, against the decode of the very same
// clips (OGG to PCM, as the archives hand them over on first use) per second of decoded sound,
// in the same run. The clips are the generated content of the build (gen/tiny, or the folder
// given in TUFFLE_BENCH_SOUND): the first music track and the eight effects of a stage and its
// menus.
//  - BM_MixMusicAnd8Effects: 1 s of 48 kHz stereo output in device-sized chunks of 1024 frames,
//    the music looping and each effect restarted as it ends, so 9 voices sound throughout.
//  - BM_DecodeSameClips: the nine clips decoded from their bytes, per second of sound decoded.
//  - BM_MixToDecodeRatio: both in one loop; the counter mix_per_decode is the mixer's CPU per
//    second of output over the decoder's CPU per second of decoded sound.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace {

using namespace Engine;
namespace fs = std::filesystem;

constexpr int kRate = 48000;
constexpr int kChunk = 1024;
const char* const kEffects[] = {"tf_collect",   "tf_error",    "tf_hint",       "tf_clear",
                                "tf_btn_enter", "menu_select", "tf_menu_slide", "tf_move_theme"};

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct ClipFile {
  std::string name;
  std::vector<uint8_t> bytes;
};

const std::vector<ClipFile>& Files() {
  static const std::vector<ClipFile> files = [] {
    const char* env = std::getenv("TUFFLE_BENCH_SOUND");
    const fs::path root = env ? fs::path(env) : fs::path(TUFFLE_BINARY_DIR) / "gen" / "tiny" / "Resource";
    std::vector<fs::path> paths;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(root / "bgm_1", error))
      if (entry.path().extension() == ".ogg" && paths.empty()) paths.push_back(entry.path());
    for (const char* effect : kEffects)
      paths.push_back(root / "sound" / (std::string("sfx_") + effect + ".ogg"));
    std::vector<ClipFile> out;
    for (const auto& path : paths) {
      std::ifstream in(path, std::ios::binary);
      if (!in) return std::vector<ClipFile>{};
      out.push_back({path.filename().string(), std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {})});
    }
    return out;
  }();
  return files;
}

std::vector<AudioClipPtr> Decode(double* decodedSeconds) {
  std::vector<AudioClipPtr> clips;
  for (const ClipFile& file : Files()) {
    clips.push_back(AudioClip::FromBytes(file.name, file.bytes));
    if (decodedSeconds && clips.back()) *decodedSeconds += clips.back()->length();
  }
  return clips;
}

// One second of output with the music and the eight effects sounding throughout.
class Mix {
 public:
  explicit Mix(const std::vector<AudioClipPtr>& clips)
      : _clips(clips), _mixer(kRate), _out(size_t(kChunk) * 2) {
    _mixer.Start(_clips[0], 0, true, 1, 0.6f);
    for (size_t i = 1; i < _clips.size(); ++i) _voices.push_back(_mixer.Start(_clips[i], 0, false, 2, 1.0f));
  }
  void OneSecond() {
    for (int done = 0; done < kRate; done += kChunk) {
      _mixer.Render(_out.data(), kChunk);
      for (size_t i = 0; i < _voices.size(); ++i)
        if (!_mixer.Query(_voices[i]).active) _voices[i] = _mixer.Start(_clips[i + 1], 0, false, 2, 1.0f);
    }
    benchmark::DoNotOptimize(_out.data());
  }
  int voices() const { return _mixer.ActiveVoiceCount(); }

 private:
  const std::vector<AudioClipPtr>& _clips;
  AudioMixer _mixer;
  std::vector<VoiceId> _voices;
  std::vector<float> _out;
};

bool Ready(benchmark::State& state) {
  if (Files().size() == 1 + std::size(kEffects)) return true;
  state.SkipWithError("no generated sound (build the tiny content pack, or set TUFFLE_BENCH_SOUND)");
  return false;
}

void BM_MixMusicAnd8Effects(benchmark::State& state) {
  if (!Ready(state)) return;
  const std::vector<AudioClipPtr> clips = Decode(nullptr);
  Mix mix(clips);
  double cpu = 0;
  int64_t seconds = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    mix.OneSecond();
    cpu += CpuSeconds() - start;
    ++seconds;
  }
  state.counters["voices"] = mix.voices();
  state.counters["cpu_ms_per_output_s"] = 1000 * cpu / double(seconds);
}
BENCHMARK(BM_MixMusicAnd8Effects)->Unit(benchmark::kMillisecond);

void BM_DecodeSameClips(benchmark::State& state) {
  if (!Ready(state)) return;
  double decoded = 0, cpu = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    benchmark::DoNotOptimize(Decode(&decoded));
    cpu += CpuSeconds() - start;
  }
  state.counters["decoded_s"] = benchmark::Counter(decoded, benchmark::Counter::kAvgIterations);
  state.counters["cpu_ms_per_decoded_s"] = 1000 * cpu / decoded;
}
BENCHMARK(BM_DecodeSameClips)->Unit(benchmark::kMillisecond);

void BM_MixToDecodeRatio(benchmark::State& state) {
  if (!Ready(state)) return;
  double decoded = 0, decodeCpu = 0, mixCpu = 0;
  int64_t seconds = 0;
  for (auto _ : state) {
    double start = CpuSeconds();
    const std::vector<AudioClipPtr> clips = Decode(&decoded);
    decodeCpu += CpuSeconds() - start;
    Mix mix(clips);
    start = CpuSeconds();
    for (int i = 0; i < 4; ++i) mix.OneSecond();
    mixCpu += CpuSeconds() - start;
    seconds += 4;
  }
  const double mixPerSecond = mixCpu / double(seconds);
  const double decodePerSecond = decodeCpu / decoded;
  state.counters["mix_ms_per_output_s"] = 1000 * mixPerSecond;
  state.counters["decode_ms_per_decoded_s"] = 1000 * decodePerSecond;
  state.counters["mix_per_decode"] = mixPerSecond / decodePerSecond;
}
BENCHMARK(BM_MixToDecodeRatio)->Unit(benchmark::kMillisecond);

}  // namespace
