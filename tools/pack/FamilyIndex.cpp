/*
 * Builds the index of one archive family: which archive and file hold each asset name, which
 * sprites each sheet has, and which archives depend on others. IndexFamily works in two passes,
 * because a reference may name an asset of an archive that comes later in the list. The first pass
 * enters file names and, through IndexSheet, sprite names; the second looks up the references of
 * prefabs and object assets in that finished list. Most faults are reported and the work goes on,
 * so one run shows as many as possible.
 */
#include "pack/FamilyIndex.h"

#include <functional>

#include <fmt/format.h>

#include "pack/References.h"
#include "platform/archive/EntryNames.h"
#include "platform/archive/SpriteSheetDocument.h"
#include "platform/json/Json.h"

namespace Pack {

namespace {
bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// A texture reference may also land on a sprite sheet, because IndexFamily changes a texture's
// kind to SpriteSheet once it meets the sprite list of the same name.
bool KindMatches(ReferenceKind wanted, AssetKind found) {
  switch (wanted) {
    case ReferenceKind::Sprite: return found == AssetKind::Sprite;
    case ReferenceKind::Texture: return found == AssetKind::Texture || found == AssetKind::SpriteSheet;
    case ReferenceKind::Prefab: return found == AssetKind::Prefab;
    case ReferenceKind::SpriteSheet: return found == AssetKind::SpriteSheet;
    case ReferenceKind::Asset: return true;
  }
  return false;
}

// Registers a sheet's sprites, checking them against the texture when its size is known.
void IndexSheet(std::string_view family, const ArchiveFiles& archive, const StoredFile& file, const std::string& sheetName,
                FamilyIndex& index, IndexedArchive& out, Report& report,
                const std::function<void(const std::string&, AssetKind)>& add) {
  std::string where = fmt::format("{}/{}/{}", family, archive.name, file.path);
  Engine::Json::ParseError error;
  auto value = Engine::Json::Parse(file.text, &error);
  if (!value) {
    report.Fault(fmt::format("{}: not JSON: {}", where, error.ToString()));
    return;
  }
  Engine::SpriteSheetDocument sheet;
  Engine::Json::FieldIssues issues;
  Engine::Json::Fill(*value, sheet, &issues);
  // Members that could not be filled are reported, but the sprites that were read are still
  // indexed.
  for (const auto& issue : issues) report.Fault(fmt::format("{}: {}: {}", where, issue.member, issue.reason));
  // A wrong texture name does not stop the indexing either: the sprites are listed under
  // sheetName, which comes from the file's own path.
  if (sheet.texture != sheetName) {
    report.Fault(fmt::format("{}: names texture \"{}\", expected \"{}\"", where, sheet.texture, sheetName));
  }
  const StoredFile* texture = nullptr;
  for (const auto& f : archive.files) {
    // The texture must lie beside the sheet in the same archive: "ui/a.sheet.json" looks for
    // "ui/a.ktx2". Cutting off the suffix relies on the caller passing only paths that KindOfPath
    // takes for a sheet.
    if (f.path == file.path.substr(0, file.path.size() - std::string_view(".sheet.json").size()) + ".ktx2") texture = &f;
  }
  if (!texture) report.Fault(fmt::format("{}: sprite sheet without its texture {}.ktx2", where, sheetName));
  std::set<std::string> seen;
  // Creates the entry even when the sheet turns out to have no sprites.
  auto& list = index.sheetSprites[sheetName];
  for (const auto& sprite : sheet.sprites) {
    if (sprite.name.empty()) {
      report.Fault(fmt::format("{}: a sprite without a name", where));
      continue;
    }
    if (!seen.insert(sprite.name).second) {
      report.Fault(fmt::format("{}: sprite \"{}\" appears twice", where, sprite.name));
      continue;
    }
    bool inside = sprite.w > 0 && sprite.h > 0 && sprite.x >= 0 && sprite.y >= 0;
    if (inside && texture && texture->width > 0) {
      // Widened to 64 bits so that a huge offset in the document cannot overflow and pass as
      // inside. When the texture is absent or its width is unknown, only the signs tested above
      // count.
      inside = int64_t(sprite.x) + sprite.w <= texture->width && int64_t(sprite.y) + sprite.h <= texture->height;
    }
    // The sprite is still indexed after this fault, so references to it do not add a second,
    // misleading fault about a missing name.
    if (!inside) {
      report.Fault(fmt::format("{}: sprite \"{}\" ({},{} {}x{}) lies outside its texture", where, sprite.name,
                               sprite.x, sprite.y, sprite.w, sprite.h));
    }
    list.push_back(sprite.name);
    out.assets.push_back(sprite.name);
    add(sprite.name, AssetKind::Sprite);
  }
}
}  // namespace

const char* AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Text: return "text";
    case AssetKind::Prefab: return "prefab";
    case AssetKind::Texture: return "texture";
    case AssetKind::SpriteSheet: return "sprite sheet";
    case AssetKind::Object: return "object asset";
    case AssetKind::Audio: return "audio clip";
    case AssetKind::Font: return "font";
    case AssetKind::Bytes: return "bytes";
    case AssetKind::Sprite: return "sprite";
  }
  return "?";
}

