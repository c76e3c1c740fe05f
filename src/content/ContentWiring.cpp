#include "content/ContentWiring.h"

#include <memory>
#include <string>
#include <vector>

#include "content/ArchiveSources.h"
#include "content/ResourceManager.h"
#include "data/DataSeams.h"
#include "frame/MainThreadQueue.h"
#include "platform/core/MainThread.h"
#include "platform/scene/SceneManager.h"

namespace WenloSoft {

namespace {
// The texts fetched in one frame are released together at the start of the next: the data
// tables are read one after another in one go, and this way they share one opening of their
// archive instead of closing and opening it again for every table.
void ReleaseTextAssetSoon(const std::string& assetName) {
  static std::vector<std::string> pending;
  pending.push_back(assetName);
  if (pending.size() > 1) return;
  Engine::MainThread::Post([] {
    std::vector<std::string> names;
    names.swap(pending);
    ResourceManager* rm = ResourceManager::InstanceIfAny();
    if (!rm || !rm->assetBundleLoaderJsonData) return;
    for (const std::string& name : names) rm->assetBundleLoaderJsonData->UnloadAsset(name);
  });
}
}  // namespace

void ConnectContent(ResourceManager& manager) {
  manager.Initialize();
  SetTextAssetSource([](const std::string& assetName) -> std::optional<std::string> {
    ResourceManager* rm = ResourceManager::InstanceIfAny();
    if (!rm || !rm->assetBundleLoaderJsonData) return std::nullopt;
    AssetBundleLoaderJsonData& loader = *rm->assetBundleLoaderJsonData;
    auto text = loader.GetAssetFromAssetBundle<TextAsset>(assetName, true, true);
    if (!text) return std::nullopt;
    std::string copy = text->text;
    ReleaseTextAssetSoon(assetName);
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
