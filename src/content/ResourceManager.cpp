/*
 * Creates, sets up and tears down the two archive loaders, on an object that survives scene
 * changes.
 */
#include "content/ResourceManager.h"

namespace WenloSoft {

void ResourceManager::WenloAwake() { Engine::GameObject::DontDestroyOnLoad(gameObject()); }

void ResourceManager::Term() {
  // Must precede the resets, because UnloadAll skips null loaders.
  UnloadAll();
  assetBundleLoaderJsonData.reset();
  assetBundleLoaderResource.reset();
}

void ResourceManager::Initialize() {
  // A repeated call keeps existing loaders but runs their set-up again; after Term it makes new
  // ones.
  if (!assetBundleLoaderJsonData) assetBundleLoaderJsonData = std::make_unique<AssetBundleLoaderJsonData>();
  if (!assetBundleLoaderResource) assetBundleLoaderResource = std::make_unique<AssetBundleLoaderResource>();
  assetBundleLoaderJsonData->InitAssetBunleLoader();
  assetBundleLoaderResource->InitAssetBunleLoader();
}

void ResourceManager::UnloadAll() {
  if (assetBundleLoaderJsonData) assetBundleLoaderJsonData->UnloadAllAssetBundle(true);
  if (assetBundleLoaderResource) assetBundleLoaderResource->UnloadAllAssetBundle(true);
}

}  // namespace WenloSoft
