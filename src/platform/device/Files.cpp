/*
 * Checks names, reads and writes whole files, and makes folders through POSIX calls and
 * std::filesystem. A write goes to a hidden temporary file that is renamed over the target once
 * its bytes are on the disk, then the folder is flushed so that the rename lasts too. Failures
 * come back as false or none, and the log line is written here, so callers need not add their own.
 */
#include "platform/device/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace Engine::Files {
namespace {

namespace fs = std::filesystem;

// write() may take fewer bytes than asked, so the loop goes on from done; an interrupted call is
// simply repeated.
bool WriteAllTo(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Best effort: by now the file is in place, so a failure here is not reported. An empty folder
// means the path had no parent part, hence ".".
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name.front() == '.') return false;
  // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fall under the 0x20 test.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

bool WriteAtomically(const std::string& path, std::string_view bytes) {
  fs::path target(path);
  std::string folder = target.parent_path().string();
  // Must be in the target's own folder, because rename() cannot cross file systems. For
  // "a/save.json" this gives "a/.save.json.tmp-XXXXXX", and mkstemp fills in the X's.
  std::string temp = (target.parent_path() / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    Log::Error(fmt::format("Files: cannot write \"{}\": {}", path, std::strerror(errno)));
    return false;
  }
  ::fchmod(fd, 0600);
  bool ok = WriteAllTo(fd, bytes) && ::fsync(fd) == 0;
  // Kept for the log line, since close() and unlink() below may overwrite errno.
  int savedErrno = errno;
  // close() stands first so that the descriptor is released even when the write failed.
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    savedErrno = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    Log::Error(fmt::format("Files: cannot write \"{}\": {}", path, std::strerror(savedErrno)));
    return false;
  }
  SyncFolder(folder);
  return true;
}

std::optional<std::string> ReadAll(const std::string& path, size_t maxBytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) Log::Error(fmt::format("Files: cannot read \"{}\": {}", path, std::strerror(errno)));
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<unsigned long long>(info.st_size) > maxBytes) {
    ::close(fd);
    Log::Error(fmt::format("Files: \"{}\" is not a regular file of at most {} bytes", path, maxBytes));
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Log::Error(fmt::format("Files: cannot read \"{}\": {}", path, std::strerror(errno)));
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<size_t>(n) > maxBytes) {  // the file grew while being read
      ::close(fd);
      Log::Error(fmt::format("Files: \"{}\" is larger than {} bytes", path, maxBytes));
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

bool EnsureFolder(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return true;
  fs::create_directories(path, ec);
  // Another process may have made the folder since the check above; that counts as success.
  if (ec && !fs::is_directory(path)) {
    Log::Error(fmt::format("Files: cannot create the folder \"{}\": {}", path, ec.message()));
    return false;
  }
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ec);
  return true;
}

}  // namespace Engine::Files
