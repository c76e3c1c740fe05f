/*
 * Turns an episode number into the path of its intro video and checks that a file is there. PathOf
 * returns an empty string when it has no usable name, and Exists tests a finished path; the
 * caller's name in who only labels the log lines.
 */
#include "menus/MoreMemoryVideo.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "data/WLDataManager.h"
#include "frame/WLDebug.h"
#include "platform/device/Paths.h"

namespace WenloSoft::MemoryVideo {

namespace {
// A separator would let a table entry lead out of the video folder, and a zero character would cut
// the path short in C string calls.
bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; });
}
}  // namespace

std::string PathOf(int32_t episode, const char* who) {
  const WLData_episodeRow* row = WLDataManager::Instance().GetepisodeRow(episode);
  // An unknown episode gives an empty path without a log line here, unlike the two cases below.
  if (!row) return {};
  const std::string& name = row->intro_movie;
  if (name.empty() || name == DATA_EMPTY_TEXT) {
    WLDebug::LogError(fmt::format("{}: episode {} names no intro video", who, episode));
    return {};
  }
  if (!IsPlainFileName(name)) {
    WLDebug::LogError(
        fmt::format("{}: episode {} names the intro video \"{}\", not a file name", who, episode, name));
    return {};
  }
  return fmt::format("{}/{}/{}{}", Engine::Paths::DataFolder(), FOLDER, name, EXTENSION);
}

bool Exists(const std::string& path, int32_t episode, const char* who) {
  // With an error_code these filesystem calls report trouble without throwing; a path that cannot
  // be examined then counts as missing.
  std::error_code error;
  // A pipe or a device is left to the player to read; only a missing file or a folder is refused.
  if (std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error)) return true;
  WLDebug::LogError(fmt::format("{}: the intro video of episode {} is missing: {}", who, episode, path));
  return false;
}

}  // namespace WenloSoft::MemoryVideo
