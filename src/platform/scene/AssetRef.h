// References from prefabs and object assets to other assets, kept unresolved until used:
// {"sprite":"btn_close"}, {"texture":"HideStage_7_color"}, {"asset":"SoundInfo"},
// {"prefab":"Name"}, {"spriteSheet":"HideStage_7_sprites"}. A component field of type AssetRef
// reads and writes these objects. The archive loader plugs in an AssetResolver (through
// SceneManager::SetAssetResolver) that turns a reference into a loaded asset.
#pragma once

#include <memory>
#include <string>

#include "platform/json/Json.h"

namespace Engine {

struct AssetRef {
  enum class Kind { None, Sprite, Texture, Asset, Prefab, SpriteSheet };
  Kind kind = Kind::None;
  std::string name;
  bool empty() const { return kind == Kind::None || name.empty(); }
  bool operator==(const AssetRef&) const = default;
  // The JSON member naming the kind ("sprite", ...); "" for None.
  static const char* KindKey(Kind kind);
};

// Base of every loaded asset handed out by a resolver (sprites, textures, audio clips, texts).
class Asset {
 public:
  virtual ~Asset() = default;
};

class AssetResolver {
 public:
  virtual ~AssetResolver() = default;
  // Answers the asset, or none (after logging) when it cannot be found or loaded.
  virtual std::shared_ptr<Asset> Resolve(const AssetRef& ref) = 0;
};

// Reads a reference object; null reads as an empty reference. False for anything else.
bool ReadScalar(const Json::Value& v, AssetRef& out);
// An empty reference writes null.
void to_json(Json::Value& j, const AssetRef& ref);

// Resolves through the current scene manager's resolver and casts to T; none when there is no
// resolver, the reference is empty, or the asset is of another type.
std::shared_ptr<Asset> ResolveAsset(const AssetRef& ref);
template <class T>
std::shared_ptr<T> ResolveAsset(const AssetRef& ref) {
  return std::dynamic_pointer_cast<T>(ResolveAsset(ref));
}

}  // namespace Engine

namespace Engine::Json::detail {
template <>
struct ScalarName<Engine::AssetRef> {
  static constexpr const char* value = "a reference object";
};
}  // namespace Engine::Json::detail
