/*
 * Whole-file reads and writes in binary mode, so bytes and line ends pass unchanged; the writers
 * log their failures, while ReadText leaves reporting to its caller.
 */
#include "contentgen/Files.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace Contentgen {

bool MakeDirs(const std::string& dir) {
  std::error_code ec;
  // A folder that already exists leaves ec clear and counts as success.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    Engine::Log::Error(fmt::format("contentgen: cannot create folder {}: {}", dir, ec.message()));
    return false;
  }
  return true;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (f) f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Catches a failed open as well as a failed write.
  if (!f) {
    Engine::Log::Error(fmt::format("contentgen: cannot write {}", path));
    return false;
  }
  return true;
}

bool WriteText(const std::string& path, const std::string& text) {
  return WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::optional<std::string> ReadText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream ss;
  // An empty file sets only the failbit of ss, so the result is an empty string, not nullopt.
  ss << f.rdbuf();
  return ss.str();
}

}  // namespace Contentgen
