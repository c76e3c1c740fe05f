#include <zstd.h>

#include <algorithm>

#include <fmt/format.h>

#include "platform/archive/Ktx2.h"
#include "platform/archive/Ktx2Layout.h"
#include "platform/core/Log.h"

namespace Engine {

using namespace Ktx2Layout;

Ktx2Encoder::Ktx2Encoder() : _cctx(ZSTD_createCCtx()) {}
Ktx2Encoder::~Ktx2Encoder() { ZSTD_freeCCtx(_cctx); }

namespace {
// The basic descriptor block of R8G8B8A8: four 8-bit samples R, G, B, A at bit offsets 0, 8,
// 16, 24. An sRGB format marks its alpha sample linear.
void WriteDfd(uint8_t* p, bool srgb) {
  WriteU32(p, kDfdBytes);
  uint8_t* b = p + 4;
  WriteU32(b + 0, 0);                                   // vendor 0 (Khronos), descriptor type 0 (basic)
  WriteU32(b + 4, 2u | (kBasicBlockBytes << 16));       // version 2, block size
  WriteU32(b + 8, kColorModelRgbsda | kPrimariesBt709 << 8 | (srgb ? kTransferSrgb : kTransferLinear) << 16);
  WriteU32(b + 12, 0);                                  // texel block 1x1x1x1 (stored as size - 1)
  WriteU32(b + 16, 4);                                  // bytesPlane0 = 4 bytes per texel
  WriteU32(b + 20, 0);
  const uint32_t channels[4] = {0, 1, 2, kChannelAlpha | (srgb ? kQualifierLinear : 0)};
  for (uint32_t i = 0; i < 4; ++i) {
    uint8_t* s = b + 24 + 16 * i;
    WriteU32(s + 0, (i * 8) | (7u << 16) | (channels[i] << 24));  // bit offset, bit length - 1, channel
    WriteU32(s + 4, 0);                                          // sample position
    WriteU32(s + 8, 0);                                          // lower
    WriteU32(s + 12, 255);                                       // upper
  }
}
}  // namespace

std::optional<std::span<const uint8_t>> Ktx2Encoder::Encode(uint32_t width, uint32_t height,
                                                            std::span<const uint8_t> rgba,
                                                            const Ktx2EncodeOptions& options) {
  if (width == 0 || height == 0 || width > kKtx2MaxDimension || height > kKtx2MaxDimension) {
    Log::Error(fmt::format("ktx2 encoder: {}x{} is not a texture size", width, height));
    return std::nullopt;
  }
  const uint64_t pixelBytes = uint64_t(width) * height * 4;
  if (rgba.size() != pixelBytes) {
    Log::Error(fmt::format("ktx2 encoder: {} bytes of pixels for {}x{}", rgba.size(), width, height));
    return std::nullopt;
  }
  if (!_cctx) {
    Log::Error("ktx2 encoder: no zstd context");
    return std::nullopt;
  }

  // Key/value data: length, key, NUL, value, NUL, padded to four bytes; sorted by key. Values
  // are text, and the standard keys (KTXwriter, KTXorientation) end theirs with a NUL.
  auto keyValues = options.keyValues;
  std::sort(keyValues.begin(), keyValues.end());
  std::vector<uint8_t> kvd;
  for (const auto& [key, value] : keyValues) {
    uint32_t length = uint32_t(key.size() + 1 + value.size() + 1);
    size_t at = kvd.size();
    kvd.resize(at + 4);
    WriteU32(kvd.data() + at, length);
    kvd.insert(kvd.end(), key.begin(), key.end());
    kvd.push_back(0);
    kvd.insert(kvd.end(), value.begin(), value.end());
    kvd.push_back(0);
    while (kvd.size() % 4 != 0) kvd.push_back(0);
  }

  const uint32_t levelIndexAt = kHeaderBytes;
  const uint32_t dfdAt = levelIndexAt + kLevelEntryBytes;
  const uint32_t kvdAt = dfdAt + kDfdBytes;
  const uint64_t dataAt = kvdAt + kvd.size();  // a multiple of 4, enough for either scheme
  const bool zstd = options.zstdLevel > 0;
  const size_t bound = zstd ? ZSTD_compressBound(rgba.size()) : rgba.size();
  _out.resize(dataAt + bound);

  uint64_t dataBytes = rgba.size();
  if (zstd) {
    ZSTD_CCtx_reset(_cctx, ZSTD_reset_session_and_parameters);
    ZSTD_CCtx_setParameter(_cctx, ZSTD_c_compressionLevel, std::min(options.zstdLevel, ZSTD_maxCLevel()));
    ZSTD_CCtx_setParameter(_cctx, ZSTD_c_contentSizeFlag, 1);
    size_t n = ZSTD_compress2(_cctx, _out.data() + dataAt, bound, rgba.data(), rgba.size());
    if (ZSTD_isError(n)) {
      Log::Error(fmt::format("ktx2 encoder: zstd: {}", ZSTD_getErrorName(n)));
      return std::nullopt;
    }
    dataBytes = n;
  } else {
    std::copy(rgba.begin(), rgba.end(), _out.begin() + static_cast<ptrdiff_t>(dataAt));
  }
  _out.resize(dataAt + dataBytes);

  uint8_t* p = _out.data();
  std::copy(std::begin(kIdentifier), std::end(kIdentifier), p);
  WriteU32(p + 12, options.srgb ? kVkFormatR8G8B8A8Srgb : kVkFormatR8G8B8A8Unorm);
  WriteU32(p + 16, 1);  // typeSize
  WriteU32(p + 20, width);
  WriteU32(p + 24, height);
  WriteU32(p + 28, 0);  // pixelDepth: 2D
  WriteU32(p + 32, 0);  // layerCount: not an array
  WriteU32(p + 36, 1);  // faceCount
  WriteU32(p + 40, 1);  // levelCount
  WriteU32(p + 44, zstd ? kKtx2SupercompressionZstd : kKtx2SupercompressionNone);
  WriteU32(p + 48, dfdAt);
  WriteU32(p + 52, kDfdBytes);
  WriteU32(p + 56, kvd.empty() ? 0 : kvdAt);
  WriteU32(p + 60, uint32_t(kvd.size()));
  WriteU64(p + 64, 0);  // no supercompression global data
  WriteU64(p + 72, 0);
  WriteU64(p + levelIndexAt + 0, dataAt);
  WriteU64(p + levelIndexAt + 8, dataBytes);
  WriteU64(p + levelIndexAt + 16, rgba.size());
  WriteDfd(p + dfdAt, options.srgb);
  std::copy(kvd.begin(), kvd.end(), p + kvdAt);
  return std::span<const uint8_t>(_out);
}

}  // namespace Engine
