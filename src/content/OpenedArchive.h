// OpenedArchive: the open-archive handle of one content archive. It indexes the archive's
// entries by asset name (file name up to its first '.') and loads assets of each kind from
// them, keeping what it loaded until it is closed (a second request answers the same object).
// Owned by the archive's AssetBundleData while the archive is open; assets handed out are
// shared, so a user that still holds one keeps it after the archive is closed.
// Main thread only. A worker that reads entries takes the zip reader itself (Reader()) on the
// main thread and reads through it: the reader is shared, so closing the archive meanwhile
// only drops the archive's hold on it and the reader goes when the last worker is done.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/Assets.h"

namespace Engine {
class ZipArchive;
}

namespace WenloSoft {

class OpenedArchive {
 public:
  // Opens the archive file; none (the reader has logged the file and the reason) when it
  // cannot be opened.
  static std::shared_ptr<OpenedArchive> Open(const std::string& path);
  ~OpenedArchive();
  OpenedArchive(const OpenedArchive&) = delete;
  OpenedArchive& operator=(const OpenedArchive&) = delete;

  const std::string& path() const { return _path; }
  bool HasAsset(const std::string& assetName) const;
  // Asset names of the archive (sprites of its sheets not included), in entry order.
  std::vector<std::string> AssetNames() const;

  // The asset of that name and kind, or none: the archive has no such asset (silently), or its
  // data is malformed (logged). Sprites are found by their own name in any sheet of the archive.
  std::shared_ptr<Engine::Asset> Load(const std::string& assetName, AssetKind kind);
  // Already loaded (cached) asset or none; no loading.
  std::shared_ptr<Engine::Asset> Cached(const std::string& assetName, AssetKind kind) const;
  // Puts an asset loaded elsewhere (a worker's decode) into the cache; answers the cached one
  // when another request got there first.
  std::shared_ptr<Engine::Asset> Adopt(const std::string& assetName, AssetKind kind, std::shared_ptr<Engine::Asset> asset);

  // The entry path of the asset's texture (".ktx2"), for a decode over frames; none when the
  // asset has no texture entry.
  std::optional<std::string> TextureEntry(const std::string& assetName) const;
  // The entry's bytes, or none (closed, missing or damaged; the reader logs why).
  std::optional<std::vector<uint8_t>> ReadEntry(const std::string& entry) const;
  // The zip reader for a worker, or none once closed. Its reads are serialised by its own lock.
  std::shared_ptr<const Engine::ZipArchive> Reader() const { return _zip; }
  // "<archive path>:<entry>" for error lines.
  std::string Where(const std::string& entry) const { return _path + ":" + entry; }

  // Kind a plain reference ({"asset": name}) loads as: by the asset's entry extensions.
  AssetKind NaturalKind(const std::string& assetName) const;

  // Forgets every loaded asset (closing the archive drops what was taken from it).
  void Close();
  size_t CachedCount() const { return _cache.size(); }

 private:
  OpenedArchive(std::shared_ptr<Engine::ZipArchive> zip, std::string path);
  // Entry of the asset whose name ends with one of the suffixes (first suffix wins).
  std::optional<std::string> EntryWith(const std::string& assetName, std::initializer_list<const char*> suffixes) const;
  std::shared_ptr<Engine::Asset> LoadNow(const std::string& assetName, AssetKind kind);
  std::shared_ptr<Engine::Asset> LoadSprite(const std::string& spriteName);

  std::shared_ptr<Engine::ZipArchive> _zip;  // shared with the workers reading it
  std::string _path;
  std::map<std::string, std::vector<std::string>> _entries;  // asset name -> entry paths
  std::vector<std::string> _order;                           // asset names in entry order
  std::map<std::pair<std::string, AssetKind>, std::shared_ptr<Engine::Asset>> _cache;
  std::optional<std::map<std::string, std::string>> _spriteSheets;  // sprite name -> sheet asset name
};

}  // namespace WenloSoft
