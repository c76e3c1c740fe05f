// ResourceManager: the persistent scene singleton that owns both archive loaders, the JSON-data
// loader (tables, configuration) and the resource loader (everything else).
//   ResourceManager::Instance()->Initialize();
//   auto text = ResourceManager::Instance()->assetBundleLoaderJsonData->GetAssetFromAssetBundle<TextAsset>(
//       "episode", true, false);
#pragma once

#include <memory>

#include "content/AssetBundleLoaders.h"
#include "frame/WLSceneSingleton.h"

namespace WenloSoft {

class ResourceManager : public WLSceneSingleton<ResourceManager> {
 public:
  // Makes both loaders (once) and runs their set-up.
  void Initialize();
  // Closes every archive of both families.
  void UnloadAll();

  std::unique_ptr<AssetBundleLoaderJsonData> assetBundleLoaderJsonData;
  std::unique_ptr<AssetBundleLoaderResource> assetBundleLoaderResource;

  void WenloAwake() override;
  void Term() override;
};

}  // namespace WenloSoft
