/*
 * Turns the bytes of a KTX 2.0 file into RGBA8 pixels. DecodeInto first reads the fixed header,
 * then checks the regions it points to, and last copies or decompresses level 0 into the pixel
 * buffer. The order matters: each check makes the reads after it stay inside the file. Decode runs
 * the same path on the decoder's own buffer, and the zstd context is reused from call to call.
 */
#include <zstd.h>

#include <fmt/format.h>

#include "platform/archive/Ktx2.h"
#include "platform/archive/Ktx2Layout.h"
#include "platform/core/Log.h"

namespace Engine {

using namespace Ktx2Layout;

Ktx2Decoder::Ktx2Decoder() : _dctx(ZSTD_createDCtx()) {}
Ktx2Decoder::~Ktx2Decoder() { ZSTD_freeDCtx(_dctx); }

std::optional<Ktx2Image> Ktx2Decoder::Decode(std::span<const uint8_t> file, std::string_view name) {
  return DecodeInto(file, name, _pixels);
}

namespace {
// True when [offset, offset + length) lies inside a file of size bytes (no overflow).
bool InFile(uint64_t offset, uint64_t length, uint64_t size) { return offset <= size && length <= size - offset; }

// Checks the basic descriptor block describes four 8-bit R, G, B, A samples with the transfer
// function of the format. Answers the reason of a fault, or an empty text.
std::string CheckDfd(const uint8_t* dfd, uint32_t length, bool srgb) {
  // Four bytes of total size plus the 24-byte block header must be present before the words below
  // are read.
  if (length < 4 + 24) return "data format descriptor too short";
  if (ReadU32(dfd) != length) return "data format descriptor size disagrees with the index";
  const uint8_t* b = dfd + 4;
  uint32_t word0 = ReadU32(b);
  uint32_t word1 = ReadU32(b + 4);
  uint32_t blockSize = word1 >> 16;
  // The low 17 bits of the first word hold the vendor and the upper 15 the descriptor type; both
  // are zero for the Khronos basic block.
  if ((word0 & 0x1FFFF) != 0 || (word0 >> 17) != 0) return "data format descriptor is not a basic block";
  // The block must fit after the total size and hold whole 16-byte samples. For RGBA8 the block is
  // 24 + 4 * 16 = 88 bytes and the descriptor 92.
  if (blockSize < 24 || blockSize > length - 4 || (blockSize - 24) % 16 != 0) return "descriptor block size is wrong";
  uint32_t word2 = ReadU32(b + 8);
  if ((word2 & 0xFF) != kColorModelRgbsda) return "colour model is not RGBSDA";
  // Byte 2 of this word is the transfer function and byte 0 the colour model: 0x020101 is RGBSDA
  // with sRGB transfer.
  uint32_t transfer = (word2 >> 16) & 0xFF;
  if (transfer != (srgb ? kTransferSrgb : kTransferLinear)) return "transfer function disagrees with the format";
  if ((blockSize - 24) / 16 != 4) return "descriptor does not have four samples";
  const uint32_t channels[4] = {0, 1, 2, kChannelAlpha};
  for (uint32_t i = 0; i < 4; ++i) {
    // The first word of a sample packs bit offset, bit length minus one, and channel. Alpha of an
    // sRGB file is 0x1F070018: offset 24, length 7 + 1 = 8, channel 15 once the mask has dropped
    // the linear qualifier 0x10.
    uint32_t s = ReadU32(b + 24 + 16 * i);
    uint32_t bitOffset = s & 0xFFFF;
    uint32_t bitLength = ((s >> 16) & 0xFF) + 1;
    uint32_t channel = (s >> 24) & 0x0F;
    if (bitOffset != i * 8 || bitLength != 8 || channel != channels[i]) return "descriptor samples are not R8G8B8A8";
  }
  return {};
}

// Checks the key/value entries lie inside the key/value data.
bool KeyValuesFit(const uint8_t* kvd, uint32_t length) {
  // 64 bits keep the sums below from wrapping. Since at never exceeds length when length - at is
  // computed, that subtraction cannot go below zero either.
  uint64_t at = 0;
  while (at < length) {
    if (length - at < 4) return false;
    uint64_t entry = ReadU32(kvd + at);
    at += 4;
    if (entry > length - at) return false;
    // Rounds up to a multiple of four, so an entry of 5 bytes advances by 8. Missing padding after
    // the last entry is accepted: at then passes length and the loop ends.
    at += (entry + 3) / 4 * 4;  // value padding
  }
  return true;
}
}  // namespace

std::optional<Ktx2Image> Ktx2Decoder::DecodeInto(std::span<const uint8_t> file, std::string_view name,
                                                 std::vector<uint8_t>& pixels) {
  // Every failure leaves through here. Clearing the buffer keeps a caller from seeing old or
  // half-decompressed pixels, while its capacity stays for the next call.
  auto refuse = [&](std::string_view reason) {
    Log::Error(fmt::format("texture {}: {}", name, reason));
    pixels.clear();
    return std::nullopt;
  };
  const uint64_t size = file.size();
  const uint8_t* p = file.data();
  // With at least 80 + 24 bytes present, the header fields and the first level entry can be read
  // without further checks.
  if (size < kHeaderBytes + kLevelEntryBytes) return refuse("too short for a KTX2 file");
  if (!std::equal(std::begin(kIdentifier), std::end(kIdentifier), p)) return refuse("not a KTX2 file (bad identifier)");

  const uint32_t vkFormat = ReadU32(p + 12);
  const uint32_t typeSize = ReadU32(p + 16);
  const uint32_t width = ReadU32(p + 20);
  const uint32_t height = ReadU32(p + 24);
  const uint32_t depth = ReadU32(p + 28);
  const uint32_t layers = ReadU32(p + 32);
  const uint32_t faces = ReadU32(p + 36);
  const uint32_t levels = ReadU32(p + 40);
  const uint32_t scheme = ReadU32(p + 44);
  if (vkFormat != kVkFormatR8G8B8A8Unorm && vkFormat != kVkFormatR8G8B8A8Srgb) {
    return refuse(fmt::format("format {} is not R8G8B8A8", vkFormat));
  }
  const bool srgb = vkFormat == kVkFormatR8G8B8A8Srgb;
  if (typeSize != 1) return refuse("type size is not 1");
  if (width == 0 || height == 0 || width > kKtx2MaxDimension || height > kKtx2MaxDimension) {
    return refuse(fmt::format("size {}x{} is not allowed", width, height));
  }
  if (depth != 0 || layers > 1 || faces != 1) return refuse("not a plain 2D texture");
  if (levels > 15) return refuse(fmt::format("{} levels", levels));
  // KTX 2.0 uses a level count of 0 to ask the loader to generate mipmaps; the file still stores
  // one level, so one index entry is expected.
  const uint32_t levelCount = levels == 0 ? 1 : levels;
  if (scheme != kKtx2SupercompressionNone && scheme != kKtx2SupercompressionZstd) {
    return refuse(fmt::format("supercompression scheme {} is not supported", scheme));
  }

  const uint32_t dfdAt = ReadU32(p + 48), dfdBytes = ReadU32(p + 52);
  const uint32_t kvdAt = ReadU32(p + 56), kvdBytes = ReadU32(p + 60);
  const uint64_t sgdAt = ReadU64(p + 64), sgdBytes = ReadU64(p + 72);
  if (!InFile(kHeaderBytes, uint64_t(kLevelEntryBytes) * levelCount, size)) return refuse("level index past the end");
  if (!InFile(dfdAt, dfdBytes, size)) return refuse("data format descriptor past the end");
  // CheckDfd reads through the pointer straight away, so it must follow the range check above.
  if (std::string fault = CheckDfd(p + dfdAt, dfdBytes, srgb); !fault.empty()) return refuse(fault);
  // The offset is ignored when the length is zero, as for a file without key/value data.
  if (kvdBytes != 0 && (!InFile(kvdAt, kvdBytes, size) || !KeyValuesFit(p + kvdAt, kvdBytes))) {
    return refuse("key/value data past the end");
  }
  if (!InFile(sgdAt, sgdBytes, size)) return refuse("supercompression global data past the end");
  if (scheme == kKtx2SupercompressionZstd && sgdBytes != 0) return refuse("zstd texture with global data");

  const uint64_t expected = uint64_t(width) * height * 4;
  // Each level's range is checked, but only level 0, the full-size picture, is decoded.
  for (uint32_t level = 0; level < levelCount; ++level) {
    const uint8_t* entry = p + kHeaderBytes + kLevelEntryBytes * level;
    if (!InFile(ReadU64(entry), ReadU64(entry + 8), size)) return refuse(fmt::format("level {} past the end", level));
  }
  const uint64_t dataAt = ReadU64(p + kHeaderBytes);
  const uint64_t dataBytes = ReadU64(p + kHeaderBytes + 8);
  const uint64_t uncompressed = ReadU64(p + kHeaderBytes + 16);
  // Ties the declared size to the dimensions: a 2 x 3 picture must declare 2 * 3 * 4 = 24 bytes.
  if (uncompressed != expected) {
    return refuse(fmt::format("level 0 declares {} bytes, {}x{} RGBA8 needs {}", uncompressed, width, height, expected));
  }
  const uint8_t* data = p + dataAt;

  // Everything is checked before the pixel buffer grows, so a file cannot make the decoder
  // allocate for a size its data does not back.
  if (scheme == kKtx2SupercompressionNone) {
    if (dataBytes != expected) return refuse("level 0 size disagrees with its uncompressed size");
    pixels.resize(static_cast<size_t>(expected));
    std::copy(data, data + expected, pixels.begin());
  } else {
    // Creating the context can fail and give null. The test sits in this branch because
    // uncompressed files do not need a context.
    if (!_dctx) return refuse("no zstd context");
    // Reads the size from the zstd frame header without decompressing, so a mismatch is refused
    // before the buffer is resized.
    unsigned long long frame = ZSTD_getFrameContentSize(data, dataBytes);
    if (frame == ZSTD_CONTENTSIZE_ERROR) return refuse("level 0 is not zstd data");
    if (frame == ZSTD_CONTENTSIZE_UNKNOWN) return refuse("zstd data does not declare its size");
    if (frame != expected) return refuse(fmt::format("zstd data declares {} bytes, expected {}", frame, expected));
    pixels.resize(static_cast<size_t>(expected));
    size_t n = ZSTD_decompressDCtx(_dctx, pixels.data(), pixels.size(), data, dataBytes);
    if (ZSTD_isError(n)) return refuse(fmt::format("zstd: {}", ZSTD_getErrorName(n)));
    // The frame header is only a declaration; this compares the number of bytes actually produced.
    if (n != expected) return refuse(fmt::format("zstd data holds {} bytes, expected {}", n, expected));
  }
  // The span points into pixels, so the answer is valid only while that vector lives and is not
  // resized or refilled.
  return Ktx2Image{width, height, srgb, std::span<const uint8_t>(pixels)};
}

}  // namespace Engine