// The suffixes are compared with case, and an unknown one gives Bytes. The test for ".sheet.json"
// must come before ".json", which would otherwise claim every sheet as plain text.
AssetKind KindOfPath(std::string_view path) {
  if (EndsWith(path, ".sheet.json")) return AssetKind::SpriteSheet;
  if (EndsWith(path, ".json")) return AssetKind::Text;
  if (EndsWith(path, ".prefab")) return AssetKind::Prefab;
  if (EndsWith(path, ".ktx2")) return AssetKind::Texture;
  if (EndsWith(path, ".asset")) return AssetKind::Object;
  if (EndsWith(path, ".ogg") || EndsWith(path, ".wav") || EndsWith(path, ".mp3")) return AssetKind::Audio;
  if (EndsWith(path, ".ttf") || EndsWith(path, ".otf")) return AssetKind::Font;
  return AssetKind::Bytes;
}

// These are the kinds whose text IndexFamily parses. A kind that starts being parsed there must be
// added here too; other files count by name alone.
bool IndexReadsText(std::string_view path) {
  AssetKind kind = KindOfPath(path);
  return kind == AssetKind::SpriteSheet || kind == AssetKind::Prefab || kind == AssetKind::Object;
}

// The pointer leads into the archives vector and is good only while that vector is unchanged; null
// when no archive has the name.
const IndexedArchive* FamilyIndex::Find(std::string_view archive) const {
  for (const auto& a : archives) {
    if (a.name == archive) return &a;
  }
  return nullptr;
}

