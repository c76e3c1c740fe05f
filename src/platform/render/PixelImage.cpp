/*
 * Reads and writes RGBA pictures as PNG through libpng's simplified API, and gives access to
 * single pixels and row order. ReadPng and DecodePng only open their source; FinishPngRead checks
 * the size, decodes and hands over the result. A failed read or write is logged and answered with
 * false, and a failed read leaves the caller's picture as it was.
 */
#include "platform/render/PixelImage.h"

#include <png.h>

#include <fmt/format.h>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace Engine {

namespace {
// Largest side for reading and writing. At this limit an RGBA picture takes 2^30 bytes, so its
// size still fits in 32 bits.
constexpr int kMaxSide = 16384;
}

Color PixelImage::At(int x, int y) const {
  if (!IsValid() || x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

void PixelImage::FlipRows() {
  if (!IsValid()) return;
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> row(stride);
  // Swaps rows from the outside in: with height 5, rows 0 and 4, then 1 and 3, while row 2 stays.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = rgba.data() + static_cast<size_t>(top) * stride;
    uint8_t* b = rgba.data() + static_cast<size_t>(bottom) * stride;
    std::copy(a, a + stride, row.data());
    std::copy(b, b + stride, a);
    std::copy(row.data(), row.data() + stride, b);
  }
}

bool WritePng(const std::string& path, const PixelImage& image) {
  if (!image.IsValid() || image.width > kMaxSide || image.height > kMaxSide) {
    Log::Error(fmt::format("WritePng: '{}': not a valid {}x{} picture", path, image.width, image.height));
    return false;
  }
  // Written beside the target and renamed at the end, so a failed write does not damage a picture
  // already at `path`.
  const std::string temp = path + ".part";
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&png, temp.c_str(), 0, image.rgba.data(), 0, nullptr)) {
    Log::Error(fmt::format("WritePng: cannot write '{}': {}", path, png.message));
    png_image_free(&png);
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return false;
  }
  std::error_code error;
  std::filesystem::rename(temp, path, error);
  if (error) {
    // Logged before the remove below, which overwrites `error`.
    Log::Error(fmt::format("WritePng: cannot move the picture into '{}': {}", path, error.message()));
    std::filesystem::remove(temp, error);
    return false;
  }
  return true;
}

namespace {
// Finishes a read begun on `png` (from a file or from memory).
bool FinishPngRead(png_image& png, PixelImage& out, const std::string& what) {
  // Checked before the pixel buffer is allocated, because the size comes from the file's header.
  if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
    Log::Error(fmt::format("ReadPng: '{}': size {}x{} refused", what, png.width, png.height));
    png_image_free(&png);
    return false;
  }
  // Set between begin and finish: libpng converts to this format, and PNG_IMAGE_SIZE depends on
  // it.
  png.format = PNG_FORMAT_RGBA;
  PixelImage image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
    Log::Error(fmt::format("ReadPng: '{}' is corrupt: {}", what, png.message));
    png_image_free(&png);
    return false;
  }
  out = std::move(image);
  return true;
}
}  // namespace

bool ReadPng(const std::string& path, PixelImage& out) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    Log::Error(fmt::format("ReadPng: cannot read '{}': {}", path, png.message));
    png_image_free(&png);
    return false;
  }
  return FinishPngRead(png, out, path);
}

bool DecodePng(const std::string& bytes, PixelImage& out, const std::string& what) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  // libpng reads from `bytes` without copying it, so the read must finish while `bytes` is alive,
  // as it does here.
  if (bytes.empty() || !png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    Log::Error(fmt::format("ReadPng: '{}' is not a PNG: {}", what, bytes.empty() ? "no bytes" : png.message));
    png_image_free(&png);
    return false;
  }
  return FinishPngRead(png, out, what);
}

}  // namespace Engine
