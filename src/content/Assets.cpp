/*
 * Turns the raw contents of archives into asset objects: KTX2 data into pixel buffers, and JSON
 * into sprite sheets or object assets. A sprite sheet takes two steps, since its JSON names the
 * texture it needs: SheetTextureName reads that name, and ParseSpriteSheet is then given the
 * loaded texture. A document that cannot be used gives null or no value, while a single bad sprite
 * is only left out of its sheet. The where text serves to name the source in error lines.
 */
#include "content/Assets.h"

#include <fmt/format.h>

#include "frame/WLDebug.h"
#include "platform/archive/Ktx2.h"
#include "platform/archive/SpriteSheetDocument.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneManager.h"

namespace WenloSoft {

const char* AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Any: return "asset";
    case AssetKind::Text: return "text";
    case AssetKind::Bytes: return "bytes";
    case AssetKind::Texture: return "texture";
    case AssetKind::SpriteSheet: return "sprite sheet";
    case AssetKind::Sprite: return "sprite";
    case AssetKind::AudioClip: return "audio clip";
    case AssetKind::ObjectAsset: return "object asset";
    case AssetKind::Prefab: return "prefab";
  }
  // Reached only by a value outside the enumeration. The switch has no default label, so a
  // compiler can warn about a kind added without a case.
  return "asset";
}

// Searches in sheet order, so the first of several sprites with the same name is the one found.
std::shared_ptr<const Sprite> SpriteSheet::Find(const std::string& spriteName) const {
  for (const auto& sprite : sprites)
    if (sprite->name == spriteName) return sprite;
  return nullptr;
}

// A member that does not exist gives a default AssetRef, with no log line.
Engine::AssetRef ObjectAsset::Reference(const std::string& member) const {
  Engine::AssetRef ref;
  auto it = members.find(member);
  if (it != members.end()) Engine::ReadScalar(*it, ref);
  return ref;
}

// The prefab is kept as text and handed over anew on each call, together with its origin.
Engine::GameObject* PrefabAsset::Instantiate(Engine::GameObject* parent) const {
  return Engine::Scenes().prefabs().InstantiateText(text, origin, parent);
}

