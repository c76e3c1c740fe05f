// Where the archives lie, and the text-manifest helpers of the JSON-data family's index.
//   AssetBundleUtility: the packaged-data folder (set by the program from --data) and the paths
//     of both families and of the resource asset index, each computed once.
//   AssetBundleManifestUtility: GetMinimal (the "?"-separated asset paths of an archive's text
//     manifest) and IsValid (whether a path is a JSON-family asset).
#pragma once

#include <string>
#include <string_view>

namespace WenloSoft {

class AssetBundleUtility {
 public:
  static inline const char* const strPlatform = "Android";
  static inline const char* const MANIFEST_TOTAL_INFO_FILE = "_manifestTotalInfo.json";

  // The packaged-data folder (default "data"); setting it recomputes the paths below.
  static void SetPackagedDataFolder(std::string folder);
  static const std::string& PackagedDataFolder();

  // "{0}/JsonData/{1}" and "{0}/AssetBundles/{1}" with the packaged-data folder and "Android".
  static const std::string& BUNDLE_JSON_DATA_REAL_PATH();
  static const std::string& BUNDLE_RESOURCE_REAL_PATH();
  // "<folder>/AssetBundles/<platform>/_manifestTotalInfo.json"; logs the folder.
  static std::string GetManifestTotalInfoPath(const std::string& strPlatform_);
};

class AssetBundleManifestUtility {
 public:
  // The extension of stored screen-object templates.
  static inline const char* const PREFAB_EXTENSION = ".prefab";
  static std::string GetMinimal(std::string_view strStreamInfo);
  static bool IsValid(std::string_view strAssetFullPathLine);
};

}  // namespace WenloSoft
