/*
 * Moves whole files between disk and memory through POSIX descriptors. Reading sizes its buffer
 * from fstat and then fills it; writing fills a temporary file that takes the target's name as the
 * last step. Both loop because one call may transfer fewer bytes than asked, and both repeat a
 * call that a signal interrupted. Fd closes the descriptor on the early returns.
 */
#include "platform/archive/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace Engine {

namespace {
// Closes a descriptor when the scope ends.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};
}  // namespace

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, uint64_t maxBytes) {
  Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (f.fd < 0) {
    Log::Error(fmt::format("cannot open {}: {}", path, std::strerror(errno)));
    return std::nullopt;
  }
  struct stat st {};
  // Asking the open descriptor rather than the path describes the very file read below, even if
  // the path is replaced meanwhile. A directory can also be opened for reading, so it is refused
  // here.
  if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    Log::Error(fmt::format("cannot read {}: not a regular file", path));
    return std::nullopt;
  }
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    Log::Error(fmt::format("cannot read {}: {} bytes is over the limit of {}", path,
                           static_cast<uint64_t>(st.st_size), maxBytes));
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(f.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file ended before the size fstat gave; errno is not set then, hence the fixed
    // text.
    if (n <= 0) {
      Log::Error(fmt::format("cannot read {}: {}", path, n < 0 ? std::strerror(errno) : "file shrank while read"));
      return std::nullopt;
    }
    done += static_cast<size_t>(n);
  }
  return bytes;
}

std::optional<std::string> ReadTextFile(const std::string& path, uint64_t maxBytes) {
  auto bytes = ReadWholeFile(path, maxBytes);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  // rename cannot cross file systems, so the temporary file sits beside the target; the process id
  // keeps two processes from sharing one.
  std::string temp = fmt::format("{}.tmp-{}", path, static_cast<long>(::getpid()));
  Fd f{::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
  if (f.fd < 0) {
    Log::Error(fmt::format("cannot write {}: {}", path, std::strerror(errno)));
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Log::Error(fmt::format("cannot write {}: {}", path, std::strerror(errno)));
      ::unlink(temp.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // The flush must come before the rename, or a crash could leave the target's name on incomplete
  // data.
  if (::fsync(f.fd) != 0) {
    Log::Error(fmt::format("cannot write {}: {}", path, std::strerror(errno)));
    ::unlink(temp.c_str());
    return false;
  }
  ::close(f.fd);
  // Fd's destructor would otherwise close this number again, when it may already belong to another
  // file.
  f.fd = -1;
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    Log::Error(fmt::format("cannot write {}: {}", path, std::strerror(errno)));
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view text) {
  return WriteFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace Engine