namespace AssetDecode {

std::shared_ptr<Texture> DecodeTexture(const std::string& name, const std::vector<uint8_t>& ktx2,
                                       const std::string& where) {
  // One decoder per thread keeps its zstd context warm; the pixels go to the texture's own
  // buffer because the texture keeps them until the renderer uploads them.
  thread_local Engine::Ktx2Decoder decoder;
  auto pixels = std::make_shared<std::vector<uint8_t>>();
  std::optional<Engine::Ktx2Image> image = decoder.DecodeInto(ktx2, where, *pixels);
  // No log line is written here; the decoder was given the source name.
  if (!image) return nullptr;
  auto texture = std::make_shared<Texture>();
  texture->name = name;
  texture->width = static_cast<int>(image->width);
  texture->height = static_cast<int>(image->height);
  texture->srgb = image->srgb;
  // Hands the buffer over without copying the pixels.
  texture->pixels = std::move(pixels);
  return texture;
}

// Parses the whole document but takes only the texture's name from it, so that the texture can be
// loaded before ParseSpriteSheet runs.
std::optional<std::string> SheetTextureName(std::string_view json, const std::string& where) {
  Engine::Json::ParseError error;
  std::optional<Engine::Json::Value> doc = Engine::Json::Parse(json, &error);
  if (!doc) {
    WLDebug::LogError(fmt::format("Sprite sheet {}: {}", where, error.ToString()));
    return std::nullopt;
  }
  auto it = doc->find("texture");
  // The order matters: the iterator is read only after it is known to point at a member of an
  // object. Both [] and {"texture": 5} end here.
  if (!doc->is_object() || it == doc->end() || !it->is_string()) {
    WLDebug::LogError(fmt::format("Sprite sheet {}: no \"texture\" name", where));
    return std::nullopt;
  }
  return it->get<std::string>();
}

std::shared_ptr<SpriteSheet> ParseSpriteSheet(const std::string& name, std::string_view json,
                                              std::shared_ptr<const Texture> texture, const std::string& where) {
  Engine::Json::ParseError error;
  std::optional<Engine::Json::Value> doc = Engine::Json::Parse(json, &error);
  if (!doc || !doc->is_object()) {
    // Tells two faults apart: text that does not parse logs the parser's error, while valid JSON
    // such as [1] logs "not an object".
    WLDebug::LogError(fmt::format("Sprite sheet {}: {}", where, doc ? "not an object" : error.ToString()));
    return nullptr;
  }
  // Without a texture there is no size to check the sprites against, so there is no sheet; no line
  // is logged for it.
  if (!texture) return nullptr;
  Engine::SpriteSheetDocument sheet;
  Engine::Json::FieldIssues issues;
  // Faulty fields are logged but do not reject the sheet; the sprites that were read go on to the
  // checks below.
  Engine::Json::Fill(*doc, sheet, &issues);
  for (const auto& issue : issues) WLDebug::LogError(fmt::format("Sprite sheet {}: {}: {}", where, issue.member, issue.reason));

  auto out = std::make_shared<SpriteSheet>();
  out->name = name;
  out->texture = texture;
  // The right and bottom edges may touch the texture's edge: at width 256, x 200 with w 56 fits,
  // and w 57 is left out. The sums are taken in 64 bits so that huge values cannot overflow and
  // slip through. An empty name or a size of zero or less is dropped with the same message.
  for (const Engine::SheetSprite& s : sheet.sprites) {
    // A rectangle outside the picture would sample outside the texture: left out.
    if (s.name.empty() || s.w <= 0 || s.h <= 0 || s.x < 0 || s.y < 0 || int64_t(s.x) + s.w > texture->width ||
        int64_t(s.y) + s.h > texture->height) {
      WLDebug::LogError(fmt::format("Sprite sheet {}: sprite \"{}\" lies outside its {}x{} texture", where, s.name,
                                    texture->width, texture->height));
      continue;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = s.name;
    sprite->sheetTexture = texture;
    sprite->x = static_cast<float>(s.x);
    sprite->y = static_cast<float>(s.y);
    sprite->w = static_cast<float>(s.w);
    sprite->h = static_cast<float>(s.h);
    std::vector<int> b = s.border;
    // Makes b[0] to b[3] valid whatever the document gave: a border of [4] becomes 4, 0, 0, 0, an
    // absent one all zeros, and values after the fourth are cut off.
    b.resize(4, 0);
    sprite->frame = Engine::SpriteFrame::FromSheet(texture->width, texture->height, sprite->x, sprite->y, sprite->w,
                                                   sprite->h, static_cast<float>(b[0]), static_cast<float>(b[1]),
                                                   static_cast<float>(b[2]), static_cast<float>(b[3]));
    // With fewer than two values the sprite keeps its default pivot.
    if (s.pivot.size() >= 2) sprite->pivot = Engine::Vector2{s.pivot[0], s.pivot[1]};
    out->sprites.push_back(std::move(sprite));
  }
  return out;
}

std::shared_ptr<ObjectAsset> ParseObjectAsset(const std::string& name, std::string_view json,
                                              const std::string& where) {
  Engine::Json::ParseError error;
  std::optional<Engine::Json::Value> doc = Engine::Json::Parse(json, &error);
  if (!doc || !doc->is_object()) {
    WLDebug::LogError(fmt::format("Object asset {}: {}", where, doc ? "not an object" : error.ToString()));
    return nullptr;
  }
  auto out = std::make_shared<ObjectAsset>();
  out->name = name;
  auto type = doc->find("type");
  // The type is optional: if it is missing or not a string, the asset is still made and keeps its
  // default type.
  if (type != doc->end() && type->is_string()) out->type = type->get<std::string>();
  // Comes last because it moves the document away, after which the type iterator must not be used.
  // The members still include "type" itself.
  out->members = std::move(*doc);
  return out;
}

}  // namespace AssetDecode

}  // namespace WenloSoft
