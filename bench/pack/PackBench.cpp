// tuffle-pack build of the demo pack (the generated folder gen/demo of this build, or the folder
// given as the first argument) with 6 jobs, against its floor in the same run:
//   - BM_PackBuild: the whole build, from the authoring folders to the packaged-data folder;
//   - BM_PackFloor: the work no build can skip: every picture read, decoded and compressed to
//     KTX2 6 at a time, and every other file read and written once.
// Build `content_demo` of the same preset first.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "pack/Build.h"
#include "pack/PngCodec.h"
#include "pack/Report.h"
#include "platform/archive/FileIO.h"
#include "platform/archive/Ktx2.h"
#include "platform/archive/ZipArchive.h"

namespace {

namespace fs = std::filesystem;
constexpr int kJobs = 6;
std::string g_generated = std::string(TUFFLE_BINARY_DIR) + "/gen/demo";
const std::string kAuthored = std::string(TUFFLE_SOURCE_DIR) + "/content";

fs::path OutFolder() { return fs::temp_directory_path() / "tuffle-bench-pack"; }

void BM_PackBuild(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(OutFolder());
    state.ResumeTiming();
    Pack::BuildOptions options;
    options.roots = {kAuthored, g_generated};
    options.out = OutFolder().string();
    options.jobs = kJobs;
    Pack::Report report;
    if (!Pack::Build(options, report)) {
      state.SkipWithError("the build could not write its output");
      break;
    }
    // Content faults (a generated folder older than the authoring sources) do not stop the
    // figure: the build still converts and writes everything.
    state.counters["faults"] = static_cast<double>(report.Faults().size());
  }
}
BENCHMARK(BM_PackBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PackFloor(benchmark::State& state) {
  std::vector<fs::path> pictures, others;
  for (const auto& root : {kAuthored, g_generated}) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      (it->path().extension() == ".png" ? pictures : others).push_back(it->path());
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(OutFolder());
    fs::create_directories(OutFolder());
    state.ResumeTiming();
    std::atomic<size_t> next{0};
    auto work = [&] {
      Engine::Ktx2Encoder encoder;
      Pack::RgbaImage image;
      Engine::Ktx2EncodeOptions encode;
      encode.srgb = true;
      encode.zstdLevel = Pack::kDefaultZstdLevel;
      for (size_t i; (i = next++) < pictures.size();) {
        auto png = Engine::ReadWholeFile(pictures[i].string(), Engine::kMaxEntryBytes);
        if (png && Pack::DecodePngInto(*png, image)) benchmark::DoNotOptimize(encoder.Encode(image.width, image.height, image.pixels, encode));
      }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < kJobs; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    size_t n = 0;
    for (const auto& file : others) {
      auto bytes = Engine::ReadWholeFile(file.string(), 4ull << 30);
      if (bytes) Engine::WriteFileAtomically((OutFolder() / std::to_string(n++)).string(), *bytes);
    }
  }
  state.counters["pictures"] = static_cast<double>(pictures.size());
}
BENCHMARK(BM_PackFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc > 1) g_generated = argv[1];
  if (!fs::is_directory(g_generated)) {
    std::fprintf(stderr, "bench_pack: no generated pack at %s (build the content_demo target)\n", g_generated.c_str());
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  fs::remove_all(OutFolder());
  return 0;
}
