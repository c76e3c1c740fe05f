// Parses arbitrary text as a platform manifest; what parses must survive a write and re-read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzQuietLog.h"
#include "platform/archive/ManifestTotalInfo.h"
#include "platform/archive/PlatformManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::QuietLog();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto manifest = Engine::ParsePlatformManifest(text, "fuzz")) {
    auto again = Engine::ParsePlatformManifest(Engine::WritePlatformManifest(*manifest), "again");
    if (!again || again->assetBundles.size() != manifest->assetBundles.size()) __builtin_trap();
  }
  // The resource asset index is JSON of the same family of shapes.
  if (auto info = Engine::ParseManifestTotalInfo(text, "fuzz")) {
    auto again = Engine::ParseManifestTotalInfo(Engine::WriteManifestTotalInfo(*info), "again");
    if (!again || again->infoList.size() != info->infoList.size()) __builtin_trap();
  }
  return 0;
}
