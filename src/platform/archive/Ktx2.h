// KTX 2.0 textures as the game ships them: one 2D level of R8G8B8A8 (UNORM or SRGB), usually
// with Zstandard supercompression (scheme 2). tuffle-pack writes them from PNG; the game's
// texture loading decodes them (possibly on a worker thread).
//
// Ktx2Encoder and Ktx2Decoder each keep their zstd context and their output buffer between
// calls: a warm buffer is written at memory speed, a fresh one pays for its page faults (more
// than the decompression itself on a 2048x1536 picture). One object per thread; distinct
// objects share nothing, so decoding is reentrant.
//
// The decoder treats the file as untrusted: every offset and length is checked against the file
// size (in 64-bit arithmetic), the format, dimensions and data format descriptor must describe
// RGBA8, and the decompressed size must match exactly. A failure logs one line naming the file
// and the reason and answers none.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ZSTD_CCtx_s;
struct ZSTD_DCtx_s;

namespace Engine {

inline constexpr uint32_t kVkFormatR8G8B8A8Unorm = 37;
inline constexpr uint32_t kVkFormatR8G8B8A8Srgb = 43;
inline constexpr uint32_t kKtx2SupercompressionNone = 0;
inline constexpr uint32_t kKtx2SupercompressionZstd = 2;
// Largest width or height a decoder accepts: 8192 x 8192 RGBA8 is 256 MiB, the archive's entry
// limit, and four times the largest picture the game shows.
inline constexpr uint32_t kKtx2MaxDimension = 8192;

struct Ktx2Image {
  uint32_t width = 0;
  uint32_t height = 0;
  bool srgb = false;
  std::span<const uint8_t> pixels;  // width * height * 4 bytes, rows top to bottom
};

struct Ktx2EncodeOptions {
  bool srgb = true;
  int zstdLevel = 0;  // 0: no supercompression; 1..22: Zstandard level
  // Key/value entries (for example {"KTXwriter", "tuffle-pack"}); written sorted by key, each
  // value as NUL-terminated text.
  std::vector<std::pair<std::string, std::string>> keyValues;
};

class Ktx2Encoder {
 public:
  Ktx2Encoder();
  ~Ktx2Encoder();
  Ktx2Encoder(const Ktx2Encoder&) = delete;
  Ktx2Encoder& operator=(const Ktx2Encoder&) = delete;

  // Encodes width x height RGBA8 pixels; answers the file bytes (valid until the next call),
  // or none (logged) for bad dimensions or a pixel span of the wrong size.
  std::optional<std::span<const uint8_t>> Encode(uint32_t width, uint32_t height, std::span<const uint8_t> rgba,
                                                 const Ktx2EncodeOptions& options);

 private:
  ZSTD_CCtx_s* _cctx = nullptr;
  std::vector<uint8_t> _out;
};

class Ktx2Decoder {
 public:
  Ktx2Decoder();
  ~Ktx2Decoder();
  Ktx2Decoder(const Ktx2Decoder&) = delete;
  Ktx2Decoder& operator=(const Ktx2Decoder&) = delete;

  // Decodes into the decoder's own buffer; the answer's pixels stay valid until the next call.
  std::optional<Ktx2Image> Decode(std::span<const uint8_t> file, std::string_view name);
  // Decodes into a caller-owned buffer (resized; its capacity is reused).
  std::optional<Ktx2Image> DecodeInto(std::span<const uint8_t> file, std::string_view name,
                                      std::vector<uint8_t>& pixels);

 private:
  ZSTD_DCtx_s* _dctx = nullptr;
  std::vector<uint8_t> _pixels;
};

}  // namespace Engine
