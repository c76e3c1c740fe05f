// Archive and texture loading figures, each compared with its floor in the same run:
//   - open an archive and read a named 2048x1536 KTX2 entry vs a plain read() of the same bytes;
//   - KTX2 decode (container checks + zstd) vs the bare zstd decompression of its level;
//   - the PNG decode of the same picture, for comparison;
//   - the zstd level of tuffle-pack: encode time and size per level.
// The picture is a scene-like composition of public-domain clip art (openclipart-png) over a
// shaded background, or a synthetic painting when the clip art is not installed.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>
#include <zstd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "pack/PngCodec.h"
#include "platform/archive/FileIO.h"
#include "platform/archive/Ktx2.h"
#include "platform/archive/Ktx2Layout.h"
#include "platform/archive/ZipArchive.h"
#include "platform/archive/ZipWriter.h"

namespace {

namespace fs = std::filesystem;
// At four bytes a pixel the raw picture is 2048 x 1536 x 4 = 12,582,912 bytes, the size every
// decode here has to produce.
constexpr int kWidth = 2048, kHeight = 1536;
// The fixture stores the picture under this name and the read benchmarks ask for it by the same
// name, so both sides must keep using this constant.
const char* kEntry = "Assets/WorkAssets/AssetBundle/Resource/hidestage_7/HideStage_7_color.ktx2";

// Draws with cairo, then repacks the surface as tight RGBA rows. A fixed seed and a sorted file
// list make the picture repeat from run to run on the same clip art; with no clip art, only the
// gradient and the grain remain.
std::vector<uint8_t> MakePicture() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, kWidth * 0.3, kHeight);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.55, 0.72, 0.86);
  cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.86, 0.82, 0.64);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.36, 0.52, 0.30);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  std::vector<std::string> art;
  std::error_code ec;
  // The error_code overloads keep a missing folder from throwing: the loop ends at once and art
  // stays empty.
  for (auto it = fs::recursive_directory_iterator("/usr/share/openclipart/png", ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->path().extension() == ".png" && it->file_size(ec) > 20000) art.push_back(it->path().string());
  }
  // Directory order is unspecified, so without the sort the same seed would pick different files
  // on another machine.
  std::sort(art.begin(), art.end());
  uint32_t seed = 7;
  // A linear congruential generator that relies on unsigned wrap-around at 2^32. From seed 7 the
  // first value is 7 * 1664525 + 1013904223 = 1025555898.
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  // The empty test also guards the modulo below against a division by zero.
  for (size_t i = 0; i < 60 && !art.empty(); ++i) {
    cairo_surface_t* piece = cairo_image_surface_create_from_png(art[next() % art.size()].c_str());
    if (cairo_surface_status(piece) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(piece) > 0) {
      // Scales each piece to a width of 200 to 599 pixels whatever its own size: an 800 pixel
      // piece with a draw of 200 gets 400 / 800 = 0.5.
      double scale = (200.0 + next() % 400) / cairo_image_surface_get_width(piece);
      // Save and restore bracket the transform; otherwise each piece would be moved and scaled on
      // top of the one before.
      cairo_save(cr);
      // The offsets start at -100, so pieces may hang over the edges, where cairo clips them.
      cairo_translate(cr, next() % kWidth - 100.0, next() % kHeight - 100.0);
      cairo_scale(cr, scale, scale);
      cairo_set_source_surface(cr, piece, 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
    }
    // Cairo returns a surface object even when loading fails, so it is released on both paths.
    cairo_surface_destroy(piece);
  }
  // Pending drawing must be flushed before the pixels are read directly.
  cairo_surface_flush(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  // Cairo chooses the row stride, so source rows step by it, while the output rows are exactly
  // kWidth * 4 bytes.
  int stride = cairo_image_surface_get_stride(surface);
  std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* s = data + y * stride + x * 4;  // B, G, R, A (little-endian ARGB32), opaque
      uint8_t* d = &rgba[(size_t(y) * kWidth + x) * 4];
      // A little paper grain, as painted scenes have.
      int grain = int(next() >> 29) - 4;
      // The index 2 - c turns B, G, R into R, G, B. The grain is -4 to 3 and the same for all
      // three channels, so it changes brightness and not hue. The clamp stops wrap-around: 254 + 3
      // becomes 255, not 1.
      for (int c = 0; c < 3; ++c) d[c] = uint8_t(std::clamp(int(s[2 - c]) + grain, 0, 255));
      d[3] = 255;
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return rgba;
}

// Holds one picture in every form the benchmarks need, in memory and on disk, so that their
// figures all concern the same pixels.
struct Fixture {
  std::vector<uint8_t> rgba, png, ktx2;
  std::string archivePath, plainPath;
  Fixture() {
    rgba = MakePicture();
    png = *Pack::EncodePng(kWidth, kHeight, rgba);
    Engine::Ktx2Encoder encoder;
    Engine::Ktx2EncodeOptions options;
    // This level applies to the file that the read and decode benchmarks use; BM_Ktx2EncodeLevel
    // sets its own.
    options.zstdLevel = 9;
    auto file = encoder.Encode(kWidth, kHeight, rgba, options);
    ktx2.assign(file->begin(), file->end());
    // The process id keeps the files of concurrent runs apart.
    fs::path dir = fs::temp_directory_path() / ("tuffle-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    archivePath = (dir / "hidestage_7").string();
    plainPath = (dir / "plain.ktx2").string();
    Engine::ZipWriter writer;
    // Stored, since the level inside is already zstd data; reading the entry then involves no
    // inflating and stays comparable with the plain read.
    writer.Add(kEntry, ktx2, Engine::ZipMethod::Stored);
    // Forty small entries give the archive a directory to search. The letters repeat after 26, so
    // piece_27 holds 500 times 'b'.
    for (int i = 0; i < 40; ++i) {
      writer.Add("Assets/WorkAssets/AssetBundle/Resource/hidestage_7/piece_" + std::to_string(i) + ".json",
                 std::string(500, char('a' + i % 26)), Engine::ZipMethod::Deflated);
    }
    writer.Write(archivePath);
    Engine::WriteFileAtomically(plainPath, ktx2);
  }
};

// Built on the first call and then shared. Benchmarks call it before their timed loop, which keeps
// the costly encoding out of the figures.
Fixture& Data() {
  static Fixture f;
  return f;
}

// Opens the archive anew in each iteration; BM_ArchiveReadOpened leaves that out, so the
// difference between the two is the cost of opening.
void BM_ArchiveOpenAndRead(benchmark::State& state) {
  auto& f = Data();
  std::vector<uint8_t> buffer;
  for (auto _ : state) {
    auto archive = Engine::ZipArchive::OpenFile(f.archivePath);
    archive->Read(kEntry, buffer);
    benchmark::DoNotOptimize(buffer.data());
  }
  // Only the picture's bytes are counted, as in the other read benchmarks, so the rates compare
  // directly.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.ktx2.size()));
}
BENCHMARK(BM_ArchiveOpenAndRead)->Unit(benchmark::kMicrosecond);

void BM_ArchiveReadOpened(benchmark::State& state) {
  auto& f = Data();
  auto archive = Engine::ZipArchive::OpenFile(f.archivePath);
  std::vector<uint8_t> buffer;
  for (auto _ : state) {
    archive->Read(kEntry, buffer);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.ktx2.size()));
}
BENCHMARK(BM_ArchiveReadOpened)->Unit(benchmark::kMicrosecond);

void BM_ArchiveOpenOnly(benchmark::State& state) {
  auto& f = Data();
  // The returned archive is a temporary that dies at the end of the statement, so closing it is
  // timed as well.
  for (auto _ : state) benchmark::DoNotOptimize(Engine::ZipArchive::OpenFile(f.archivePath));
}
BENCHMARK(BM_ArchiveOpenOnly)->Unit(benchmark::kMicrosecond);

void BM_PlainRead(benchmark::State& state) {
  auto& f = Data();
  // Sized once before the loop, so the floor pays for no allocation or zero filling.
  std::vector<uint8_t> buffer(f.ktx2.size());
  for (auto _ : state) {
    int fd = ::open(f.plainPath.c_str(), O_RDONLY);
    size_t done = 0;
    // A read may return fewer bytes than asked, so it continues from done until the buffer is
    // full; end of file or an error stops it.
    while (done < buffer.size()) {
      ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.ktx2.size()));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMicrosecond);

void BM_Ktx2Decode(benchmark::State& state) {
  auto& f = Data();
  Engine::Ktx2Decoder decoder;
  for (auto _ : state) benchmark::DoNotOptimize(decoder.Decode(f.ktx2, "bench")->pixels.data());
  state.counters["ktx2_MB"] = double(f.ktx2.size()) / 1e6;
}
BENCHMARK(BM_Ktx2Decode)->Unit(benchmark::kMillisecond);

// The opening is left out, so this should be read against BM_ArchiveReadOpened plus BM_Ktx2Decode.
void BM_Ktx2ReadFromArchiveAndDecode(benchmark::State& state) {
  auto& f = Data();
  auto archive = Engine::ZipArchive::OpenFile(f.archivePath);
  Engine::Ktx2Decoder decoder;
  std::vector<uint8_t> buffer;
  for (auto _ : state) {
    archive->Read(kEntry, buffer);
    benchmark::DoNotOptimize(decoder.Decode(buffer, "bench")->pixels.data());
  }
}
BENCHMARK(BM_Ktx2ReadFromArchiveAndDecode)->Unit(benchmark::kMillisecond);

void BM_ZstdBare(benchmark::State& state) {
  auto& f = Data();
  // The first level's entry starts at byte 80 of the KTX2 file: its offset from the start of the
  // file, then at byte 88 its compressed length. Reading them here bypasses the decoder and its
  // checks.
  uint64_t at = Engine::Ktx2Layout::ReadU64(&f.ktx2[80]);
  uint64_t length = Engine::Ktx2Layout::ReadU64(&f.ktx2[88]);
  std::vector<uint8_t> out(size_t(kWidth) * kHeight * 4);
  // One context serves all iterations, so creating it is not part of the floor.
  ZSTD_DCtx* dctx = ZSTD_createDCtx();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ZSTD_decompressDCtx(dctx, out.data(), out.size(), &f.ktx2[at], length));
  }
  ZSTD_freeDCtx(dctx);
}
BENCHMARK(BM_ZstdBare)->Unit(benchmark::kMillisecond);

