// The two archive families' loaders:
//   AssetBundleLoaderJsonData  the JSON-data archives (tables, configuration); its asset index
//                              comes from each archive's text manifest ("<archive>.manifest").
//   AssetBundleLoaderResource  the resource archives (screens, pictures, sounds); its asset
//                              index comes from "_manifestTotalInfo.json".
// Both answer their set-up from AssetBundleUtility's paths. Owned by ResourceManager.
#pragma once

#include <string>
#include <string_view>

#include "content/AssetBundleLoaderBase.h"

namespace WenloSoft {

class AssetBundleLoaderJsonData : public AssetBundleLoaderBase {
 public:
  void InitAssetBunleLoader() override;
  void RetryCheckVersion() override;
  void DownloadAssetBundle(std::function<void()> OnComplete_) override;
  void RetryDownLoadAssetBundle() override;

  // Builds the index from every archive's text manifest (stops at the first unreadable one).
  void SetAssetBundleNameDictionary3();
  // Adds the assets a text manifest lists that lie directly in the archive's own folder.
  void AddAssetBundleDictionary(std::string_view strStreamInfo_, const std::string& strAssetBundleName_);
};

class AssetBundleLoaderResource : public AssetBundleLoaderBase {
 public:
  void InitAssetBunleLoader() override;
  void RetryCheckVersion() override;
  void DownloadAssetBundle(std::function<void()> OnComplete_) override;
  void RetryDownLoadAssetBundle() override;

  // Builds the index from "_manifestTotalInfo.json" over frames (it ends one frame after the
  // index is built); onEnd is called when it ends, also after a failure.
  void SetAssetBundleNameDictionary(std::function<void()> onEnd = {});
  // The index from the document's text (none of its faults stop the game: an unreadable or
  // malformed document leaves the index empty, with an error line). Answers false on a fault.
  bool BuildIndexFromText(std::string_view text, const std::string& source);

 private:
  Engine::Routine SetAssetBundleNameDictionaryRoutine(std::function<void()> onEnd);
  Engine::Routine DownloadRoutine(std::function<void()> OnComplete_);
};

}  // namespace WenloSoft
