// The asset index of one archive family, computed from the stored files of its archives: every
// asset name (sprites of sheets included) with its archive and kind, the references of every
// prefab and object asset resolved to archives, and so each archive's dependencies.
// tuffle-pack build computes it from the authoring folders, tuffle-pack check from the packaged
// archives, so both apply the same rules and report the same faults (duplicate names, dangling
// references, references to the wrong kind, bad sheets).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pack/Report.h"

namespace Pack {

enum class AssetKind { Text, Prefab, Texture, SpriteSheet, Object, Audio, Font, Bytes, Sprite };

const char* AssetKindName(AssetKind kind);
// Kind of a stored file by its name (".sheet.json" a sheet, ".ktx2" a texture, ...).
AssetKind KindOfPath(std::string_view path);
// True for the kinds whose text the index reads (sheets, prefabs, object assets).
bool IndexReadsText(std::string_view path);

struct StoredFile {
  std::string path;                // below the archive's folder, as stored ("ui_skin.ktx2")
  std::string text;                // contents, for files IndexReadsText() names
  uint32_t width = 0, height = 0;  // size of a texture, when known (0: unknown)
};

struct ArchiveFiles {
  std::string name;
  std::vector<StoredFile> files;  // sorted by path
};

struct IndexedArchive {
  std::string name;
  std::vector<std::string> assets;      // asset names in index order; a sheet's sprites follow it
  std::set<std::string> dependencies;   // other archives its references reach
};

struct CrossReference {
  std::string fromArchive;
  std::string fromFile;
  std::string name;
  std::string toArchive;
};

struct FamilyIndex {
  struct Holder {
    std::string archive;
    std::string file;
    AssetKind kind;
  };
  std::vector<IndexedArchive> archives;  // in the order given
  std::map<std::string, Holder> names;   // the first holder of each name
  std::map<std::string, std::vector<std::string>> sheetSprites;  // sheet name -> its sprite names
  std::vector<CrossReference> crossReferences;
  const IndexedArchive* Find(std::string_view archive) const;
};

// Builds the index. family ("JsonData" or "Resource") prefixes file names in the faults.
FamilyIndex IndexFamily(std::string_view family, const std::vector<ArchiveFiles>& archives, Report& report);

}  // namespace Pack
