// The bridges from the scene module to the resource archives:
//   ArchivePrefabSource    prefab documents (scenes, popups, screen objects) by name
//   ArchiveAssetResolver   {"sprite"|"texture"|"spriteSheet"|"prefab"|"asset": name} references
// Both load through the resource loader of the current ResourceManager, with dependencies.
// ContentWiring installs them into the scene manager.
#pragma once

#include "platform/scene/AssetRef.h"
#include "platform/scene/Prefab.h"

namespace WenloSoft {

class ArchivePrefabSource final : public Engine::PrefabSource {
 public:
  std::optional<Text> Read(std::string_view name) override;
};

class ArchiveAssetResolver final : public Engine::AssetResolver {
 public:
  std::shared_ptr<Engine::Asset> Resolve(const Engine::AssetRef& ref) override;
};

}  // namespace WenloSoft
