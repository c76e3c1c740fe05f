// Decodes arbitrary bytes as a KTX2 texture with one reused decoder.
#include <cstddef>
#include <cstdint>

#include "FuzzQuietLog.h"
#include "platform/archive/Ktx2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::QuietLog();
  static Engine::Ktx2Decoder decoder;
  auto image = decoder.Decode(std::span<const uint8_t>(data, size), "fuzz");
  if (image && image->pixels.size() != size_t(image->width) * image->height * 4) __builtin_trap();
  return 0;
}
