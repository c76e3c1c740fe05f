/*
 * Saves pictures as files in an album folder below the user's pictures folder. SaveImage() queues
 * the work, SaveNow() does it on the worker thread, and the result is posted back to the main
 * thread. SaveNow() writes the bytes to a temporary file and then links it under the first free
 * name, so a picture appears whole and does not overwrite another. The recording gallery just
 * remembers each request and answers with a preset result. Device::Gallery() creates a gallery on
 * demand if none is installed.
 */
#include "platform/device/PhotoGallery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/Files.h"
#include "platform/device/Paths.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Empty when HOME is unset or relative; callers then treat the home folder as unknown.
std::string Home() {
  const char* home = std::getenv("HOME");
  return home && home[0] == '/' ? home : std::string();
}

// Repeats after an interrupted or partial write until all the bytes are out.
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

// Whether path is a regular file (not followed through a link) holding exactly these bytes.
bool HoldsBytes(const std::string& path, const std::string& bytes) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // Comparing sizes first avoids reading a file that cannot match.
  if (static_cast<uint64_t>(info.st_size) != bytes.size()) return false;
  std::optional<std::string> held = Files::ReadAll(path, bytes.size());
  return held && *held == bytes;
}

// Number 1 is the plain name; later ones go before the extension, so "shot.png" with 2 becomes
// "shot (2).png".
std::string NumberedName(const std::string& fileName, int number) {
  if (number == 1) return fileName;
  fs::path name(fileName);
  return fmt::format("{} ({}){}", name.stem().string(), number, name.extension().string());
}

}  // namespace

XdgPhotoGallery::XdgPhotoGallery(std::string picturesFolder) : _picturesFolder(std::move(picturesFolder)) {}

// Reads the shell-like text line by line. A line that does not fit is skipped and leaves the
// folder found so far as it was; with no usable line the answer is empty.
std::string XdgPhotoGallery::PicturesFolderFromUserDirs(const std::string& text, const std::string& home) {
  std::string folder;
  size_t lineStart = 0;
  while (lineStart < text.size()) {
    size_t lineEnd = text.find('\n', lineStart);
    // The last line may lack its newline.
    if (lineEnd == std::string::npos) lineEnd = text.size();
    std::string_view line(text.data() + lineStart, lineEnd - lineStart);
    // Moved on before the checks below, because each of them may continue the loop.
    lineStart = lineEnd + 1;
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) continue;
    line.remove_prefix(start);
    constexpr std::string_view key = "XDG_PICTURES_DIR";
    if (line.substr(0, key.size()) != key) continue;
    line.remove_prefix(key.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    // Also turns away longer names that merely begin with the key, such as XDG_PICTURES_DIR_OLD.
    if (line.empty() || line.front() != '=') continue;
    line.remove_prefix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.size() < 2 || line.front() != '"') continue;
    // The value: double-quoted, a backslash escapes the next character.
    std::string value;
    bool closed = false;
    for (size_t i = 1; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        value += line[++i];
      } else if (line[i] == '"') {
        closed = true;
        break;
      } else {
        value += line[i];
      }
    }
    if (!closed) continue;
    // With home "/home/u", "$HOME/Pics" becomes "/home/u/Pics". The test of the sixth character
    // keeps "$HOMEWORK" from being read as $HOME; it then fails the absolute-path test and is
    // skipped.
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      if (home.empty()) continue;
      value = home + value.substr(5);
    } else if (value.empty() || value[0] != '/') {
      continue;  // only "$HOME/..." and absolute paths are meaningful
    }
    folder = value;  // the last assignment wins, as in a shell
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // Both sides lose their trailing slashes before the comparison, so "$HOME/" still counts as the
  // home folder. A lone "/" is kept.
  std::string homeTrimmed = home;
  while (homeTrimmed.size() > 1 && homeTrimmed.back() == '/') homeTrimmed.pop_back();
  // A directory set to the home folder itself means "none configured".
  if (folder == homeTrimmed) return {};
  return folder;
}