FamilyIndex IndexFamily(std::string_view family, const std::vector<ArchiveFiles>& archives, Report& report) {
  FamilyIndex index;
  // Pass 1: every name of every archive.
  for (const auto& archive : archives) {
    IndexedArchive out;
    out.name = archive.name;
    std::map<std::string, std::pair<AssetKind, std::string>> local;  // names of this archive
    // The first holder of a name keeps it, and later ones are only reported. If archives A and B
    // both hold "x", a reference to "x" from B resolves to A and makes B depend on A.
    auto add = [&](const std::string& name, AssetKind kind, const std::string& file) {
      auto [it, fresh] = index.names.emplace(name, FamilyIndex::Holder{archive.name, file, kind});
      if (!fresh) {
        report.Fault(fmt::format("duplicate asset name \"{}\": {}/{}/{} and {}/{}/{}", name, family,
                                 it->second.archive, it->second.file, family, archive.name, file));
      }
    };
    for (const auto& file : archive.files) {
      std::string name = Engine::AssetNameOf(file.path);
      AssetKind kind = KindOfPath(file.path);
      auto found = local.find(name);
      if (found != local.end()) {
        // A sheet is its texture plus its sprite list: the one pair allowed to share a name.
        bool pair = (found->second.first == AssetKind::Texture && kind == AssetKind::SpriteSheet) ||
                    (found->second.first == AssetKind::SpriteSheet && kind == AssetKind::Texture);
        if (!pair) {
          report.Fault(fmt::format("duplicate asset name \"{}\": {}/{}/{} and {}/{}/{}", name, family, archive.name,
                                   found->second.second, family, archive.name, file.path));
          continue;
        }
        // When the texture came first, its name is already entered with the .ktx2 as its file, so
        // only the kind changes. When the sheet came first, the kind is already right and the
        // texture adds nothing.
        if (kind == AssetKind::SpriteSheet) {
          index.names[name].kind = AssetKind::SpriteSheet;
          found->second.first = AssetKind::SpriteSheet;
        }
      } else {
        local.emplace(name, std::make_pair(kind, file.path));
        out.assets.push_back(name);
        add(name, kind, file.path);
      }
      if (kind == AssetKind::SpriteSheet) {
        IndexSheet(family, archive, file, name, index, out, report,
                   [&](const std::string& sprite, AssetKind k) {
                     // Sprites share one set of names with the archive's files. The sheet's own
                     // name is already in local, so a sprite "icons" in the sheet "icons" is
                     // reported as a duplicate.
                     if (local.count(sprite)) {
                       report.Fault(fmt::format("duplicate asset name \"{}\": sprite of {}/{}/{} and a file of {}",
                                                sprite, family, archive.name, file.path, archive.name));
                       return;
                     }
                     local.emplace(sprite, std::make_pair(k, file.path));
                     add(sprite, k, file.path);
                   });
      }
    }
    // Added once per input archive and in input order, which lets the second pass use the same
    // position a in both lists.
    index.archives.push_back(std::move(out));
  }

  // Pass 2: the references of every prefab and object asset.
  for (size_t a = 0; a < archives.size(); ++a) {
    const auto& archive = archives[a];
    for (const auto& file : archive.files) {
      AssetKind kind = KindOfPath(file.path);
      if (kind != AssetKind::Prefab && kind != AssetKind::Object) continue;
      std::string where = fmt::format("{}/{}/{}", family, archive.name, file.path);
      Engine::Json::ParseError error;
      auto value = Engine::Json::Parse(file.text, &error);
      if (!value) {
        report.Fault(fmt::format("{}: not JSON: {}", where, error.ToString()));
        continue;
      }
      std::vector<Reference> references;
      // After this fault, the references that were collected are still checked.
      if (!CollectReferences(*value, references)) report.Fault(fmt::format("{}: nested too deeply", where));
      for (const auto& ref : references) {
        auto it = index.names.find(ref.name);
        if (it == index.names.end()) {
          report.Fault(fmt::format("{}: refers to {} \"{}\", which no {} archive holds", where,
                                   ReferenceKindName(ref.kind), ref.name, family));
          continue;
        }
        // A reference of the wrong kind is skipped before the archive comparison, so it creates no
        // dependency.
        if (!KindMatches(ref.kind, it->second.kind)) {
          report.Fault(fmt::format("{}: refers to {} \"{}\", but {}/{}/{} is a {}", where, ReferenceKindName(ref.kind),
                                   ref.name, family, it->second.archive, it->second.file,
                                   AssetKindName(it->second.kind)));
          continue;
        }
        // Only a reference that leaves its own archive makes a dependency; the crossReferences
        // entry records which file and name caused it.
        if (it->second.archive != archive.name) {
          index.archives[a].dependencies.insert(it->second.archive);
          index.crossReferences.push_back({archive.name, file.path, ref.name, it->second.archive});
        }
      }
    }
  }
  return index;
}

}  // namespace Pack
