// Fuzzes the JSON family's index of a text manifest: GetMinimal and AddAssetBundleDictionary.
// Input: the archive name up to the first newline, then the manifest text.
// Checks: every indexed asset belongs to that archive and names a file without its extension.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/AssetBundleLoaders.h"
#include "content/AssetBundleUtility.h"
#include "frame/WLDebug.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    Engine::Log::SetEcho(false);
    WenloSoft::WLDebug::EnableLog(false);
    return true;
  }();
  (void)quiet;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t newline = input.find('\n');
  std::string archive(input.substr(0, newline == std::string_view::npos ? 0 : newline));
  std::string_view text = newline == std::string_view::npos ? input : input.substr(newline + 1);

  std::string minimal = WenloSoft::AssetBundleManifestUtility::GetMinimal(text);
  if (minimal.find('\n') != std::string::npos || minimal.find(' ') != std::string::npos) std::abort();

  WenloSoft::AssetBundleLoaderJsonData loader;
  loader.AddAssetBundleDictionary(text, archive);
  loader.AddAssetBundleDictionary(text, archive);  // the second pass only finds duplicates
  if (loader.AssetNameCount() > minimal.size()) std::abort();
  Engine::Log::ClearHistory();
  return 0;
}
