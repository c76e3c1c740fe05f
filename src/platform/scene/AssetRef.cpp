/*
 * Converts asset references to and from one-member JSON objects through a single table of kind
 * names, and passes non-empty references to the resolver held by the scene manager.
 */
#include "platform/scene/AssetRef.h"

#include "platform/scene/SceneManager.h"

namespace Engine {

namespace {
struct KindName {
  AssetRef::Kind kind;
  const char* key;
};
// Reading and writing share this table, so a new kind needs a row here. None has no row, which is
// why KindKey falls through to "".
constexpr KindName kKinds[] = {{AssetRef::Kind::Sprite, "sprite"},
                               {AssetRef::Kind::Texture, "texture"},
                               {AssetRef::Kind::Asset, "asset"},
                               {AssetRef::Kind::Prefab, "prefab"},
                               {AssetRef::Kind::SpriteSheet, "spriteSheet"}};
}  // namespace

const char* AssetRef::KindKey(Kind kind) {
  for (auto& k : kKinds)
    if (k.kind == kind) return k.key;
  return "";
}

bool ReadScalar(const Json::Value& v, AssetRef& out) {
  if (v.is_null()) {
    out = {};
    return true;
  }
  // Exactly one member is allowed. On each false return, out is left unchanged.
  if (!v.is_object() || v.size() != 1) return false;
  for (auto& k : kKinds) {
    auto it = v.find(k.key);
    if (it == v.end()) continue;
    if (!it->is_string()) return false;
    out.kind = k.kind;
    out.name = it->get<std::string>();
    return true;
  }
  return false;
}

void to_json(Json::Value& j, const AssetRef& ref) {
  // Tests the kind alone: a reference with a kind but an empty name is still written as an object.
  if (ref.kind == AssetRef::Kind::None) {
    j = nullptr;
    return;
  }
  j = Json::Value::object();
  j[AssetRef::KindKey(ref.kind)] = ref.name;
}

std::shared_ptr<Asset> ResolveAsset(const AssetRef& ref) {
  if (ref.empty()) return nullptr;
  AssetResolver* resolver = Scenes().assetResolver();
  if (!resolver) return nullptr;
  return resolver->Resolve(ref);
}

}  // namespace Engine
