/*
 * Writes a player record as JSON text to a file named after the prefix and the local time, and
 * returns its path, or nothing if the write fails.
 */
#include "player/ProgressCopy.h"

#include <filesystem>

#include <fmt/format.h>

#include "platform/device/Files.h"
#include "platform/device/LocalTime.h"
#include "platform/device/Paths.h"
#include "player/PlayerLog.h"
#include "player/UserDataText.h"

namespace WenloSoft {

std::optional<std::string> KeepProgressCopy(std::string_view prefix, const AccountProperties& record) {
  const Engine::LocalDateTime now = Engine::LocalTime::Now();
  const std::string base =
      fmt::format("{}/{}-{:04}{:02}{:02}-{:02}{:02}{:02}", Engine::Paths::UserDataFolder(), prefix, now.year,
                  now.month, now.day, now.hour, now.minute, now.second);
  std::string path = base + ".json";
  std::error_code error;
  // With the error code, exists answers false instead of throwing when the check fails, which ends
  // the loop. A third copy within one second gets "-3".
  for (int n = 2; std::filesystem::exists(path, error); ++n) path = fmt::format("{}-{}.json", base, n);
  if (!Engine::Files::WriteAtomically(path, UserDataText::ConvertJsonFromUserAccount(record) + "\n")) {
    PlayerLog::Error(fmt::format("{}: the copy of the progress cannot be written", prefix));
    return std::nullopt;
  }
  return path;
}

}  // namespace WenloSoft
