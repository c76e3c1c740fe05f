/*
 * Opens each family in a fixed order: the platform manifest names the archives, the opened
 * archives give the stored files, and those files give the asset index. A step that fails adds a
 * fault and leaves its pointer or optional empty; later steps test for that and carry on with the
 * rest. Later lookups go from an asset name through the index to its archive and entry path.
 */
#include "pack/PackedFolder.h"

#include <filesystem>
#include <set>

#include <fmt/format.h>

#include "platform/archive/EntryNames.h"
#include "platform/archive/FileIO.h"
#include "platform/archive/Ktx2Layout.h"
#include "platform/core/Log.h"

namespace Pack {

namespace fs = std::filesystem;

namespace {
// The reason the archive layer logged while fn ran (its last error line), or fallback.
template <class F>
auto WithReason(F&& fn, std::string& reason) {
  // The capture has to exist before fn runs, since the reason comes from the errors logged during
  // its lifetime. The reason is overwritten on success too, so it only means something when the
  // result is empty.
  Engine::LogCapture capture;
  auto result = fn();
  auto errors = capture.Texts(Engine::LogLevel::Error);
  reason = errors.empty() ? "unreadable" : errors.back();
  return result;
}

// 64 shifted left by 20 is 67,108,864 bytes (64 MiB), the limit passed for both the text manifests
// and the total info.
constexpr uint64_t kMaxManifestBytes = 64ull << 20;

// Needs family.platform to be set, as it is dereferenced without a test. Each listed archive is
// appended even when its file is missing, with zip left null, so the list still mirrors the
// manifest.
void LoadArchives(PackedFamily& family, Report& report) {
  const std::string& dir = family.folder;
  for (const auto& listed : family.platform->assetBundles) {
    PackedArchive archive;
    archive.name = listed.name;
    archive.declaredDependencies = listed.dependencies;
    std::string path = dir + "/" + listed.name;
    std::string reason;
    if (!fs::exists(path)) {
      report.Fault(fmt::format("{}: archive listed in the platform manifest is missing", path));
    } else {
      archive.zip = WithReason([&] { return Engine::ZipArchive::OpenFile(path); }, reason);
      if (!archive.zip) report.Fault(fmt::format("{}: unreadable archive: {}", path, reason));
    }
    // Looked up even when the archive itself failed, so one run reports both faults.
    std::string manifestPath = path + ".manifest";
    auto text = WithReason([&] { return Engine::ReadTextFile(manifestPath, kMaxManifestBytes); }, reason);
    if (!text) {
      report.Fault(fmt::format("{}: text manifest missing or unreadable", manifestPath));
    } else {
      archive.textManifest = WithReason([&] { return Engine::ParseTextManifest(*text, manifestPath); }, reason);
      if (!archive.textManifest) report.Fault(fmt::format("{}: bad text manifest: {}", manifestPath, reason));
    }
    family.archives.push_back(std::move(archive));
  }
}

// The stored files of each readable archive, for the asset index.
void ReadContents(PackedFamily& family, Report& report) {
  for (const auto& archive : family.archives) {
    // An archive that did not open gets no entry in files, which is how the index and the listing
    // tell it apart from an empty one.
    if (!archive.zip) continue;
    ArchiveFiles files{archive.name, {}};
    // Made with an empty file name, this is the part that precedes the stored path in each entry;
    // cutting it off below gives the path the index works with.
    std::string prefix = Engine::ArchiveEntryPath(family.layout.family, archive.name, "");
    for (const auto& entry : archive.zip->Entries()) {
      // Searching backwards from position 0 can match only at the start, so this is a starts-with
      // test.
      if (entry.name.rfind(prefix, 0) != 0) {
        report.Fault(fmt::format("{}/{}: entry \"{}\" lies outside {}", family.folder, archive.name, entry.name, prefix));
        continue;
      }
      StoredFile file{entry.name.substr(prefix.size()), {}, 0, 0};
      if (IndexReadsText(file.path)) {
        std::string reason;
        auto text = WithReason([&] { return archive.zip->ReadText(entry.name); }, reason);
        if (!text) {
          report.Fault(fmt::format("{}/{}: {}", family.folder, archive.name, reason));
          // A text that cannot be read drops its file from the index, whereas a texture whose
          // header cannot be read stays in with size 0, meaning unknown.
          continue;
        }
        file.text = std::move(*text);
      } else if (KindOfPath(file.path) == AssetKind::Texture) {
        // The size from the header, for the sheet checks; the texture pass decodes the file.
        std::vector<uint8_t> bytes;
        Engine::LogCapture quiet;
        // The height is the last field read, at bytes 24 to 27, so 28 bytes are enough. The
        // identifier is compared first, because the offsets mean nothing in another format.
        if (archive.zip->Read(entry.name, bytes) && bytes.size() >= 28 &&
            std::equal(std::begin(Engine::Ktx2Layout::kIdentifier), std::end(Engine::Ktx2Layout::kIdentifier),
                       bytes.begin())) {
          file.width = Engine::Ktx2Layout::ReadU32(bytes.data() + 20);
          file.height = Engine::Ktx2Layout::ReadU32(bytes.data() + 24);
        }
      }
      files.files.push_back(std::move(file));
    }
    // Entries come in the archive's own order, while ArchiveFiles promises files sorted by path.
    std::sort(files.files.begin(), files.files.end(),
              [](const StoredFile& a, const StoredFile& b) { return a.path < b.path; });
    family.files.push_back(std::move(files));
  }
}

// Needs family.archives to be filled. If the platform manifest could not be read that list is
// empty, and all the archives in the folder count as unlisted.
void FindUnlisted(PackedFamily& family) {
  std::set<std::string> known = {std::string(Engine::kPlatformName)};
  // In a family without total info, a file of that name is therefore reported as unlisted.
  if (family.layout.hasTotalInfo) known.insert(std::string(Engine::kManifestTotalInfoFile));
  for (const auto& a : family.archives) {
    known.insert(a.name);
    known.insert(a.name + ".manifest");
  }
  std::error_code ec;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(family.folder, ec)) {
    std::string name = entry.path().filename().string();
    if (!known.count(name)) names.push_back(name);
  }
  // Directory iteration has no defined order; sorting keeps the result the same from run to run.
  std::sort(names.begin(), names.end());
  family.unlistedFiles = std::move(names);
}
}  // namespace

