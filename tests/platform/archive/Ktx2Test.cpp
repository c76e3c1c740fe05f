// Ktx2Encoder / Ktx2Decoder: round trips in every supported form, the exact layout fields other
// KTX2 readers rely on, and refusal of damaged or hostile files.
#include <gtest/gtest.h>
#include <zstd.h>

#include <functional>

#include "platform/archive/Ktx2.h"
#include "platform/archive/Ktx2Layout.h"
#include "platform/core/Log.h"

namespace Engine {
namespace {

using Ktx2Layout::ReadU32;
using Ktx2Layout::ReadU64;
using Ktx2Layout::WriteU32;
using Ktx2Layout::WriteU64;

// Fills w x h RGBA8 pixels with a fixed pattern, so a test can rebuild the expected bytes instead
// of keeping them. The i / 13 term stops the pattern from repeating every 256 bytes, which i * 7
// alone would do; byte 40 is 280 + 3 = 283, stored as 27.
std::vector<uint8_t> Pixels(uint32_t w, uint32_t h) {
  std::vector<uint8_t> p(size_t(w) * h * 4);
  for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t((i * 7 + i / 13) & 0xFF);
  return p;
}

// Encodes the Pixels pattern of the same size. The result is dereferenced unchecked, so w and h
// must be a size the encoder accepts.
std::vector<uint8_t> Encode(uint32_t w, uint32_t h, int level, bool srgb = true) {
  Ktx2Encoder encoder;
  Ktx2EncodeOptions options;
  options.srgb = srgb;
  options.zstdLevel = level;
  options.keyValues = {{"KTXwriter", "tuffle test"}};
  auto pixels = Pixels(w, h);
  auto out = encoder.Encode(w, h, pixels, options);
  return {out->begin(), out->end()};
}

TEST(Ktx2, RoundTripsEveryForm) {
  // Both colour spaces run with level 0 and with a higher level. The sizes go from a single pixel,
  // through an odd 37 x 5, to 300 x 200, which is 240000 bytes.
  struct Case {
    uint32_t w, h;
    int level;
    bool srgb;
  } cases[] = {{1, 1, 0, false}, {64, 48, 3, true}, {37, 5, 19, false}, {300, 200, 0, true}};
  // One decoder serves the whole loop, so state left over from one image would show up in the
  // next.
  Ktx2Decoder decoder;
  for (const auto& c : cases) {
    auto file = Encode(c.w, c.h, c.level, c.srgb);
    auto image = decoder.Decode(file, "case");
    ASSERT_TRUE(image) << c.w << "x" << c.h;
    EXPECT_EQ(image->width, c.w);
    EXPECT_EQ(image->height, c.h);
    EXPECT_EQ(image->srgb, c.srgb);
    auto expected = Pixels(c.w, c.h);
    // The four-iterator form of std::equal also fails when the lengths differ.
    EXPECT_TRUE(std::equal(image->pixels.begin(), image->pixels.end(), expected.begin(), expected.end()));
  }
}

TEST(Ktx2, WritesTheStandardLayout) {
  auto file = Encode(16, 8, 5, true);
  EXPECT_EQ(ReadU32(&file[12]), kVkFormatR8G8B8A8Srgb);
  EXPECT_EQ(ReadU32(&file[36]), 1u);  // faceCount
  EXPECT_EQ(ReadU32(&file[40]), 1u);  // levelCount
  EXPECT_EQ(ReadU32(&file[44]), kKtx2SupercompressionZstd);
  // The descriptor block is found through its offset field, must start on a 4-byte boundary, and
  // repeats its own length in its first word.
  uint32_t dfdAt = ReadU32(&file[48]);
  EXPECT_EQ(dfdAt % 4, 0u);
  EXPECT_EQ(ReadU32(&file[dfdAt]), ReadU32(&file[52]));  // dfdTotalSize
  uint32_t kvdAt = ReadU32(&file[56]);
  // The first 4 bytes of an entry hold its length; the key follows and ends at a NUL, where the
  // std::string constructor stops.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[kvdAt + 4])), "KTXwriter");
  // The level is a zstd frame declaring the full RGBA8 size.
  uint64_t at = ReadU64(&file[80]), length = ReadU64(&file[88]);
  // Must hold before the frame is inspected below, since that call reads length bytes starting at
  // offset at.
  ASSERT_LE(at + length, file.size());
  EXPECT_EQ(ReadU64(&file[96]), 16u * 8 * 4);
  EXPECT_EQ(ZSTD_getFrameContentSize(&file[at], length), 16u * 8 * 4);
}

TEST(Ktx2, DecodeIntoReusesAWarmBuffer) {
  Ktx2Decoder decoder;
  auto file = Encode(64, 64, 3);
  std::vector<uint8_t> pixels;
  ASSERT_TRUE(decoder.DecodeInto(file, "a", pixels));
  // The first image needs 64 * 64 * 4 = 16384 bytes and the second only 4096, so an unchanged
  // address shows that the second decode kept the allocation.
  const uint8_t* block = pixels.data();
  ASSERT_TRUE(decoder.DecodeInto(Encode(32, 32, 3), "b", pixels));
  EXPECT_EQ(pixels.data(), block);
  EXPECT_EQ(pixels.size(), 32u * 32 * 4);
}

TEST(Ktx2, EncoderRefusesWrongInput) {
  Ktx2Encoder encoder;
  // A 4 x 4 image needs 64 bytes, so 10 are too few. The 0 x 4 call below passes no pixels, which
  // matches its computed size of 0, so only the zero width can refuse it.
  std::vector<uint8_t> few(10);
  LogCapture log;
  EXPECT_FALSE(encoder.Encode(4, 4, few, {}));
  EXPECT_FALSE(encoder.Encode(0, 4, {}, {}));
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

// One way to break a good file. The label doubles as the name given to the decoder, and both it
// and the reason must appear in the logged line.
struct Corruption {
  const char* label;
  std::function<void(std::vector<uint8_t>&)> damage;
  const char* reason;
};

TEST(Ktx2, RefusesDamagedFiles) {
  const auto good = Encode(20, 10, 3);
  // The offset of the zstd data, captured by value in the last cases below; it holds for each
  // damaged copy because they start from the same bytes.
  const uint64_t levelAt = ReadU64(&good[80]);
  // Offset 104 is where the descriptor starts, right after the single 24-byte level index entry at
  // 80. A level length of ~0 would wrap if added to the offset, so the bounds check has to survive
  // that. The cases that shorten the zstd data also lower the length field, so the level still
  // fits the file and the failure comes from zstd. Garbling starts 6 bytes in, which leaves the
  // 4-byte frame magic intact.
  std::vector<Corruption> cases = {
      {"bad identifier", [](auto& f) { f[1] = 'Q'; }, "bad identifier"},
      {"too short", [](auto& f) { f.resize(60); }, "too short"},
      {"other format", [](auto& f) { WriteU32(&f[12], 23); }, "not R8G8B8A8"},
      {"zero width", [](auto& f) { WriteU32(&f[20], 0); }, "not allowed"},
      {"huge height", [](auto& f) { WriteU32(&f[24], 1u << 30); }, "not allowed"},
      {"cube map", [](auto& f) { WriteU32(&f[36], 6); }, "2D"},
      {"basis scheme", [](auto& f) { WriteU32(&f[44], 1); }, "scheme 1"},
      {"dfd past the end", [](auto& f) { WriteU32(&f[48], 0xFFFFFFF0u); }, "descriptor past the end"},
      {"dfd wrong transfer", [](auto& f) { WriteU32(&f[104 + 4 + 8], 1 | 1 << 8 | 1 << 16); }, "transfer"},
      {"kvd past the end", [](auto& f) { WriteU32(&f[60], 0x7FFFFFFF); }, "key/value"},
      {"kvd entry too long", [](auto& f) { WriteU32(&f[ReadU32(&f[56])], 5000); }, "key/value"},
      {"level offset past the end", [](auto& f) { WriteU64(&f[80], f.size() + 1); }, "past the end"},
      {"level length overflows", [](auto& f) { WriteU64(&f[88], ~0ull); }, "past the end"},
      {"wrong uncompressed size", [](auto& f) { WriteU64(&f[96], 16); }, "declares 16 bytes"},
      {"zstd frame size wrong", [=](auto& f) { f.resize(levelAt + 3); WriteU64(&f[88], 3); }, "zstd"},
      {"zstd data cut short", [=](auto& f) { WriteU64(&f[88], ReadU64(&f[88]) - 4); f.resize(f.size() - 4); }, "zstd"},
      {"zstd data garbled", [=](auto& f) { for (size_t i = levelAt + 6; i < f.size(); ++i) f[i] ^= 0x5A; }, "zstd"},
  };
  Ktx2Decoder decoder;
  for (const auto& c : cases) {
    auto file = good;
    c.damage(file);
    LogCapture log;
    // Starts with old content, so an empty buffer afterwards proves that the refusal cleared it.
    std::vector<uint8_t> pixels = {1, 2, 3};
    EXPECT_FALSE(decoder.DecodeInto(file, c.label, pixels)) << c.label;
    EXPECT_TRUE(pixels.empty()) << c.label;
    auto errors = log.Texts(LogLevel::Error);
    // One refusal logs exactly one error; the assertion also protects the errors[0] reads below.
    ASSERT_EQ(errors.size(), 1u) << c.label;
    EXPECT_NE(errors[0].find(c.label), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << c.label << ": " << errors[0];
  }
  // The decoder still works after every refusal.
  EXPECT_TRUE(decoder.Decode(good, "good"));
}

// A valid zstd frame in place of the level: one of another content size, and one that does not
// declare its size at all (the decoder must know the size before it grows its buffer).
TEST(Ktx2, ZstdFramesOfTheWrongOrNoDeclaredSizeAreRefused) {
  struct Case {
    const char* label;
    // Passed to zstd as ZSTD_c_contentSizeFlag; 0 leaves the content size out of the frame header.
    int contentSizeFlag;
    const char* reason;
  } cases[] = {{"swapped", 1, "zstd data declares 100 bytes, expected 256"},
               {"sizeless", 0, "zstd data does not declare its size"}};
  for (const auto& c : cases) {
    // The 8 x 8 image makes the header promise 8 * 8 * 4 = 256 bytes, while the frame swapped in
    // below holds 100.
    auto file = Encode(8, 8, 0);
    std::vector<uint8_t> other(100, 7);
    ZSTD_CCtx* cctx = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_contentSizeFlag, c.contentSizeFlag);
    std::vector<uint8_t> frame(ZSTD_compressBound(other.size()));
    // The buffer starts at the worst-case size and is then cut to the length zstd returned.
    frame.resize(ZSTD_compress2(cctx, frame.data(), frame.size(), other.data(), other.size()));
    ZSTD_freeCCtx(cctx);
    uint64_t at = ReadU64(&file[80]);
    // The level data is the last thing in the file, so cutting at its offset and appending the
    // frame leaves the offset field valid. Scheme and length are patched to fit, while the
    // uncompressed size stays 256, so the frame itself is what gets refused.
    file.resize(at);
    file.insert(file.end(), frame.begin(), frame.end());
    WriteU32(&file[44], kKtx2SupercompressionZstd);
    WriteU64(&file[88], frame.size());
    Ktx2Decoder decoder;
    LogCapture log;
    EXPECT_FALSE(decoder.Decode(file, c.label));
    EXPECT_TRUE(log.Contains(c.reason)) << c.label;
  }
}

}  // namespace
}  // namespace Engine