void BM_Ktx2DecodeColdBuffer(benchmark::State& state) {
  auto& f = Data();
  Engine::Ktx2Decoder decoder;
  for (auto _ : state) {
    std::vector<uint8_t> fresh;  // a new buffer each time: what reusing one saves
    benchmark::DoNotOptimize(decoder.DecodeInto(f.ktx2, "bench", fresh)->pixels.data());
  }
}
BENCHMARK(BM_Ktx2DecodeColdBuffer)->Unit(benchmark::kMillisecond);

void BM_PngDecode(benchmark::State& state) {
  auto& f = Data();
  Pack::RgbaImage image;
  for (auto _ : state) {
    Pack::DecodePngInto(f.png, image);
    benchmark::DoNotOptimize(image.pixels.data());
  }
  state.counters["png_MB"] = double(f.png.size()) / 1e6;
}
BENCHMARK(BM_PngDecode)->Unit(benchmark::kMillisecond);

// tuffle-pack's zstd level: encode time per level, with the resulting size.
void BM_Ktx2EncodeLevel(benchmark::State& state) {
  auto& f = Data();
  Engine::Ktx2Encoder encoder;
  Engine::Ktx2EncodeOptions options;
  options.zstdLevel = int(state.range(0));
  size_t size = 0;
  // Each pass encodes the same pixels, and the size of the last one is reported.
  for (auto _ : state) size = encoder.Encode(kWidth, kHeight, f.rgba, options)->size();
  state.counters["MB"] = double(size) / 1e6;
}
// Each argument is a zstd level with its own result row. The fixed count of two replaces the
// library's own choice of iterations.
BENCHMARK(BM_Ktx2EncodeLevel)->Arg(1)->Arg(3)->Arg(6)->Arg(9)->Arg(12)->Arg(15)->Arg(19)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
