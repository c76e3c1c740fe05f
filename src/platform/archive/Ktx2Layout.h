// Byte layout of a KTX 2.0 file shared by Ktx2Encoder and Ktx2Decoder (internal to the archive
// module): the identifier, the fixed header and index, and the basic data format descriptor
// of an RGBA8 format.
#pragma once

#include <cstdint>
#include <cstring>

namespace Engine::Ktx2Layout {

inline constexpr uint8_t kIdentifier[12] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x32, 0x30, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
// Identifier (12) + nine 32-bit header fields (36) + index: dfd/kvd offset and length (4 x 4)
// and sgd offset and length (2 x 8).
inline constexpr uint32_t kHeaderBytes = 80;
inline constexpr uint32_t kLevelEntryBytes = 24;  // byteOffset, byteLength, uncompressedByteLength
// Basic descriptor block: 24 bytes of header and 16 per sample; four samples (R, G, B, A).
inline constexpr uint32_t kBasicBlockBytes = 24 + 4 * 16;
inline constexpr uint32_t kDfdBytes = 4 + kBasicBlockBytes;  // dfdTotalSize + one block

// Data format descriptor constants (Khronos Data Format 1.3).
inline constexpr uint32_t kColorModelRgbsda = 1;
inline constexpr uint32_t kPrimariesBt709 = 1;
inline constexpr uint32_t kTransferLinear = 1;
inline constexpr uint32_t kTransferSrgb = 2;
inline constexpr uint32_t kChannelAlpha = 15;
inline constexpr uint32_t kQualifierLinear = 0x10;  // in the channel byte: alpha of an sRGB format

inline uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint64_t ReadU64(const uint8_t* p) { return uint64_t(ReadU32(p)) | uint64_t(ReadU32(p + 4)) << 32; }
inline void WriteU32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}
inline void WriteU64(uint8_t* p, uint64_t v) {
  WriteU32(p, uint32_t(v));
  WriteU32(p + 4, uint32_t(v >> 32));
}

}  // namespace Engine::Ktx2Layout
