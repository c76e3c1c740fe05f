// Parses arbitrary text as a text manifest; what parses must write back to the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzQuietLog.h"
#include "platform/archive/TextManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::QuietLog();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto manifest = Engine::ParseTextManifest(text, "fuzz");
  if (!manifest) return 0;
  std::string written = Engine::WriteTextManifest(*manifest);
  // The only difference allowed is a missing final newline.
  if (written != text && written != std::string(text) + "\n") __builtin_trap();
  return 0;
}