const PackedArchive* PackedFamily::Find(std::string_view archive) const {
  for (const auto& a : archives) {
    if (a.name == archive) return &a;
  }
  return nullptr;
}

// The index gives the archive, then the file is matched by its bare name, whatever subfolder it is
// in: "HideStage_7" with ".asset" looks for "HideStage_7.asset". A name that is indexed but has no
// file with that suffix gives none.
std::optional<std::string> PackedFamily::EntryOf(std::string_view asset, std::string_view suffix) const {
  auto it = index.names.find(std::string(asset));
  if (it == index.names.end()) return std::nullopt;
  std::string file = std::string(asset) + std::string(suffix);
  for (const auto& archive : files) {
    if (archive.name != it->second.archive) continue;
    for (const auto& f : archive.files) {
      if (Engine::FileNameOf(f.path) == file) return Engine::ArchiveEntryPath(layout.family, archive.name, f.path);
    }
  }
  return std::nullopt;
}

std::optional<std::string> PackedFamily::ReadText(std::string_view archive, std::string_view entry) const {
  const PackedArchive* a = Find(archive);
  // An unknown archive and one that did not open both answer none, so callers cannot tell the two
  // apart.
  if (!a || !a->zip) return std::nullopt;
  return a->zip->ReadText(entry);
}

const PackedFamily* PackedFolder::Family(std::string_view family) const {
  for (const auto& f : _families) {
    if (f.layout.family == family) return &f;
  }
  return nullptr;
}

PackedFolder PackedFolder::Load(const std::string& dir, Report& report) {
  PackedFolder folder;
  folder._dir = dir;
  for (const auto& layout : kFamilies) {
    PackedFamily family;
    family.layout = layout;
    family.folder = dir + "/" + std::string(layout.folder);
    std::error_code ec;
    if (!fs::is_directory(family.folder, ec)) {
      report.Fault(fmt::format("{}: folder missing", family.folder));
      // The family is kept with its other members empty, so Families() still has one element for
      // each layout, in the same order.
      folder._families.push_back(std::move(family));
      continue;
    }
    std::string manifestPath = family.folder + "/" + std::string(Engine::kPlatformName);
    std::string reason;
    auto zip = WithReason([&] { return Engine::ZipArchive::OpenFile(manifestPath); }, reason);
    if (!zip) {
      report.Fault(fmt::format("{}: platform manifest archive missing or unreadable: {}", manifestPath, reason));
    } else {
      family.platform = WithReason([&] { return Engine::ReadPlatformManifest(*zip); }, reason);
      if (!family.platform) report.Fault(fmt::format("{}: bad platform manifest: {}", manifestPath, reason));
    }
    if (family.platform) LoadArchives(family, report);
    // Read whether or not the platform manifest loaded, since it is a separate file in the folder.
    if (layout.hasTotalInfo) {
      std::string path = family.folder + "/" + std::string(Engine::kManifestTotalInfoFile);
      auto text = WithReason([&] { return Engine::ReadTextFile(path, kMaxManifestBytes); }, reason);
      if (!text) {
        report.Fault(fmt::format("{}: missing or unreadable", path));
      } else {
        family.totalInfo = WithReason([&] { return Engine::ParseManifestTotalInfo(*text, path); }, reason);
        if (!family.totalInfo) report.Fault(fmt::format("{}: {}", path, reason));
      }
    }
    // The order matters: this fills family.files, which IndexFamily reads next. With no archives
    // loaded, the index is simply built from an empty list.
    ReadContents(family, report);
    family.index = IndexFamily(layout.family, family.files, report);
    FindUnlisted(family);
    folder._families.push_back(std::move(family));
  }
  return folder;
}

}  // namespace Pack
