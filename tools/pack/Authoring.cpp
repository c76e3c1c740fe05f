/*
 * Merges one or more authoring roots into a single tree of archives and plain files. ScanAuthoring
 * passes the same maps through ScanFamily for root after root, so files from different roots
 * gather under one archive name, and a path met twice shows up as a failed insert. FilesBelow
 * supplies the sorted file lists, and ToArchives turns the finished maps into the vectors callers
 * see. Problems go to the Report while the scan carries on, so one run can name many of them and
 * the returned tree holds just what was accepted.
 */
#include "pack/Authoring.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include <fmt/format.h>

#include "platform/archive/EntryNames.h"

namespace Pack {

namespace fs = std::filesystem;

namespace {
// Looks at the last path component only; a file inside a hidden folder is kept out by FilesBelow
// not entering that folder.
bool Hidden(const fs::path& p) {
  std::string name = p.filename().string();
  return !name.empty() && name[0] == '.';
}

// Every regular file below dir (recursively), as (relative path with '/', full path), sorted.
std::vector<std::pair<std::string, std::string>> FilesBelow(const fs::path& dir, Report& report) {
  std::vector<std::pair<std::string, std::string>> out;
  std::error_code ec;
  fs::recursive_directory_iterator it(dir, ec), end;
  if (ec) {
    report.Fault(fmt::format("{}: cannot be read: {}", dir.string(), ec.message()));
    return out;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) {
      report.Fault(fmt::format("{}: cannot be read: {}", dir.string(), ec.message()));
      break;
    }
    if (Hidden(it->path())) {
      // Without this the iterator would still descend into the hidden folder and list files whose
      // own names have no leading dot.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file()) continue;
    std::string relative = fs::relative(it->path(), dir).generic_string();
    out.emplace_back(relative, it->path().string());
  }
  // Directory order is unspecified, so sorting keeps the order of files and messages the same from
  // run to run.
  std::sort(out.begin(), out.end());
  return out;
}

bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && std::string_view(s).substr(s.size() - suffix.size()) == suffix;
}

// Adds one root's archives to `into`, which maps archive name to relative path to source path. A
// root without this family's folder is fine and adds nothing.
void ScanFamily(const fs::path& root, const char* family, std::map<std::string, std::map<std::string, std::string>>& into,
                Report& report) {
  fs::path dir = root / family;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (Hidden(entry.path())) continue;
    std::string name = entry.path().filename().string();
    if (!entry.is_directory()) {
      report.Fault(fmt::format("{}: a file where an archive folder belongs", entry.path().string()));
      continue;
    }
    if (!Engine::IsValidArchiveName(name)) {
      report.Fault(fmt::format("{}: archive names are lower-case letters, digits, '_' and '-'", entry.path().string()));
      continue;
    }
    // Creates the archive's entry even if no file follows, so an empty folder still reaches the
    // build, where Prepare reports it.
    auto& files = into[name];
    for (auto& [relative, full] : FilesBelow(entry.path(), report)) {
      if (!Engine::IsSafeEntryName(relative)) {
        report.Fault(fmt::format("{}: not a usable entry name", full));
        continue;
      }
      // The game's reader of text manifests removes every space and splits at '?', so a name
      // holding either could never be found.
      if (relative.find_first_of(" \t\r\n?") != std::string::npos) {
        report.Fault(fmt::format("{}/{}/{}: a name with white space or '?' cannot be listed in a text manifest",
                                 family, name, relative));
        continue;
      }
      // emplace keeps the existing entry, so the file from the earlier root stays and the later
      // one is only reported.
      auto [it, fresh] = files.emplace(relative, full);
      if (!fresh) report.Fault(fmt::format("{}/{}/{} given twice: {} and {}", family, name, relative, it->second, full));
    }
  }
}

// Map iteration is in key order, which gives the sorting by name and by relative path that the
// header promises.
std::vector<AuthoringArchive> ToArchives(const std::map<std::string, std::map<std::string, std::string>>& from) {
  std::vector<AuthoringArchive> out;
  for (const auto& [name, files] : from) {
    AuthoringArchive archive{name, {}};
    for (const auto& [relative, source] : files) archive.files.push_back({source, relative});
    out.push_back(std::move(archive));
  }
  return out;
}
}  // namespace

AuthoringTree ScanAuthoring(const std::vector<std::string>& roots, Report& report) {
  std::map<std::string, std::map<std::string, std::string>> jsonData, resource;
  std::map<std::string, std::string> plain;  // output-relative path -> source
  // Keyed by output path, so clashes between folders are caught as well: Memory/a.mp4 and
  // Packaged/Memory/a.mp4 both become "Memory/a.mp4".
  auto addPlain = [&](const std::string& relative, const std::string& source) {
    auto [it, fresh] = plain.emplace(relative, source);
    if (!fresh) report.Fault(fmt::format("{} given twice: {} and {}", relative, it->second, source));
  };
  for (const auto& rootText : roots) {
    fs::path root(rootText);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
      report.Fault(fmt::format("{}: no such authoring folder", rootText));
      continue;
    }
    ScanFamily(root, "JsonData", jsonData, report);
    ScanFamily(root, "Resource", resource, report);
    struct Plain {
      const char* folder;
      const char* extension;
    };
    for (Plain p : {Plain{"Memory", ".mp4"}, Plain{"Wallpaper", ".png"}}) {
      if (!fs::is_directory(root / p.folder, ec)) continue;
      for (auto& [relative, full] : FilesBelow(root / p.folder, report)) {
        // Only files directly in the folder with the exact lower-case extension count: "a.mp4"
        // passes, while "sub/a.mp4" and "a.MP4" are skipped with a warning.
        if (!EndsWith(relative, p.extension) || relative.find('/') != std::string::npos) {
          report.Warning(fmt::format("{}: skipped, {} holds only {} files", full, p.folder, p.extension));
          continue;
        }
        addPlain(std::string(p.folder) + "/" + relative, full);
      }
    }
    if (fs::is_directory(root / "Packaged", ec)) {
      for (auto& [relative, full] : FilesBelow(root / "Packaged", report)) {
        // "JsonData/x/y" gives "JsonData". Without a slash find answers npos and the whole name is
        // compared, so a plain file called "JsonData" is refused as well.
        std::string top = relative.substr(0, relative.find('/'));
        if (top == "JsonData" || top == "AssetBundles") {
          report.Fault(fmt::format("{}: a packaged file may not lie among the archives", full));
          continue;
        }
        addPlain(relative, full);
      }
    }
  }
  AuthoringTree tree;
  tree.jsonData = ToArchives(jsonData);
  tree.resource = ToArchives(resource);
  for (const auto& [relative, source] : plain) tree.plainFiles.push_back({source, relative});
  return tree;
}

}  // namespace Pack
