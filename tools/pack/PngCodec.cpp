/*
 * Converts between PNG bytes and RGBA8 pixels with libpng's simplified API, whose png_image
 * carries the state from one call to the next. Decoding reads the header, checks the size, then
 * reads the pixels; encoding measures first, then writes.
 */
#include "pack/PngCodec.h"

#include <png.h>

#include <cstring>

#include "platform/archive/Ktx2.h"

namespace Pack {

bool DecodePngInto(std::span<const uint8_t> png, RgbaImage& image, std::string* error) {
  png_image reader;
  std::memset(&reader, 0, sizeof reader);
  reader.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&reader, png.data(), png.size())) {
    if (error) *error = reader.message;
    return false;
  }
  // Checked on the header alone, before the buffer grows to the size the file claims.
  if (reader.width == 0 || reader.height == 0 || reader.width > Engine::kKtx2MaxDimension ||
      reader.height > Engine::kKtx2MaxDimension) {
    if (error) *error = "picture size is out of range";
    png_image_free(&reader);
    return false;
  }
  // Has to be set before PNG_IMAGE_SIZE, which depends on it: 100 by 50 pixels at 4 bytes make
  // 20,000.
  reader.format = PNG_FORMAT_RGBA;
  image.width = reader.width;
  image.height = reader.height;
  image.pixels.resize(PNG_IMAGE_SIZE(reader));
  // On failure here the image already has its new size, so its contents must not be used.
  if (!png_image_finish_read(&reader, nullptr, image.pixels.data(), 0, nullptr)) {
    if (error) *error = reader.message;
    png_image_free(&reader);
    return false;
  }
  return true;
}

std::optional<RgbaImage> DecodePng(std::span<const uint8_t> png, std::string* error) {
  RgbaImage image;
  if (!DecodePngInto(png, image, error)) return std::nullopt;
  return image;
}

std::optional<std::vector<uint8_t>> EncodePng(uint32_t width, uint32_t height, std::span<const uint8_t> rgba) {
  if (rgba.size() != size_t(width) * height * 4) return std::nullopt;
  png_image writer;
  std::memset(&writer, 0, sizeof writer);
  writer.version = PNG_IMAGE_VERSION;
  writer.width = width;
  writer.height = height;
  writer.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // A null buffer makes libpng only report the size needed.
  if (!png_image_write_to_memory(&writer, nullptr, &size, 0, rgba.data(), 0, nullptr)) return std::nullopt;
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&writer, out.data(), &size, 0, rgba.data(), 0, nullptr)) return std::nullopt;
  out.resize(size);
  return out;
}

}  // namespace Pack
