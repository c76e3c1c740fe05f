/*
 * Reads and writes the JSON documents of the local game service and keeps damaged ones out of the
 * way. ReadJson sorts a file into usable, missing or damaged, and calls MoveAside itself for a
 * damaged one, so its callers need not. WriteJson makes the parent folder first, because the first
 * save happens before that folder exists.
 */
#include "platform/services/GameServiceFiles.h"

#include <filesystem>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/device/Files.h"
#include "platform/device/LocalTime.h"

namespace Engine::GameServiceFiles {

namespace fs = std::filesystem;

std::string MoveAside(const std::string& path) {
  LocalDateTime now = LocalTime::Now();
  std::string stamp = fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", now.year, now.month, now.day, now.hour,
                                  now.minute, now.second);
  std::error_code ec;
  std::string target = path + ".corrupt-" + stamp;
  // Renaming onto an existing file would replace it, so a second damaged copy within the same
  // second gets "-2" after the stamp, a third "-3".
  for (int n = 2; fs::exists(target, ec); ++n) target = fmt::format("{}.corrupt-{}-{}", path, stamp, n);
  fs::rename(path, target, ec);
  if (ec) {
    Log::Error(fmt::format("GameService: could not move \"{}\" aside: {}", path, ec.message()));
    return {};
  }
  Log::Error(fmt::format("GameService: moved the damaged file \"{}\" to \"{}\"", path, target));
  return target;
}

ReadResult ReadJson(const std::string& path, size_t maxBytes, Json::Value& out) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return ReadResult::Missing;
  std::optional<std::string> text = Files::ReadAll(path, maxBytes);
  Json::ParseError error;
  std::optional<Json::Value> value;
  if (text) value = Json::Parse(*text, &error);
  if (!value || !value->is_object()) {
    Log::Error(fmt::format("GameService: \"{}\" cannot be read ({})", path,
                           !text ? "unreadable" : value ? "not an object" : error.ToString()));
    MoveAside(path);
    return ReadResult::Damaged;
  }
  // `out` is assigned only here, so a Missing or Damaged answer leaves the caller's value as it
  // was.
  out = std::move(*value);
  return ReadResult::Ok;
}

bool WriteJson(const std::string& path, const Json::Value& value) {
  fs::path file(path);
  if (!Files::EnsureFolder(file.parent_path().string())) return false;
  return Files::WriteAtomically(path, Json::Write(value) + "\n");
}

}  // namespace Engine::GameServiceFiles
