#include "platform/device/PhotoGallery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/Files.h"
#include "platform/device/Process.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

std::string Home() {
  const char* home = std::getenv("HOME");
  return home && home[0] == '/' ? home : std::string();
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string NumberedName(const std::string& fileName, int number) {
  if (number == 1) return fileName;
  fs::path name(fileName);
  return fmt::format("{} ({}){}", name.stem().string(), number, name.extension().string());
}

}  // namespace

XdgPhotoGallery::XdgPhotoGallery(std::string picturesFolder) : _picturesFolder(std::move(picturesFolder)) {}

std::string XdgPhotoGallery::UserPicturesFolder() {
  Process::Result answer = Process::Run({"xdg-user-dir", "PICTURES"}, true);
  std::string folder = answer.output.substr(0, answer.output.find('\n'));
  // xdg-user-dir answers the home folder itself when no pictures folder is configured.
  if (answer.started && answer.exitCode == 0 && folder.size() > 1 && folder[0] == '/' && folder != Home() &&
      folder != Home() + "/")
    return folder;
  std::string home = Home();
  return home.empty() ? std::string() : home + "/Pictures";
}

std::string XdgPhotoGallery::SaveNow(const std::string& album, const std::string& fileName, const std::string& bytes) {
  if (!Files::IsPlainName(album) || !Files::IsPlainName(fileName)) {
    Log::Error(fmt::format("Gallery: refused the album \"{}\" or file name \"{}\"", album, fileName));
    return {};
  }
  std::string root = _picturesFolder.empty() ? UserPicturesFolder() : _picturesFolder;
  if (root.empty()) {
    Log::Error("Gallery: there is no pictures folder");
    return {};
  }
  std::string folder = root + "/" + album;
  if (!Files::EnsureFolder(folder)) return {};

  std::string temp = folder + "/.saving-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    Log::Error(fmt::format("Gallery: cannot write into \"{}\": {}", folder, std::strerror(errno)));
    return {};
  }
  ::fchmod(fd, 0644);
  bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  written = (::close(fd) == 0) && written;
  std::string saved;
  if (written) {
    // link() never replaces an existing file, so a taken name moves on to the next number.
    for (int number = 1; number <= 1000 && saved.empty(); ++number) {
      std::string candidate = folder + "/" + NumberedName(fileName, number);
      if (::link(temp.c_str(), candidate.c_str()) == 0) saved = candidate;
      else if (errno != EEXIST) break;
    }
  }
  int savedErrno = errno;
  ::unlink(temp.c_str());
  if (saved.empty()) {
    Log::Error(fmt::format("Gallery: could not save \"{}\" into \"{}\": {}", fileName, folder,
                           written ? std::strerror(savedErrno) : "the write failed"));
  }
  return saved;
}

void XdgPhotoGallery::SaveImage(const std::string& album, const std::string& fileName, std::string bytes,
                                std::function<void(bool)> onDone) {
  _queue.Run([this, album, fileName, bytes = std::move(bytes), onDone = std::move(onDone)]() mutable {
    bool success = !SaveNow(album, fileName, bytes).empty();
    if (onDone) MainThread::Post([onDone = std::move(onDone), success] { onDone(success); });
  });
}

void RecordingPhotoGallery::SaveImage(const std::string& album, const std::string& fileName, std::string bytes,
                                      std::function<void(bool)> onDone) {
  _history.push_back({album, fileName, std::move(bytes)});
  bool success = _result;
  if (onDone) MainThread::Post([onDone = std::move(onDone), success] { onDone(success); });
}

}  // namespace Engine
