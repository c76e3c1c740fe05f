/*
 * Builds the archive paths from one packaged-data folder and cuts asset paths out of text
 * manifests. The folder and the two family paths sit in a single static record, filled in on first
 * use and replaced as a whole when the folder is set. The manifest helpers hold no state:
 * GetMinimal reduces the text to pieces separated by "?", and IsValid then judges each piece.
 */
#include "content/AssetBundleUtility.h"

#include <fmt/format.h>

#include "frame/WLDebug.h"
#include "platform/device/Paths.h"

namespace WenloSoft {

namespace {
struct Paths {
  std::string folder;  // empty until set or first used: then the device's packaged-data folder
  std::string json;
  std::string resource;
};
// An empty folder counts as not set, so setting an empty one brings back the device's folder at
// the next access.
Paths& State() {
  static Paths paths;
  if (paths.folder.empty()) paths.folder = Engine::Paths::DataFolder();
  return paths;
}
}  // namespace

// Call this before the loaders are set up: they copy their path once and keep it. "/data//"
// becomes "/data", while "/" alone stays.
void AssetBundleUtility::SetPackagedDataFolder(std::string folder) {
  // A trailing separator would double in the joined paths.
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // Emptying both family paths makes the next request rebuild them. References handed out earlier
  // see the change, as they point at these same strings.
  State() = Paths{std::move(folder), {}, {}};
}

const std::string& AssetBundleUtility::PackagedDataFolder() { return State().folder; }

const std::string& AssetBundleUtility::BUNDLE_JSON_DATA_REAL_PATH() {
  Paths& p = State();
  if (p.json.empty()) p.json = fmt::format("{0}/JsonData/{1}", p.folder, strPlatform);
  return p.json;
}

const std::string& AssetBundleUtility::BUNDLE_RESOURCE_REAL_PATH() {
  Paths& p = State();
  if (p.resource.empty()) p.resource = fmt::format("{0}/AssetBundles/{1}", p.folder, strPlatform);
  return p.resource;
}

std::string AssetBundleUtility::GetManifestTotalInfoPath(const std::string& strPlatform_) {
  std::string folder = fmt::format("{0}/AssetBundles/{1}", State().folder, strPlatform_);
  WLDebug::Log("strAssetBundleFolder : " + folder);
  return fmt::format("{0}/{1}", folder, MANIFEST_TOTAL_INFO_FILE);
}

// "- Assets/a/x.json\n- Assets/a/y.json" gives "?Assets/a/x.json?Assets/a/y.json". Spaces and line
// breaks inside a path vanish too, which joins a path wrapped over two lines; a "-" with no space
// after it is kept.
std::string AssetBundleManifestUtility::GetMinimal(std::string_view text) {
  constexpr std::string_view kAssets = "Assets:\n";
  constexpr std::string_view kDependencies = "\nDependencies:";
  size_t start = text.find(kAssets);
  size_t end = text.find(kDependencies);
  if (start == std::string_view::npos || end == std::string_view::npos) return {};
  start += kAssets.size();
  // Also covers "Assets:\nDependencies:", where both marks share the line break and end falls one
  // short of start; the unsigned subtraction below would wrap around.
  if (end < start) return {};  // "Dependencies:" before "Assets:": nothing between them
  std::string_view part = text.substr(start, end - start);
  std::string out;
  out.reserve(part.size());
  for (size_t i = 0; i < part.size(); ++i) {
    char c = part[i];
    if (c == '-' && i + 1 < part.size() && part[i + 1] == ' ') {
      out.push_back('?');
      ++i;  // the space of "- "
    } else if (c != '\n' && c != ' ') {
      out.push_back(c);
    }
  }
  return out;
}

// The match is case-sensitive and may lie anywhere in the piece, not just at its end.
bool AssetBundleManifestUtility::IsValid(std::string_view piece) {
  if (piece.empty()) return false;
  const std::string_view extensions[] = {".ogg", ".wav", ".otf", ".json", ".mp3", PREFAB_EXTENSION};
  for (std::string_view ext : extensions)
    if (piece.find(ext) != std::string_view::npos) return true;
  return false;
}

}  // namespace WenloSoft
