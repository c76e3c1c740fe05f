// The platform manifest of an archive family: the archive "Android" holding one entry
// "assetbundlemanifest", a JSON document listing every archive of the family and its direct
// dependencies in build order:
//   {"assetBundles":[{"name":"ui","dependencies":[]},{"name":"popups","dependencies":["ui"]}]}
// Written by tuffle-pack, read by the game's archive loaders and tuffle-pack check.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ZipArchive;

inline constexpr std::string_view kPlatformName = "Android";
inline constexpr std::string_view kPlatformManifestEntry = "assetbundlemanifest";

struct ManifestArchive {
  std::string name;
  std::vector<std::string> dependencies;
  template <class V>
  void VisitFields(V& v) {
    v("name", name);
    v("dependencies", dependencies);
  }
};

struct PlatformManifest {
  std::vector<ManifestArchive> assetBundles;
  template <class V>
  void VisitFields(V& v) {
    v("assetBundles", assetBundles);
  }
  // The archive of that name, or none.
  const ManifestArchive* Find(std::string_view name) const;
};

// Parses the JSON document. Refuses (logging the source and the reason) text that is not JSON,
// lacks "assetBundles", has a member of the wrong type, an invalid or repeated archive name or
// an invalid dependency name. A dependency on an archive the manifest does not list is accepted
// here (the loaders and tuffle-pack check decide what to do with it).
std::optional<PlatformManifest> ParsePlatformManifest(std::string_view json, const std::string& source);
std::string WritePlatformManifest(const PlatformManifest& manifest);

// Reads the document from an opened manifest archive.
std::optional<PlatformManifest> ReadPlatformManifest(const ZipArchive& archive);
// Writes the manifest archive (one deflated entry) atomically to path.
bool WritePlatformManifestArchive(const PlatformManifest& manifest, const std::string& path);

}  // namespace Engine
