// A packaged-data folder opened for tuffle-pack check and list: per family its platform
// manifest, every listed archive (opened), its text manifest, the resource asset index, and
// the asset index computed from the archives' contents. Loading names every fault it meets in
// the report (missing or unreadable archives and manifests, entries outside their folder,
// duplicate names, dangling references) and keeps going.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/FamilyIndex.h"
#include "pack/Layout.h"
#include "pack/Report.h"
#include "platform/archive/ManifestTotalInfo.h"
#include "platform/archive/PlatformManifest.h"
#include "platform/archive/TextManifest.h"
#include "platform/archive/ZipArchive.h"

namespace Pack {

struct PackedArchive {
  std::string name;
  std::vector<std::string> declaredDependencies;  // from the platform manifest
  std::unique_ptr<Engine::ZipArchive> zip;        // none when missing or unreadable
  std::optional<Engine::TextManifest> textManifest;
};

struct PackedFamily {
  FamilyLayout layout;
  std::string folder;  // full path
  std::optional<Engine::PlatformManifest> platform;
  std::vector<PackedArchive> archives;  // in manifest order
  std::optional<Engine::ManifestTotalInfo> totalInfo;
  std::vector<std::string> unlistedFiles;  // files of the folder that no manifest explains
  std::vector<ArchiveFiles> files;         // stored files of the readable archives
  FamilyIndex index;

  const PackedArchive* Find(std::string_view archive) const;
  // Entry path of an asset's file with that suffix ("HideStage_7" + ".asset"), or none.
  std::optional<std::string> EntryOf(std::string_view asset, std::string_view suffix) const;
  // Reads an entry of an archive of this family as text.
  std::optional<std::string> ReadText(std::string_view archive, std::string_view entry) const;
};

class PackedFolder {
 public:
  static PackedFolder Load(const std::string& dir, Report& report);

  const std::string& Dir() const { return _dir; }
  const std::vector<PackedFamily>& Families() const { return _families; }
  const PackedFamily* Family(std::string_view family) const;

 private:
  std::string _dir;
  std::vector<PackedFamily> _families;
};

}  // namespace Pack
