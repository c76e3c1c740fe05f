/*
 * Fetches popup prefabs from the resource loader, makes instances of them and gives them back. The
 * popup stack calls Load first and passes the arrived prefab to Instantiate; it calls Release when
 * no usable popup came of it.
 */
#include "frame/popups/PopupTemplates.h"

#include "content/Assets.h"
#include "content/ResourceManager.h"
#include "frame/WLDebug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace WenloSoft::PopupTemplates {

namespace {
AssetBundleLoaderResource* Loader() {
  ResourceManager* manager = ResourceManager::InstanceIfAny();
  return manager ? manager->assetBundleLoaderResource.get() : nullptr;
}
}  // namespace

void Load(const std::string& strClass, std::function<void(std::shared_ptr<PrefabAsset>)> onArrived) {
  AssetBundleLoaderResource* loader = Loader();
  if (!loader || strClass.empty()) {
    // Answers before Load returns, so a caller must be ready for its callback to run inside the
    // call.
    onArrived(nullptr);
    return;
  }
  // The loader may answer through either action; the popup hears once.
  auto once = std::make_shared<std::function<void(std::shared_ptr<PrefabAsset>)>>(std::move(onArrived));
  auto answer = [once](std::shared_ptr<PrefabAsset> prefab) {
    // The shared action is emptied before it runs, so a second answer, even one made from inside
    // the action, finds nothing to call.
    auto action = std::exchange(*once, {});
    if (action) action(std::move(prefab));
  };
  loader->GetAssetFromAssetBundleAsync<PrefabAsset>(strClass, true, answer, [answer] { answer(nullptr); });
}

Engine::Component* Instantiate(const PrefabAsset& prefab, const std::string& strClass,
                               Engine::GameObject* parent) {
  Engine::GameObject* object = prefab.Instantiate(parent);
  if (!object) return nullptr;
  const auto& registry = Engine::ComponentRegistry::Instance();
  for (const auto& component : object->components()) {
    // Only components on the root are compared, by registered name. A class that was not
    // registered under this name is not found, and the new instance is destroyed.
    const std::string* name = registry.NameOf(*component);
    if (name && *name == strClass) return component.get();
  }
  WLDebug::LogError("Popup " + strClass + " has no component " + strClass + " on its root");
  Engine::GameObject::Destroy(object);
  return nullptr;
}

void Release(const std::string& strClass) {
  if (AssetBundleLoaderResource* loader = Loader()) loader->UnloadAsset(strClass);
}

}  // namespace WenloSoft::PopupTemplates
