/*
 * Checks and builds the '/'-separated names used inside archives by scanning characters, without
 * touching the file system; the functions keep no state.
 */
#include "platform/archive/EntryNames.h"

namespace Engine {

bool IsSafeEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // "C:..." drive paths
  size_t start = 0;
  // The test is <= so that the empty part after a trailing '/' is visited too: "a/" reaches start
  // 2 with size 2 and passes, while "a//b" is refused at its empty second part.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    // A trailing '/' names a directory entry; an empty part elsewhere is "a//b".
    if (part.empty() && end != name.size()) return false;
    if (part == "." || part == "..") return false;
    for (char c : part) {
      if (c == '\\' || c == '\0') return false;
    }
    start = end + 1;
  }
  return true;
}

bool IsValidArchiveName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string_view FileNameOf(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string AssetNameOf(std::string_view path) {
  std::string_view file = FileNameOf(path);
  // Without a '.', find answers npos and substr keeps the whole name; "a/b.c.d" gives "b" and ".x"
  // gives an empty name.
  return std::string(file.substr(0, file.find('.')));
}

std::string ArchiveEntryPath(std::string_view family, std::string_view archive, std::string_view relativePath) {
  std::string out(kArchiveEntryRoot);
  out.append(family).append("/").append(archive).append("/").append(relativePath);
  return out;
}

}  // namespace Engine
