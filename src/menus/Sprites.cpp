/*
 * Fetches the lobby's picture sets from the resource archives and turns each archive object into
 * shared, ordered lists. Load starts an asynchronous request, Store checks and converts the object
 * that arrives, and only after a successful Store does the caller's action run. A set counts as
 * loaded once its pointer is filled, so a failed attempt leaves it open to a new request. The
 * _pending bits mark requests under way, and the _alive flag keeps late answers off a destroyed
 * object.
 */
#include "menus/Sprites.h"

#include <fmt/format.h>

#include "content/Assets.h"
#include "content/ResourceManager.h"
#include "frame/WLDebug.h"
#include "platform/scene/AssetRef.h"
#include "platform/ui/UiAssets.h"

namespace WenloSoft {

namespace {

using Value = Engine::Json::Value;

// The enumerator's position is the bit: Gallery gives 1, Music (position 3) gives 8, Wallpaper 16.
// The 32-bit mask has room for 32 sets.
uint32_t Bit(LobbyPictureSet set) {
  return 1u << static_cast<uint32_t>(set);
}

// The references of a list as pictures; an entry that does not resolve stays empty.
Sprites ReadSprites(const Value& list, const std::string& where, int& missing) {
  Sprites out;
  if (!list.is_array()) return out;
  for (const Value& item : list) {
    Engine::AssetRef ref;
    SpriteRef sprite;
    if (Engine::ReadScalar(item, ref) && ref.kind == Engine::AssetRef::Kind::Sprite && !ref.empty())
      sprite = Engine::ResolveAsset<Engine::SpriteAsset>(ref);
    // Each bad entry is counted and still appended as an empty picture: three references with a
    // broken second one give three entries, an empty one at index 1, and missing grows by 1. The
    // count runs on across calls, so one total covers a whole set.
    if (!sprite) ++missing;
    out.sprites.push_back(std::move(sprite));
  }
  (void)where;
  return out;
}

// The result points into the object's own data and is valid only while that object lives. An
// absent member and one that is not an array both give null.
const Value* Member(const ObjectAsset& object, const char* name) {
  if (!object.members.is_object()) return nullptr;
  auto it = object.members.find(name);
  return it != object.members.end() && it->is_array() ? &*it : nullptr;
}

const char* TypeOf(LobbyPictureSet set) {
  switch (set) {
    case LobbyPictureSet::MemoryPreview:
      return "MemoryPreviewSprites";
    case LobbyPictureSet::Music:
      return "MusicImages";
    default:
      return "Sprites";
  }
}

}  // namespace

SpriteRef Sprites::GetSprite(int index) const {
  // The index counts from 0: with five pictures, 0 to 4 are valid and 5 gives none.
  if (index < 0 || index >= count()) return nullptr;
  return sprites[static_cast<size_t>(index)];
}

SpriteRef Sprites::GetSprite(std::string_view name) const {
  for (const SpriteRef& sprite : sprites)
    if (sprite && sprite->name == name) return sprite;
  return nullptr;
}

const char* LobbyPictureSets::ObjectName(LobbyPictureSet set) {
  switch (set) {
    case LobbyPictureSet::Gallery:
      return "GalleryImages";
    case LobbyPictureSet::Memory:
      return "MemoryImages";
    case LobbyPictureSet::MemoryPreview:
      return "MemoryPreviewImages";
    case LobbyPictureSet::Music:
      return "MusicImages";
    case LobbyPictureSet::Wallpaper:
      return "WallpaperImages";
  }
  return "";
}

bool LobbyPictureSets::IsLoaded(LobbyPictureSet set) const {
  switch (set) {
    case LobbyPictureSet::Gallery:
      return spritesGallery != nullptr;
    case LobbyPictureSet::Memory:
      return spritesMemory != nullptr;
    case LobbyPictureSet::MemoryPreview:
      return spritesMemoryPreview != nullptr;
    case LobbyPictureSet::Music:
      // The covers alone stand for the whole music set, because Store fills musicAudioClips just
      // before spritesMusic.
      return spritesMusic != nullptr;
    case LobbyPictureSet::Wallpaper:
      return spritesWallpaper != nullptr;
  }
  return false;
}

// A request may outlive this object. Its callback holds only a weak pointer to the flag, so it
// stops either because the flag is gone or because it reads false.
LobbyPictureSets::~LobbyPictureSets() {
  *_alive = false;
}

// The type and the main list are checked before any member changes, so a refusal leaves the set as
// it was. Entries that cannot be found do not make it fail.
bool LobbyPictureSets::Store(LobbyPictureSet set, const ObjectAsset& object) {
  const std::string name = ObjectName(set);
  if (object.type != TypeOf(set)) {
    WLDebug::LogError(
        fmt::format("Picture set {}: its type is \"{}\", not {}", name, object.type, TypeOf(set)));
    return false;
  }
  const Value* list = Member(object, "sprites");
  if (!list) {
    WLDebug::LogError(fmt::format("Picture set {}: it has no list \"sprites\"", name));
    return false;
  }
  int missing = 0;
  if (set == LobbyPictureSet::MemoryPreview) {
    auto preview = std::make_shared<MemoryPreviewSprites>();
    for (const Value& episode : *list) {
      const Value* frames =
          episode.is_object() && episode.contains("sprites") ? &episode["sprites"] : nullptr;
      // An episode without frames still takes its place as an empty set, so the later episodes
      // keep their index. It adds one to missing, however many frames it should have had.
      preview->sprites.push_back(frames ? ReadSprites(*frames, name, missing) : Sprites{});
      if (!frames) ++missing;
    }
    // The locked pictures are optional: without this list the set is stored with disableSprites
    // empty.
    if (const Value* locked = Member(object, "disableSprites"))
      preview->disableSprites = ReadSprites(*locked, name, missing);
    spritesMemoryPreview = std::move(preview);
  } else {
    auto sprites = std::make_shared<Sprites>(ReadSprites(*list, name, missing));
    switch (set) {
      case LobbyPictureSet::Gallery:
        spritesGallery = sprites;
        break;
      case LobbyPictureSet::Memory:
        spritesMemory = sprites;
        break;
      case LobbyPictureSet::Wallpaper:
        spritesWallpaper = sprites;
        break;
      case LobbyPictureSet::Music: {
        auto clips = std::make_shared<MusicAudioClips>();
        if (const Value* tracks = Member(object, "audioClips"))
          for (const Value& item : *tracks) {
            Engine::AssetRef ref;
            const bool ok = Engine::ReadScalar(item, ref) && !ref.empty();
            if (!ok) ++missing;
            // An unreadable track becomes an empty name, which keeps the later tracks in step with
            // their covers. Covers and tracks share one count: one bad cover and two bad tracks
            // are logged as 3.
            clips->audioClips.push_back(ok ? ref.name : std::string());
          }
        musicAudioClips = std::move(clips);
        spritesMusic = sprites;
        break;
      }
      case LobbyPictureSet::MemoryPreview:
        break;
    }
  }
  if (missing > 0)
    WLDebug::LogError(fmt::format(
        "Picture set {}: {} of its entries cannot be found; their items show no picture", name, missing));
  return true;
}

void LobbyPictureSets::Load(LobbyPictureSet set, std::function<void()> then) {
  if (IsLoaded(set)) {
    if (then) then();
    return;
  }
  const std::string name = ObjectName(set);
  if (_pending & Bit(set)) {
    WLDebug::Log(fmt::format("Picture set {}: still on its way; the second request is dropped", name));
    return;
  }
  ResourceManager* manager = ResourceManager::InstanceIfAny();
  AssetBundleLoaderBase* loader = manager ? manager->assetBundleLoaderResource.get() : nullptr;
  // This check comes before the pending bit is set, so a set that no archive holds can be asked
  // for again.
  if (!loader || !loader->FindAssetBundleName(name)) {
    WLDebug::LogError(fmt::format("Picture set {}: no archive holds it; the menu stays closed", name));
    return;
  }
  // The bit must be set before the request goes out, since the callback ignores any answer that
  // finds it clear.
  _pending |= Bit(set);
  ++_requests;
  std::weak_ptr<bool> alive = _alive;
  // Both answers may come; the first one counts.
  auto once = std::make_shared<std::function<void()>>(std::move(then));
  // One callback serves success and failure, with a null object meaning failure. It is copied into
  // both handlers, so the caller's action sits behind a shared pointer that the copies have in
  // common.
  auto arrived = [this, alive, set, name, once](std::shared_ptr<ObjectAsset> object) {
    auto token = alive.lock();
    if (!token || !*token || !(_pending & Bit(set))) return;
    // Cleared before the object is examined, so a failed load or a refused Store does not block
    // the next attempt.
    _pending &= ~Bit(set);
    if (!object) {
      WLDebug::LogError(fmt::format("Picture set {}: it cannot be loaded; the menu stays closed", name));
      return;
    }
    if (!Store(set, *object)) return;
    if (auto action = std::exchange(*once, {})) action();
  };
  loader->GetAssetFromAssetBundleAsync<ObjectAsset>(name, true, arrived, [arrived] { arrived(nullptr); });
}

}  // namespace WenloSoft
