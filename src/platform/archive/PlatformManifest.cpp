/*
 * Carries the list of archives and their dependencies between records, JSON text and a one-entry
 * zip archive. Reading goes from ZipArchive::ReadText into ParsePlatformManifest, which checks
 * syntax, field types and then names. Writing goes through WritePlatformManifest into a ZipWriter.
 * A parsed manifest therefore has valid, unique archive names.
 */
#include "platform/archive/PlatformManifest.h"

#include <set>

#include <fmt/format.h>

#include "platform/archive/EntryNames.h"
#include "platform/archive/ZipArchive.h"
#include "platform/archive/ZipWriter.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"

namespace Engine {

// The pointer leads into assetBundles, so it dangles once that vector is changed or the manifest
// is destroyed.
const ManifestArchive* PlatformManifest::Find(std::string_view name) const {
  for (const auto& a : assetBundles) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

std::optional<PlatformManifest> ParsePlatformManifest(std::string_view json, const std::string& source) {
  auto refuse = [&](const std::string& reason) {
    Log::Error(fmt::format("platform manifest {}: {}", source, reason));
    return std::nullopt;
  };
  Json::ParseError error;
  auto value = Json::Parse(json, &error);
  if (!value) return refuse("not JSON: " + error.ToString());
  if (!value->is_object() || !value->contains("assetBundles")) return refuse("no \"assetBundles\" list");
  PlatformManifest manifest;
  Json::FieldIssues issues;
  Json::Fill(*value, manifest, &issues);
  if (!issues.empty()) return refuse(issues.front().member + ": " + issues.front().reason);
  std::set<std::string> seen;
  for (const auto& archive : manifest.assetBundles) {
    if (!IsValidArchiveName(archive.name)) return refuse(fmt::format("invalid archive name \"{}\"", archive.name));
    // insert answers false in second when the name is already in the set, so a second "ui" refuses
    // the whole document.
    if (!seen.insert(archive.name).second) return refuse(fmt::format("archive \"{}\" listed twice", archive.name));
    for (const auto& dep : archive.dependencies) {
      // This checks the form of the name alone, without looking it up among the listed archives.
      if (!IsValidArchiveName(dep)) {
        return refuse(fmt::format("archive \"{}\" has an invalid dependency name \"{}\"", archive.name, dep));
      }
    }
  }
  return manifest;
}

std::string WritePlatformManifest(const PlatformManifest& manifest) { return Json::WriteRecord(manifest); }

std::optional<PlatformManifest> ReadPlatformManifest(const ZipArchive& archive) {
  auto text = archive.ReadText(kPlatformManifestEntry);
  if (!text) return std::nullopt;
  // The archive's name becomes the source in the parser's log lines.
  return ParsePlatformManifest(*text, archive.Name());
}

bool WritePlatformManifestArchive(const PlatformManifest& manifest, const std::string& path) {
  ZipWriter writer;
  writer.Add(std::string(kPlatformManifestEntry), WritePlatformManifest(manifest), ZipMethod::Deflated);
  return writer.Write(path);
}

}  // namespace Engine
