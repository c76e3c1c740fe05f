/*
 * Loads the packaged-data folder, then walks its families and archives, printing the dependencies
 * from the platform manifest and the assets from the computed index.
 */
#include "pack/List.h"

#include <fmt/format.h>

#include "pack/PackedFolder.h"

namespace Pack {

void List(const std::string& dir, std::FILE* out, Report& report) {
  PackedFolder folder = PackedFolder::Load(dir, report);
  for (const auto& family : folder.Families()) {
    fmt::print(out, "{} ({} archives)\n", family.layout.folder, family.archives.size());
    for (const auto& archive : family.archives) {
      std::string deps;
      for (const auto& d : archive.declaredDependencies) deps += (deps.empty() ? "" : ", ") + d;
      fmt::print(out, "  {}{}\n", archive.name, deps.empty() ? "" : "  (depends on " + deps + ")");
      const IndexedArchive* indexed = family.index.Find(archive.name);
      // Only archives that opened were handed to the index, so a missing or broken one ends here.
      if (!indexed) {
        fmt::print(out, "    (unreadable)\n");
        continue;
      }
      for (const auto& asset : indexed->assets) {
        // The map keeps the first holder, so a duplicated name shows that holder's kind wherever
        // it is listed.
        auto it = family.index.names.find(asset);
        const char* kind = it == family.index.names.end() ? "?" : AssetKindName(it->second.kind);
        fmt::print(out, "    {}  [{}]\n", asset, kind);
      }
    }
  }
}

}  // namespace Pack
