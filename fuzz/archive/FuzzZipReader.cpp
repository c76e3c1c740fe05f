// Opens arbitrary bytes as a zip archive and reads every entry small enough to keep a run fast.
#include <cstddef>
#include <cstdint>

#include "FuzzQuietLog.h"
#include "platform/archive/ZipArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::QuietLog();
  auto archive = Engine::ZipArchive::OpenMemory(std::vector<uint8_t>(data, data + size), "fuzz");
  if (!archive) return 0;
  std::vector<uint8_t> buffer;
  for (const auto& entry : archive->Entries()) {
    if (entry.size <= (1u << 20)) archive->Read(entry.name, buffer);
  }
  archive->Read("missing", buffer);
  return 0;
}
