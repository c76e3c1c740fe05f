/*
 * Turns the asset index between JSON text and ManifestTotalInfo; parsing checks syntax first, then
 * the outer shape, then the fields, and stops at the first failure.
 */
#include "platform/archive/ManifestTotalInfo.h"

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/json/Json.h"

namespace Engine {

std::optional<ManifestTotalInfo> ParseManifestTotalInfo(std::string_view json, const std::string& source) {
  auto refuse = [&](const std::string& reason) {
    Log::Error(fmt::format("asset index {}: {}", source, reason));
    return std::nullopt;
  };
  Json::ParseError error;
  auto value = Json::Parse(json, &error);
  if (!value) return refuse("not JSON: " + error.ToString());
  if (!value->is_object() || !value->contains("infoList")) return refuse("no \"infoList\" list");
  ManifestTotalInfo info;
  Json::FieldIssues issues;
  Json::Fill(*value, info, &issues);
  // One field issue discards the whole record, so a caller never gets a half-filled index; the log
  // names just the first.
  if (!issues.empty()) return refuse(issues.front().member + ": " + issues.front().reason);
  return info;
}

std::string WriteManifestTotalInfo(const ManifestTotalInfo& info) { return Json::WriteRecord(info); }

}  // namespace Engine