std::string XdgPhotoGallery::UserPicturesFolder() {
  std::string home = Home();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored in favour of .config in the home folder.
  std::string configFolder =
      config && config[0] == '/' ? std::string(config) : (home.empty() ? "" : home + "/.config");
  if (!configFolder.empty()) {
    // A missing file, one above 65536 bytes or one without a usable entry leads to the Pictures
    // folder in the home folder.
    if (std::optional<std::string> text = Files::ReadAll(configFolder + "/user-dirs.dirs", 1 << 16)) {
      std::string folder = PicturesFolderFromUserDirs(*text, home);
      if (!folder.empty()) return folder;
    }
  }
  return home.empty() ? std::string() : home + "/Pictures";
}

// Answers the full path of the saved picture, or an empty string on failure. It blocks on the
// disk, which is why SaveImage() runs it on the queue.
std::string XdgPhotoGallery::SaveNow(const std::string& album, const std::string& fileName,
                                     const std::string& bytes) {
  // Both names become parts of a path, so each must be a single component to stay below the
  // pictures folder.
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

  // In the album folder itself, because link() cannot cross file systems. The leading dot also
  // keeps it apart from pictures, whose names may not start with one.
  std::string temp = folder + "/.saving-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    Log::Error(fmt::format("Gallery: cannot write into \"{}\": {}", folder, std::strerror(errno)));
    return {};
  }
  ::fchmod(fd, 0644);
  // The bytes reach the disk before the file gets its final name.
  bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  written = (::close(fd) == 0) && written;
  std::string saved;
  if (written) {
    // link() never replaces an existing file, so a taken name moves on to the next number,
    // unless the file of that name already holds these very bytes: then it is the picture.
    for (int number = 1; number <= 1000 && saved.empty(); ++number) {
      // If "shot.png" and "shot (2).png" hold other pictures, the third round tries "shot
      // (3).png".
      std::string candidate = folder + "/" + NumberedName(fileName, number);
      if (::link(temp.c_str(), candidate.c_str()) == 0) {
        saved = candidate;
      } else if (errno != EEXIST) {
        // Any other error, such as a file system without hard links, would come back for the next
        // number too, so the search stops.
        break;
      } else if (HoldsBytes(candidate, bytes)) {
        // Saving the same picture twice therefore succeeds without a second copy.
        saved = candidate;
        Log::Info(fmt::format("Gallery: \"{}\" is already saved as \"{}\"", fileName, candidate));
      }
    }
  }
  // Read before unlink(), which may change it. Removing the temporary name leaves a linked picture
  // intact, since the file lives on under its other name.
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
  // The job runs after this call has returned, so it holds its own copies of the names and takes
  // over the bytes and the callback. It is mutable so that the callback can be moved on into the
  // post.
  _queue.Run([this, album, fileName, bytes = std::move(bytes), onDone = std::move(onDone)]() mutable {
    bool success = !SaveNow(album, fileName, bytes).empty();
    if (onDone) MainThread::Post([onDone = std::move(onDone), success] { onDone(success); });
  });
}

void RecordingPhotoGallery::SaveImage(const std::string& album, const std::string& fileName,
                                      std::string bytes, std::function<void(bool)> onDone) {
  _history.push_back({album, fileName, std::move(bytes)});
  // Taken at the time of the call, so a later change of _result does not alter an answer already
  // posted.
  bool success = _result;
  if (onDone) MainThread::Post([onDone = std::move(onDone), success] { onDone(success); });
}

namespace Device {
namespace {
// Null until something is installed or Gallery() is first called.
std::unique_ptr<PhotoGallery>& Installed() {
  static std::unique_ptr<PhotoGallery> gallery;
  return gallery;
}
}  // namespace

PhotoGallery& Gallery() {
  if (!Installed()) {
    std::string folder = Paths::UserDataFolder() + "/Pictures";
    Log::Info(
        "Gallery: pictures are saved into the user data folder's Pictures (no desktop gallery installed)");
    // Kept for later calls, so the log line appears once per fallback. Installing null clears it,
    // and the next call builds a new one.
    Installed() = std::make_unique<XdgPhotoGallery>(folder);
  }
  return *Installed();
}

// Ownership of the previous gallery passes to the caller; it is null if there was none.
std::unique_ptr<PhotoGallery> InstallGallery(std::unique_ptr<PhotoGallery> gallery) {
  std::unique_ptr<PhotoGallery> previous = std::move(Installed());
  Installed() = std::move(gallery);
  return previous;
}
}  // namespace Device

}  // namespace Engine
