// Fuzzes the resource family's asset index built from "_manifestTotalInfo.json" text.
// Checks: a refused document leaves the index empty; an accepted one indexes at most one
// entry per listed asset.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/AssetBundleLoaders.h"
#include "frame/WLDebug.h"
#include "platform/archive/ManifestTotalInfo.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    Engine::Log::SetEcho(false);
    WenloSoft::WLDebug::EnableLog(false);
    return true;
  }();
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  WenloSoft::AssetBundleLoaderResource loader;
  bool accepted = loader.BuildIndexFromText(text, "fuzz");
  auto info = Engine::ParseManifestTotalInfo(text, "fuzz");
  if (accepted != info.has_value()) std::abort();
  if (!accepted && loader.AssetNameCount() != 0) std::abort();
  if (accepted) {
    size_t listed = 0;
    for (const auto& entry : info->infoList) listed += entry.assets.size();
    if (loader.AssetNameCount() > listed) std::abort();
  }
  Engine::Log::ClearHistory();
  return 0;
}
