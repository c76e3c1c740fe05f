// The assets the archive loaders hand out, one class per kind. Each has its kind as kKind so
// GetAssetFromAssetBundle<T> knows what to load:
//   TextAsset     "name.json" (and other text files): the text
//   BytesAsset    any entry: its bytes
//   Texture       "name.ktx2": decoded RGBA8 pixels, kept so the renderer can upload them when
//                 first drawn (texture id 0 until then)
//   SpriteSheet   "name.sheet.json" + its texture: the texture and its named sprites
//   Sprite        one named sprite of a sheet (found by the sprite's own name)
//   AudioClipAsset "name.ogg" / ".wav" / ".mp3": a decoded Engine::AudioClip
//   ObjectAsset   "name.asset": a JSON object with "type" and typed members / reference objects
//   PrefabAsset   "name.prefab": a screen-object template, instantiated into GameObjects
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/AssetBundleTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/json/Json.h"
#include "platform/scene/AssetRef.h"
#include "platform/ui/UiAssets.h"

namespace Engine {
class GameObject;
}

namespace WenloSoft {

class TextAsset : public Engine::Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Text;
  std::string name;
  std::string text;
};

class BytesAsset : public Engine::Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Bytes;
  std::string name;
  std::vector<uint8_t> bytes;
};

class Texture : public Engine::TextureAsset {
 public:
  static constexpr AssetKind kKind = AssetKind::Texture;
  bool srgb = false;
  // width * height * 4 bytes, rows top to bottom; shared with the sprites of its sheet.
  std::shared_ptr<const std::vector<uint8_t>> pixels;
  // The UI uploads these on first draw.
  const std::vector<uint8_t>* PixelsForUpload() const override { return pixels.get(); }
};

class Sprite : public Engine::SpriteAsset {
 public:
  static constexpr AssetKind kKind = AssetKind::Sprite;
  std::shared_ptr<const Texture> sheetTexture;  // the pixels the sprite's frame points into
  float x = 0, y = 0, w = 0, h = 0;             // rectangle in texture pixels, top-left origin
  const Engine::TextureAsset* SourceTexture() const override { return sheetTexture.get(); }
};

class SpriteSheet : public Engine::Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::SpriteSheet;
  std::string name;
  std::shared_ptr<const Texture> texture;
  std::vector<std::shared_ptr<const Sprite>> sprites;  // in sheet order
  std::shared_ptr<const Sprite> Find(const std::string& spriteName) const;
};

class AudioClipAsset : public Engine::Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::AudioClip;
  std::string name;
  Engine::AudioClipPtr clip;
};

class ObjectAsset : public Engine::Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::ObjectAsset;
  std::string name;
  std::string type;
  Engine::Json::Value members;  // the whole object, "type" included
  // A member read as a reference object; an empty reference when absent or not one.
  Engine::AssetRef Reference(const std::string& member) const;
  // Fills a record from the members (by member name).
  template <class T>
  void Fill(T& record, Engine::Json::FieldIssues* issues = nullptr) const {
    Engine::Json::Fill(members, record, issues);
  }
};

class PrefabAsset : public Engine::Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Prefab;
  std::string name;
  std::string text;    // the template's JSON
  std::string origin;  // "<archive path>:<entry>" for error lines
  // A new screen object from the template under parent (none: a root of the active scene).
  Engine::GameObject* Instantiate(Engine::GameObject* parent = nullptr) const;
};

// Decoding of one asset from its entries' bytes (main thread or a worker; no shared state).
namespace AssetDecode {
std::shared_ptr<Texture> DecodeTexture(const std::string& name, const std::vector<uint8_t>& ktx2,
                                       const std::string& where);
// The sheet JSON with its already decoded texture; none (logged) when malformed.
std::shared_ptr<SpriteSheet> ParseSpriteSheet(const std::string& name, std::string_view json,
                                              std::shared_ptr<const Texture> texture, const std::string& where);
// The "texture" member of a sheet document (the asset name of its picture), or none.
std::optional<std::string> SheetTextureName(std::string_view json, const std::string& where);
std::shared_ptr<ObjectAsset> ParseObjectAsset(const std::string& name, std::string_view json, const std::string& where);
}  // namespace AssetDecode

}  // namespace WenloSoft
