// The asset-name index operations of both families, kept free of routines so the fuzzers can
// build them on their own (see fuzz/content).
#include <string>
#include <string_view>
#include <vector>

#include "content/AssetBundleLoaders.h"
#include "content/AssetBundleUtility.h"
#include "frame/WLDebug.h"
#include "platform/archive/ManifestTotalInfo.h"

namespace WenloSoft {

namespace {
// Keeps empty parts, so n separators give n + 1 parts: "?a?b" yields "", "a" and "b". The parts
// are views into the given text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}
}  // namespace

// Because the first entry stays, the order of the calls decides which archive a repeated name
// belongs to: table order for the JSON-data family, infoList order for the resource family.
void AssetBundleLoaderBase::AddAssetName(const std::string& assetName, const std::string& assetBundleName) {
  if (_dicAssetBundleName.count(assetName)) {
    WLDebug::LogError("동일한 에셋이름을 사용하고 있습니다. [ AssetName: " + assetName +
                      ", AssetBundleName: " + assetBundleName);
    return;
  }
  _dicAssetBundleName.emplace(assetName, assetBundleName);
}

void AssetBundleLoaderJsonData::AddAssetBundleDictionary(std::string_view strStreamInfo_,
                                                         const std::string& strAssetBundleName_) {
  // Held in a local because the pieces and their parts are views into it.
  std::string minimal = AssetBundleManifestUtility::GetMinimal(strStreamInfo_);
  for (std::string_view piece : Split(minimal, '?')) {
    if (!AssetBundleManifestUtility::IsValid(piece)) continue;
    std::vector<std::string_view> parts = Split(piece, '/');
    // For archive "tables", "Assets/tables/item.v2.json" passes, while
    // "Assets/tables/old/item.json" does not, its folder being "old". The size test comes first
    // because size() - 2 would wrap around for a piece without a "/".
    if (parts.size() < 2 || parts[parts.size() - 2] != strAssetBundleName_) continue;
    std::string_view file = parts.back();
    // Cuts at the first dot, so "item.v2.json" is indexed as "item".
    std::string assetName(file.substr(0, file.find('.')));
    if (assetName.empty()) continue;  // ".json" alone names nothing
    AddAssetName(assetName, strAssetBundleName_);
  }
}

bool AssetBundleLoaderResource::BuildIndexFromText(std::string_view text, const std::string& source) {
  // Cleared before parsing, so a faulty document cannot leave names from an earlier build behind.
  _dicAssetBundleName.clear();
  std::optional<Engine::ManifestTotalInfo> info = Engine::ParseManifestTotalInfo(text, source);
  if (!info) {
    WLDebug::LogError("www resource ManifestTotalInfo fail - error : " + source +
                      " is not an asset index (JSON with an \"infoList\" list); the resource index is empty");
    return false;
  }
  // Names are taken as the document gives them, with no extension or folder test as in the
  // JSON-data family.
  for (const Engine::ManifestInfo& entry : info->infoList)
    for (const std::string& asset : entry.assets) AddAssetName(asset, entry.assetBundleName);
  return true;
}

}  // namespace WenloSoft
