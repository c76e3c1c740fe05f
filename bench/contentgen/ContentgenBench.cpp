// What the content build spends its time on, compared within one run: composing a stage picture
// against writing it (PNG encoding dominates), desaturating a picture, synthesising and
// encoding music.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "contentgen/Audio.h"
#include "contentgen/ClipArt.h"
#include "contentgen/Scene.h"
#include "contentgen/StageWriter.h"

namespace {

using namespace Contentgen;

// Loads the clip art once, on first use, and remembers the outcome: after a failure each later
// call returns null without trying again, and the callers skip their benchmark.
const ClipLibrary* Library() {
  static ClipLibrary lib;
  static bool loaded = [] {
    ClipLoadOptions o;
    o.perRole = 24;
    o.jobs = 2;
    std::string error;
    return lib.Load(o, &error);
  }();
  return loaded ? &lib : nullptr;
}

// Each iteration composes a different stage, so the figure averages over maps and themes. The
// theme is taken after the increment: map 1 gets theme 2, and map 7 gets theme 8 % 8 = 0.
void BM_ComposeStage(benchmark::State& state) {
  const ClipLibrary* lib = Library();
  if (!lib) return state.SkipWithError("openclipart is not installed");
  int map = 1;
  for (auto _ : state) {
    StageArt art;
    SceneRequest req;
    req.mapIndex = map++;
    req.theme = map % 8;
    benchmark::DoNotOptimize(ComposeStage(*lib, req, &art));
  }
}
BENCHMARK(BM_ComposeStage)->Unit(benchmark::kMillisecond);

void BM_WriteStage(benchmark::State& state) {
  const ClipLibrary* lib = Library();
  if (!lib) return state.SkipWithError("openclipart is not installed");
  StageArt art;
  SceneRequest req;
  // Composed once outside the loop, so only the writing is timed; each iteration writes stage 1 to
  // the same folder again.
  if (!ComposeStage(*lib, req, &art)) return state.SkipWithError("compose failed");
  const std::string dir = std::filesystem::temp_directory_path().string() + "/bench_contentgen";
  for (auto _ : state) benchmark::DoNotOptimize(WriteStage(dir, 1, art));
}
BENCHMARK(BM_WriteStage)->Unit(benchmark::kMillisecond);

void BM_Desaturate(benchmark::State& state) {
  Image img(kStageWidth, kStageHeight);
  Fill(img, Color::Hex(0x6fb7f0));
  for (auto _ : state) {
    Desaturate(img);
    // Tells the compiler that memory may be observed, so it cannot drop the writes to the picture.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kStageWidth * kStageHeight * 4);
}
BENCHMARK(BM_Desaturate)->Unit(benchmark::kMillisecond);

void BM_SynthAndEncodeMusic(benchmark::State& state) {
  const std::string path = std::filesystem::temp_directory_path().string() + "/bench_contentgen_music.ogg";
  for (auto _ : state) {
    Pcm pcm = SynthMusic(0, 10, 1);
    benchmark::DoNotOptimize(EncodeOgg(pcm, path, 1, 0.2f));
  }
  // Seconds of music made per second of measured time. The 10.0 must match the length passed to
  // SynthMusic: 20 iterations in 4 s give 200 / 4 = 50.
  state.counters["audio_s_per_s"] = benchmark::Counter(10.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SynthAndEncodeMusic)->Unit(benchmark::kMillisecond);

}  // namespace
