/*
 * Sorts an archive's entries by asset name once, at construction, then turns them into typed
 * assets on request. Load settles the kind, looks in the cache and hands over to LoadNow, or to
 * LoadSprite for a sprite, storing a successful result under name and kind. A sheet needs its
 * texture and a sprite needs its sheet, so those paths call Load again and the inner assets are
 * cached and shared as well. After Close nothing more can be loaded, since the zip reader is set
 * only by the constructor.
 */
#include "content/OpenedArchive.h"

#include <fmt/format.h>

#include "frame/WLDebug.h"
#include "platform/archive/EntryNames.h"
#include "platform/archive/ZipArchive.h"
#include "platform/json/Json.h"

namespace WenloSoft {

namespace {
// The size test must come first: sizes are unsigned, so for a shorter string the subtraction would
// wrap and compare would throw. For "menu.ktx2" and ".ktx2" it compares from 9 - 5 = 4. Case
// counts.
bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
// Entries that are pictures, sounds, videos or fonts: never read as text.
bool IsBinaryEntry(const std::string& entry) {
  for (const char* ext : {".ktx2", ".png", ".ogg", ".wav", ".mp3", ".mp4", ".ttf", ".otf"})
    if (EndsWith(entry, ext)) return true;
  return false;
}
}  // namespace

std::shared_ptr<OpenedArchive> OpenedArchive::Open(const std::string& path) {
  std::unique_ptr<Engine::ZipArchive> zip = Engine::ZipArchive::OpenFile(path);
  if (!zip) return nullptr;
  // The constructor is private, so std::make_shared cannot reach it.
  return std::shared_ptr<OpenedArchive>(new OpenedArchive(std::move(zip), path));
}

OpenedArchive::OpenedArchive(std::shared_ptr<Engine::ZipArchive> zip, std::string path)
    : _zip(std::move(zip)), _path(std::move(path)) {
  for (const Engine::ZipEntryInfo& entry : _zip->Entries()) {
    std::string name = Engine::AssetNameOf(entry.name);
    if (name.empty()) continue;
    // Entries that differ only after the name share one list: "menu.ktx2" and "menu.sheet.json"
    // both go under "menu". The name joins _order only while its list is still empty, so it
    // appears there once, at the place of its first entry.
    auto& list = _entries[name];
    if (list.empty()) _order.push_back(name);
    list.push_back(entry.name);
  }
}

OpenedArchive::~OpenedArchive() = default;

bool OpenedArchive::HasAsset(const std::string& assetName) const { return _entries.count(assetName) != 0; }

std::vector<std::string> OpenedArchive::AssetNames() const { return _order; }

std::optional<std::string> OpenedArchive::EntryWith(const std::string& assetName,
                                                    std::initializer_list<const char*> suffixes) const {
  auto it = _entries.find(assetName);
  if (it == _entries.end()) return std::nullopt;
  // Suffixes form the outer loop, so their order beats the archive's: with {".json", ".txt"},
  // "a.json" is chosen even if "a.txt" is stored before it.
  for (const char* suffix : suffixes)
    for (const std::string& entry : it->second)
      if (EndsWith(entry, suffix)) return entry;
  return std::nullopt;
}

std::optional<std::string> OpenedArchive::TextureEntry(const std::string& assetName) const {
  return EntryWith(assetName, {".ktx2"});
}

std::optional<std::vector<uint8_t>> OpenedArchive::ReadEntry(const std::string& entry) const {
  if (!_zip) return std::nullopt;
  return _zip->Read(entry);
}

// The order of the tests decides when a name has several entries. The sheet test must precede the
// texture test, for a sheet may share its picture's name, and also the ".json" test, because
// "menu.sheet.json" ends with ".json" too.
AssetKind OpenedArchive::NaturalKind(const std::string& assetName) const {
  if (EntryWith(assetName, {".prefab"})) return AssetKind::Prefab;
  if (EntryWith(assetName, {".asset"})) return AssetKind::ObjectAsset;
  if (EntryWith(assetName, {".sheet.json"})) return AssetKind::SpriteSheet;
  if (EntryWith(assetName, {".ktx2"})) return AssetKind::Texture;
  if (EntryWith(assetName, {".ogg", ".wav", ".mp3"})) return AssetKind::AudioClip;
  if (EntryWith(assetName, {".json", ".txt"})) return AssetKind::Text;
  if (HasAsset(assetName)) return AssetKind::Bytes;
  return AssetKind::Sprite;  // a name that is no entry can only be a sprite of a sheet
}

std::shared_ptr<Engine::Asset> OpenedArchive::Cached(const std::string& assetName, AssetKind kind) const {
  auto it = _cache.find({assetName, kind});
  return it == _cache.end() ? nullptr : it->second;
}

std::shared_ptr<Engine::Asset> OpenedArchive::Adopt(const std::string& assetName, AssetKind kind,
                                                    std::shared_ptr<Engine::Asset> asset) {
  // Once closed, the asset goes back to the caller uncached, so a late result does not refill the
  // cache that Close emptied.
  if (!asset || !_zip) return asset;
  // emplace leaves an existing element alone, so it->second is the earlier asset if there was one,
  // and callers must go on with the returned pointer rather than their own.
  auto [it, added] = _cache.emplace(std::make_pair(assetName, kind), asset);
  return it->second;
}

std::shared_ptr<Engine::Asset> OpenedArchive::Load(const std::string& assetName, AssetKind kind) {
  if (!_zip) return nullptr;
  // Any is resolved before the cache lookup, so a plain request and one naming the kind share the
  // same cached object.
  if (kind == AssetKind::Any) kind = NaturalKind(assetName);
  if (auto cached = Cached(assetName, kind)) return cached;
  std::shared_ptr<Engine::Asset> asset = kind == AssetKind::Sprite ? LoadSprite(assetName) : LoadNow(assetName, kind);
  // Failures are not remembered: the next request for the same asset reads and decodes again.
  if (asset) _cache[{assetName, kind}] = asset;
  return asset;
}

// Uses _zip unchecked; Load, its caller, has already returned when the archive is closed.
std::shared_ptr<Engine::Asset> OpenedArchive::LoadNow(const std::string& assetName, AssetKind kind) {
  auto readText = [&](const std::string& entry) -> std::optional<std::string> {
    // Every text of an archive is JSON (or a short note): one over the JSON reader's limit is
    // refused before its bytes are read.
    const Engine::ZipEntryInfo* info = _zip->Find(entry);
    if (info && info->size > Engine::Json::kMaxTextBytes) {
      WLDebug::LogError(fmt::format("{}: {} bytes, over the limit of {} for a text; not read", Where(entry), info->size,
                                    Engine::Json::kMaxTextBytes));
      return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> bytes = _zip->Read(entry);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
  };
  switch (kind) {
    case AssetKind::Text: {
      std::optional<std::string> entry = EntryWith(assetName, {".json", ".txt"});
      if (!entry) {
        auto it = _entries.find(assetName);
        // Fallback for a text under some other extension. The loop runs on after a match, so the
        // last entry that is not binary is taken.
        if (it != _entries.end())
          for (const std::string& e : it->second)
            if (!IsBinaryEntry(e)) entry = e;
      }
      if (!entry) return nullptr;
      std::optional<std::string> text = readText(*entry);
      if (!text) return nullptr;
      auto asset = std::make_shared<TextAsset>();
      asset->name = assetName;
      asset->text = std::move(*text);
      return asset;
    }
    case AssetKind::Bytes: {
      auto it = _entries.find(assetName);
      if (it == _entries.end()) return nullptr;
      // Takes the asset's first entry in archive order, whatever its extension. front() is valid
      // because the constructor creates a list only to put an entry in it.
      std::optional<std::vector<uint8_t>> bytes = _zip->Read(it->second.front());
      if (!bytes) return nullptr;
      auto asset = std::make_shared<BytesAsset>();
      asset->name = assetName;
      asset->bytes = std::move(*bytes);
      return asset;
    }
    case AssetKind::Texture: {
      std::optional<std::string> entry = TextureEntry(assetName);
      if (!entry) return nullptr;
      std::optional<std::vector<uint8_t>> bytes = _zip->Read(*entry);
      if (!bytes) return nullptr;
      return AssetDecode::DecodeTexture(assetName, *bytes, Where(*entry));
    }
    case AssetKind::SpriteSheet: {
      std::optional<std::string> entry = EntryWith(assetName, {".sheet.json"});
      if (!entry) return nullptr;
      std::optional<std::string> text = readText(*entry);
      if (!text) return nullptr;
      std::optional<std::string> textureName = AssetDecode::SheetTextureName(*text, Where(*entry));
      if (!textureName) return nullptr;
      // Going through Load rather than DecodeTexture lets the sheet share its pixels with direct
      // requests for the same texture.
      auto texture = std::dynamic_pointer_cast<Texture>(Load(*textureName, AssetKind::Texture));
      if (!texture) {
        WLDebug::LogError(fmt::format("Sprite sheet {}: texture \"{}\" is not in the archive", Where(*entry), *textureName));
        return nullptr;
      }
      return AssetDecode::ParseSpriteSheet(assetName, *text, texture, Where(*entry));
    }
    case AssetKind::AudioClip: {
      std::optional<std::string> entry = EntryWith(assetName, {".ogg", ".wav", ".mp3"});
      if (!entry) return nullptr;
      std::optional<std::vector<uint8_t>> bytes = _zip->Read(*entry);
      if (!bytes) return nullptr;
      Engine::AudioClipPtr clip = Engine::AudioClip::FromBytes(assetName, *bytes);
      if (!clip) return nullptr;
      auto asset = std::make_shared<AudioClipAsset>();
      asset->name = assetName;
      asset->clip = std::move(clip);
      return asset;
    }
    case AssetKind::ObjectAsset: {
      std::optional<std::string> entry = EntryWith(assetName, {".asset"});
      if (!entry) return nullptr;
      std::optional<std::string> text = readText(*entry);
      if (!text) return nullptr;
      return AssetDecode::ParseObjectAsset(assetName, *text, Where(*entry));
    }
    case AssetKind::Prefab: {
      std::optional<std::string> entry = EntryWith(assetName, {".prefab"});
      if (!entry) return nullptr;
      std::optional<std::string> text = readText(*entry);
      if (!text) return nullptr;
      auto asset = std::make_shared<PrefabAsset>();
      asset->name = assetName;
      asset->text = std::move(*text);
      asset->origin = Where(*entry);
      return asset;
    }
    case AssetKind::Any:
    case AssetKind::Sprite:
      break;
  }
  return nullptr;
}

std::shared_ptr<Engine::Asset> OpenedArchive::LoadSprite(const std::string& spriteName) {
  // The first sprite request loads every sheet of the archive, textures included, and leaves them
  // cached. A sheet that fails here is left out of the index until the archive is closed, so its
  // sprites are not found even if the sheet loads later.
  if (!_spriteSheets) {
    // Which sheet holds which sprite: read once per opening, from every sheet's JSON.
    _spriteSheets.emplace();
    for (const std::string& name : _order) {
      if (!EntryWith(name, {".sheet.json"})) continue;
      auto sheet = std::dynamic_pointer_cast<SpriteSheet>(Load(name, AssetKind::SpriteSheet));
      if (!sheet) continue;
      // emplace keeps the first owner: if two sheets hold a sprite of the same name, the one
      // earlier in _order supplies it.
      for (const auto& sprite : sheet->sprites) _spriteSheets->emplace(sprite->name, name);
    }
  }
  auto it = _spriteSheets->find(spriteName);
  if (it == _spriteSheets->end()) return nullptr;
  auto sheet = std::dynamic_pointer_cast<SpriteSheet>(Load(it->second, AssetKind::SpriteSheet));
  if (!sheet) return nullptr;
  // The sheet holds its sprites as const while the cache stores non-const assets, hence the cast.
  // It is the sheet's own object, not a copy, and a null from Find stays null.
  return std::const_pointer_cast<Sprite>(sheet->Find(spriteName));
}

// _entries and _order are kept, so HasAsset, AssetNames and NaturalKind still answer after
// closing, while Load and ReadEntry return nothing.
void OpenedArchive::Close() {
  _cache.clear();
  _spriteSheets.reset();
  _zip.reset();
}

}  // namespace WenloSoft
