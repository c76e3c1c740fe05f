// Sprites: a named, ordered set of pictures (read-only once loaded), and the lobby's picture
// sets that the More menus fill on first use and share for the life of the lobby.
//
// The sets are archive objects of the resource archives (object assets, "name.asset"):
//   "GalleryImages", "MemoryImages", "WallpaperImages"  type "Sprites": "sprites" is a list of
//       sprite references ({"sprite": "gallery_1"}), picture k belonging to item k + 1;
//   "MemoryPreviewImages"  type "MemoryPreviewSprites": "sprites" is a list (one per episode)
//       of {"sprites": [references]}, "disableSprites" a list of references (locked pictures);
//   "MusicImages"  type "MusicImages": "sprites" (the covers) and "audioClips", a list of
//       {"asset": clip name} (kept as names: a menu loads a track when it plays it).
// A reference that does not resolve leaves an empty picture in its place (logged once per
// set), so the numbering of the items holds.
//
// LobbyPictureSets::Load(set, then): when the set is loaded, `then` runs at once; otherwise the
// object is requested from the resource archives and `then` runs when it has arrived and been
// stored. A set that cannot be loaded (no archive holds it, a broken object) is logged and
// `then` is not called: the menu stays closed, and the next opening tries again. A request made
// while the same set is still on its way is dropped (a double tap opens the menu once).
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class SpriteAsset;
}

namespace WenloSoft {

class ObjectAsset;
using SpriteRef = std::shared_ptr<const Engine::SpriteAsset>;

class Sprites {
 public:
  std::vector<SpriteRef> sprites;

  int count() const { return static_cast<int>(sprites.size()); }
  // The picture at that array position, or none (outside the set, or not resolved).
  SpriteRef GetSprite(int index) const;
  // The first picture whose name is exactly `name`, or none.
  SpriteRef GetSprite(std::string_view name) const;
};

class MemoryPreviewSprites {
 public:
  std::vector<Sprites> sprites;  // the animated preview's frames, one set per episode
  Sprites disableSprites;        // the locked picture of each episode
};

class MusicAudioClips {
 public:
  std::vector<std::string> audioClips;  // the asset names of the tracks, in music-table order
};

enum class LobbyPictureSet { Gallery, Memory, MemoryPreview, Music, Wallpaper };

class LobbyPictureSets {
 public:
  // Filled on first use; empty (none) until then.
  std::shared_ptr<const Sprites> spritesGallery;
  std::shared_ptr<const Sprites> spritesMemory;
  std::shared_ptr<const MemoryPreviewSprites> spritesMemoryPreview;
  std::shared_ptr<const Sprites> spritesMusic;
  std::shared_ptr<const MusicAudioClips> musicAudioClips;  // of the same object as spritesMusic
  std::shared_ptr<const Sprites> spritesWallpaper;

  // The archive object of a set ("GalleryImages", ...).
  static const char* ObjectName(LobbyPictureSet set);
  bool IsLoaded(LobbyPictureSet set) const;
  void Load(LobbyPictureSet set, std::function<void()> then);
  // How many archive requests were made (each set is requested once while it loads well).
  int requestCount() const { return _requests; }

  // Stores a set from its archive object; false (logged) when the object is not of the set's
  // type or lacks its lists. Public for the tests, which hand in objects made in memory.
  bool Store(LobbyPictureSet set, const ObjectAsset& object);

  ~LobbyPictureSets();

 private:
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  uint32_t _pending = 0;  // bit per set: requested, not arrived yet
  int _requests = 0;
};

}  // namespace WenloSoft
