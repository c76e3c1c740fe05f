// Media figures:
//  - H.264 1280x720 decode throughput through the whole player pipeline (demux, decode,
//    RGBA conversion, queue, presentation), in frames per second, on one codec thread and
//    with FFmpeg's own thread count.
//  - Per-frame cost of AudioDevice::Update with 16 playing sources on the null mixer, and of
//    the device callback's mixing of 16 voices for one 1/60 s frame of sound.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MediaTestFiles.h"
#include "platform/video/VideoPlayer.h"

namespace {

using namespace Engine;

const std::string& Video720p() {
  static const std::string path =
      MediaTest::HaveFfmpeg()
          ? MediaTest::Ffmpeg(
                "-f lavfi -i testsrc2=size=1280x720:rate=30 -t 4 -c:v libx264 -preset fast "
                "-g 60 -pix_fmt yuv420p",
                "bench720p.mp4")
          : std::string();
  return path;
}

void BM_DecodeH264_720p(benchmark::State& state) {
  const std::string& path = Video720p();
  if (path.empty()) {
    state.SkipWithError("ffmpeg is not installed: no test video");
    return;
  }
  int64_t frames = 0;
  for (auto _ : state) {
    VideoPlayer player(nullptr, VideoPlayerOptions{.waitForDecoder = true, .decoderThreads = static_cast<int>(state.range(0))});
    player.Prepare(path);
    player.Update(0.0);
    player.Play();
    int64_t last = player.frame();
    frames += 1;
    while (player.isPlaying()) {
      player.Update(1.0 / 30.0);
      if (player.frame() != last) ++frames;
      last = player.frame();
    }
  }
  state.SetItemsProcessed(frames);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
// Argument: codec threads (1: the one-core figure; 0: FFmpeg's choice, as the game runs).
BENCHMARK(BM_DecodeH264_720p)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

AudioClipPtr Tone(double seconds) {
  const auto frames = static_cast<size_t>(seconds * 44100);
  std::vector<int16_t> samples(frames * 2);
  for (size_t i = 0; i < frames; ++i)
    samples[2 * i] = samples[2 * i + 1] = static_cast<int16_t>(8000 * std::sin(i * 0.0627));
  return AudioClip::FromPcm("tone", 2, 44100, std::move(samples));
}

void BM_NullMixerUpdate16Sources(benchmark::State& state) {
  AudioDevice device(CreateNullAudioBackend());
  const AudioClipPtr clip = Tone(2.0);
  std::vector<std::unique_ptr<AudioSource>> sources;
  for (int i = 0; i < 16; ++i) {
    sources.push_back(std::make_unique<AudioSource>(device));
    sources.back()->SetClip(clip);
    sources.back()->SetLoop(true);
    sources.back()->Play();
  }
  for (auto _ : state) {
    device.Update(1.0 / 60.0);
    benchmark::DoNotOptimize(sources[0]->time());
  }
}
BENCHMARK(BM_NullMixerUpdate16Sources);

void BM_MixerRender16Voices1Frame(benchmark::State& state) {
  AudioMixer mixer(48000);
  const AudioClipPtr clip = Tone(2.0);
  for (int i = 0; i < 16; ++i) mixer.Start(clip, i * 0.1, true, 1, 0.5f);
  std::vector<float> out(800 * 2);  // 1/60 s at 48 kHz
  for (auto _ : state) {
    mixer.Render(out.data(), 800);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixerRender16Voices1Frame);

}  // namespace
