#include "content/ContentWiring.h"

#include <memory>

#include "content/ArchiveSources.h"
#include "content/ResourceManager.h"
#include "data/DataSeams.h"
#include "frame/MainThreadQueue.h"
#include "platform/scene/SceneManager.h"

namespace WenloSoft {

void ConnectContent(ResourceManager& manager) {
  manager.Initialize();
  SetTextAssetSource([](const std::string& assetName) -> std::optional<std::string> {
    ResourceManager* rm = ResourceManager::InstanceIfAny();
    if (!rm || !rm->assetBundleLoaderJsonData) return std::nullopt;
    AssetBundleLoaderJsonData& loader = *rm->assetBundleLoaderJsonData;
    auto text = loader.GetAssetFromAssetBundle<TextAsset>(assetName, true, true);
    if (!text) return std::nullopt;
    std::string copy = text->text;
    loader.UnloadAsset(assetName);
    return copy;
  });
  SetFixedStepRunner([](std::function<void()> action) { MainThreadQueue::Instance()->AddThread(std::move(action)); });
  Engine::Scenes().SetPrefabSource(std::make_shared<ArchivePrefabSource>());
  Engine::Scenes().SetAssetResolver(std::make_shared<ArchiveAssetResolver>());
}

void DisconnectContent() {
  SetTextAssetSource({});
  SetFixedStepRunner({});
  Engine::Scenes().SetPrefabSource(nullptr);
  Engine::Scenes().SetAssetResolver(nullptr);
}

}  // namespace WenloSoft
