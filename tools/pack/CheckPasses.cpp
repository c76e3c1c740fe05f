/*
 * Holds the ordered table of passes, the driver that loads a folder once and runs each pass over
 * it, and the two passes that compare names. The first sets the manifests and the asset index
 * against what the archives hold, in both directions; the second sets declared dependencies
 * against the references found between archives. Every pass gets the same const folder and the
 * same report, and the driver goes on to the next pass whatever the last one found.
 */
#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "pack/Check.h"
#include "pack/ContentChecks.h"

namespace Pack {

// The registration point: every pass of tuffle-pack check, in running order.
const std::vector<CheckPass>& CheckPasses() {
  // Built on the first call and kept for the life of the process, so the returned reference stays
  // valid.
  static const std::vector<CheckPass> passes = {
      {"manifests", "text manifests, platform manifests and the asset index agree with the archives", CheckManifests},
      {"dependencies", "declared dependencies exist and cover every reference to another archive", CheckDependencies},
      {"cycles", "no archives whose dependencies lead back to themselves", CheckCycles},
      {"textures", "every KTX2 texture decodes", CheckTextures},
      {"tables", "the data tables load and pass TableLint; every image set's pictures have stage objects", CheckTables},
      {"stages", "stage objects: sprites, icons, piece rectangles, overlaps, piece sizes, contrast and visibility", CheckStages},
      {"lookalikes", "no place of a stage picture outside a piece looks like the piece, as it is or mirrored",
       CheckLookAlikes},
      {"components", "every screen document names only component classes the game registers", CheckComponents},
  };
  return passes;
}

bool Check(const std::string& dir, Report& report) {
  // Loading adds its own faults to the same report and the passes run regardless, so a pass must
  // cope with archives whose zip or text manifest is absent.
  PackedFolder folder = PackedFolder::Load(dir, report);
  for (const auto& pass : CheckPasses()) pass.run(folder, report);
  return report.Clean();
}

namespace {
// Items of a that b lacks, in a's order.
std::vector<std::string> Missing(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // The set is for lookup only. A repeated item of a is answered each time: {x, y, y} against {x}
  // gives {y, y}, while repeats in b make no difference.
  std::set<std::string> in(b.begin(), b.end());
  std::vector<std::string> out;
  for (const auto& x : a) {
    if (!in.count(x)) out.push_back(x);
  }
  return out;
}

std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& i : items) out += (out.empty() ? "" : ", ") + i;
  // An empty list becomes a word, so the fault text shows [none] and not an empty pair of
  // brackets.
  return out.empty() ? "none" : out;
}

// Takes a copy, so the manifest's own list keeps its order. Comparing two sorted copies ignores
// order but not repeats: {a, a} still differs from {a}.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}
}  // namespace

void CheckManifests(const PackedFolder& folder, Report& report) {
  for (const auto& family : folder.Families()) {
    for (const auto& name : family.unlistedFiles) {
      report.Fault(fmt::format("{}/{}: not listed in the platform manifest", family.folder, name));
    }
    for (const auto& archive : family.archives) {
      // With one side absent there is nothing to compare, and loading has already reported it.
      if (!archive.zip || !archive.textManifest) continue;
      std::string where = fmt::format("{}/{}.manifest", family.folder, archive.name);
      std::vector<std::string> entries;
      for (const auto& e : archive.zip->Entries()) entries.push_back(e.name);
      for (const auto& m : Missing(entries, archive.textManifest->assets)) {
        report.Fault(fmt::format("{}: does not list the archive's entry {}", where, m));
      }
      for (const auto& m : Missing(archive.textManifest->assets, entries)) {
        report.Fault(fmt::format("{}: lists {}, which the archive does not hold", where, m));
      }
      if (Sorted(archive.textManifest->dependencies) != Sorted(archive.declaredDependencies)) {
        report.Fault(fmt::format("{}: dependencies [{}] disagree with the platform manifest's [{}]", where,
                                 Join(archive.textManifest->dependencies), Join(archive.declaredDependencies)));
      }
    }
    // Placed after the archive loop so that the text manifests are compared even in a family
    // without the asset index.
    if (!family.totalInfo || !family.platform) continue;
    std::string where = fmt::format("{}/{}", family.folder, Engine::kManifestTotalInfoFile);
    std::set<std::string> listed;
    for (const auto& info : family.totalInfo->infoList) {
      // Recorded before the checks that can skip this entry, so an archive that is listed but
      // unknown or unreadable is not also named as missing by the last loop.
      listed.insert(info.assetBundleName);
      const IndexedArchive* indexed = family.index.Find(info.assetBundleName);
      if (!family.Find(info.assetBundleName)) {
        report.Fault(fmt::format("{}: archive \"{}\" is not in the platform manifest", where, info.assetBundleName));
        continue;
      }
      if (!indexed) continue;  // unreadable, already reported
      for (const auto& m : Missing(indexed->assets, info.assets)) {
        report.Fault(fmt::format("{}: archive \"{}\" holds asset \"{}\", which the index lacks", where,
                                 info.assetBundleName, m));
      }
      for (const auto& m : Missing(info.assets, indexed->assets)) {
        report.Fault(fmt::format("{}: lists asset \"{}\" in archive \"{}\", which does not hold it", where, m,
                                 info.assetBundleName));
      }
    }
    // The opposite direction: archives the platform manifest knows but the index never mentions.
    for (const auto& archive : family.archives) {
      if (!listed.count(archive.name)) report.Fault(fmt::format("{}: archive \"{}\" is missing", where, archive.name));
    }
  }
}

void CheckDependencies(const PackedFolder& folder, Report& report) {
  for (const auto& family : folder.Families()) {
    for (const auto& archive : family.archives) {
      for (const auto& dep : archive.declaredDependencies) {
        // Tested first because an archive's own name is found in its family, so the lookup below
        // would let it pass. The cycles pass skips this case and relies on it being reported here.
        if (dep == archive.name) {
          report.Fault(fmt::format("{}/{}: depends on itself", family.folder, archive.name));
        } else if (!family.Find(dep)) {
          report.Fault(fmt::format("{}/{}: dangling dependency \"{}\" (no such archive in the platform manifest)",
                                   family.folder, archive.name, dep));
        }
      }
    }
    std::set<std::string> reported;
    for (const auto& ref : family.index.crossReferences) {
      const PackedArchive* from = family.Find(ref.fromArchive);
      // An archive outside the platform manifest has no declared list to compare with.
      if (!from) continue;
      const auto& deps = from->declaredDependencies;
      // Only a direct declaration counts; reaching the target through another dependency does not.
      if (std::find(deps.begin(), deps.end(), ref.toArchive) != deps.end()) continue;
      // The key leaves out the asset name, so a file that refers to three assets of one undeclared
      // archive gives one fault, naming the first.
      std::string key = ref.fromArchive + "/" + ref.fromFile + "->" + ref.toArchive;
      if (!reported.insert(key).second) continue;
      report.Fault(fmt::format("{}/{}: {} refers to \"{}\" in archive \"{}\", which is not declared as a dependency",
                               family.folder, ref.fromArchive, ref.fromFile, ref.name, ref.toArchive));
    }
  }
}

}  // namespace Pack
