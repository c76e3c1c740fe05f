/*
 * Answers the scene module's requests for prefab text and assets out of the resource archives.
 * Both entry points fetch the loader anew on each call and keep no state of their own, so they
 * follow whichever ResourceManager is current and answer none while there is none.
 */
#include "content/ArchiveSources.h"

#include "content/ResourceManager.h"
#include "frame/WLDebug.h"

namespace WenloSoft {

namespace {
// The pointer is borrowed: the manager keeps ownership, so callers use it within one call and do
// not store it.
AssetBundleLoaderResource* ResourceLoader() {
  ResourceManager* manager = ResourceManager::InstanceIfAny();
  return manager ? manager->assetBundleLoaderResource.get() : nullptr;
}
}  // namespace

std::optional<Engine::PrefabSource::Text> ArchivePrefabSource::Read(std::string_view name) {
  AssetBundleLoaderResource* loader = ResourceLoader();
  if (!loader) return std::nullopt;
  auto prefab = loader->GetAssetFromAssetBundle<PrefabAsset>(std::string(name), true, true);
  if (!prefab) return std::nullopt;
  return Text{prefab->text, prefab->origin};
}

std::shared_ptr<Engine::Asset> ArchiveAssetResolver::Resolve(const Engine::AssetRef& ref) {
  AssetBundleLoaderResource* loader = ResourceLoader();
  // These two cases answer null silently; only a lookup that was really tried and found nothing is
  // logged below.
  if (!loader || ref.empty()) return nullptr;
  AssetKind kind = AssetKind::Any;
  switch (ref.kind) {
    case Engine::AssetRef::Kind::Sprite: kind = AssetKind::Sprite; break;
    case Engine::AssetRef::Kind::Texture: kind = AssetKind::Texture; break;
    case Engine::AssetRef::Kind::SpriteSheet: kind = AssetKind::SpriteSheet; break;
    case Engine::AssetRef::Kind::Prefab: kind = AssetKind::Prefab; break;
    // A reference without a specific kind is looked up by name alone, while {"sprite": name} asks
    // for AssetKind::Sprite.
    case Engine::AssetRef::Kind::Asset:
    case Engine::AssetRef::Kind::None: kind = AssetKind::Any; break;
  }
  std::shared_ptr<Engine::Asset> asset = loader->GetAsset(ref.name, kind, true, true);
  if (!asset) WLDebug::LogError(std::string("Asset reference not found: ") + Engine::AssetRef::KindKey(ref.kind) + " \"" + ref.name + "\"");
  return asset;
}

}  // namespace WenloSoft
