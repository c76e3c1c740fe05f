// PNG decoding and encoding (libpng) for tuffle-pack: authoring pictures are PNG, the archives
// carry KTX2. Tests and benchmarks use the encoder to write authoring pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Pack {

struct RgbaImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;  // RGBA8, rows top to bottom
};

// Decodes any PNG (palette, grey, 16-bit, with or without alpha) to RGBA8. On failure answers
// none and sets error to libpng's reason.
std::optional<RgbaImage> DecodePng(std::span<const uint8_t> png, std::string* error = nullptr);
// Decodes into a caller-owned image, reusing its pixel buffer.
bool DecodePngInto(std::span<const uint8_t> png, RgbaImage& image, std::string* error = nullptr);
// Encodes RGBA8 pixels as PNG.
std::optional<std::vector<uint8_t>> EncodePng(uint32_t width, uint32_t height, std::span<const uint8_t> rgba);

}  // namespace Pack
