// "_manifestTotalInfo.json", the asset index of the resource family: every resource archive
// and the plain names of its assets (sprite names included), written by tuffle-pack and read
// by the game's resource loader:
//   {"infoList":[{"assetBundleName":"ui","assets":["btn_close","PopupPause"]}]}
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

inline constexpr std::string_view kManifestTotalInfoFile = "_manifestTotalInfo.json";

struct ManifestInfo {
  std::string assetBundleName;
  std::vector<std::string> assets;
  template <class V>
  void VisitFields(V& v) {
    v("assetBundleName", assetBundleName);
    v("assets", assets);
  }
};

struct ManifestTotalInfo {
  std::vector<ManifestInfo> infoList;
  template <class V>
  void VisitFields(V& v) {
    v("infoList", infoList);
  }
};

// Parses the document; other members are ignored. Text that is not JSON, has no "infoList"
// list, or whose members have the wrong types is refused with a log line naming the source.
std::optional<ManifestTotalInfo> ParseManifestTotalInfo(std::string_view json, const std::string& source);
std::string WriteManifestTotalInfo(const ManifestTotalInfo& info);

}  // namespace Engine
