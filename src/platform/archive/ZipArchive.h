// ZipArchive: a read-only zip archive (libzip), opened from a file or from bytes in memory.
// Used by the game's archive loaders, tuffle-pack check/list, tests and fuzz targets.
//
// Contract: the archive is untrusted. Open refuses (with one log line naming the file and the
// reason, answering none) a file that is not a zip, a truncated or inconsistent one, an entry
// name that is absolute or contains "..", an entry name given twice, an entry whose declared
// size is over kMaxEntryBytes or cannot be true (a stored entry whose size differs from the
// bytes it holds, a deflated one claiming more than deflate's 1032:1 expansion), and
// compression methods other than stored and deflated. So the reader never allocates for a size
// the file does not back. Reading an entry checks its size and CRC; a mismatch logs and answers false.
// Nothing here throws. Reads are serialised by a lock, so one archive may be read from a worker
// thread while the main thread reads it too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct zip;

namespace Engine {

// Largest declared (uncompressed) entry size a reader accepts.
inline constexpr uint64_t kMaxEntryBytes = 256ull * 1024 * 1024;

struct ZipEntryInfo {
  std::string name;
  uint64_t size = 0;            // uncompressed bytes
  uint64_t compressedSize = 0;  // bytes in the archive
  bool stored = true;           // true: stored as is; false: deflated (or another method)
};

class ZipArchive {
 public:
  // Opens the file at path; log lines name the archive by its path.
  static std::unique_ptr<ZipArchive> OpenFile(const std::string& path);
  // Opens an archive held in memory (the archive keeps its own copy of the bytes).
  static std::unique_ptr<ZipArchive> OpenMemory(std::vector<uint8_t> bytes, std::string displayName);

  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  const std::string& Name() const { return _name; }
  // Entries in archive order (directory entries, names ending in '/', are left out).
  const std::vector<ZipEntryInfo>& Entries() const { return _entries; }
  bool Contains(std::string_view entry) const;
  // Info of a named entry, or none.
  const ZipEntryInfo* Find(std::string_view entry) const;

  // Reads the named entry into out (resized to the entry's size; its capacity is reused, so a
  // warm buffer costs no allocation). Logs and answers false when the entry is missing or its
  // data does not match its declared size or CRC; out is then empty.
  bool Read(std::string_view entry, std::vector<uint8_t>& out) const;
  // Convenience: the entry's bytes, or none.
  std::optional<std::vector<uint8_t>> Read(std::string_view entry) const;
  std::optional<std::string> ReadText(std::string_view entry) const;

  // Called with the archive's name and the entry for every entry read, from the reading thread
  // (the benchmarks record what a start reads, to time reading the same bytes on their own).
  // An empty function stops it. Set it before reads begin and clear it after they end.
  using ReadObserver = std::function<void(const std::string& archive, std::string_view entry)>;
  static void SetReadObserver(ReadObserver observer);

 private:
  ZipArchive(zip* archive, std::string name, std::vector<uint8_t> memory);
  static std::unique_ptr<ZipArchive> Adopt(zip* archive, std::string name, std::vector<uint8_t> memory);
  bool ScanEntries();

  zip* _zip;
  std::string _name;
  std::vector<uint8_t> _memory;  // backing bytes of an archive opened from memory
  std::vector<ZipEntryInfo> _entries;
  std::vector<uint64_t> _indexes;  // libzip index of each entry
  std::unordered_map<std::string, size_t> _byName;
  mutable std::mutex _lock;
};

}  // namespace Engine
