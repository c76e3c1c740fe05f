// ZipWriter: builds a zip archive (libzip) in memory and writes it atomically. Used by
// tuffle-pack and by tests that build small archives.
//
// Output is deterministic: entries are written sorted by name, every entry carries the same
// fixed time stamp (1980-01-01 00:00, the earliest a zip can hold) and no extra fields, so the
// same entries give the same bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class ZipMethod { Stored, Deflated };

class ZipWriter {
 public:
  // Adds (or replaces) an entry. Answers false, with a log line, for an unsafe name.
  bool Add(std::string name, std::span<const uint8_t> data, ZipMethod method);
  bool Add(std::string name, std::string_view text, ZipMethod method);
  size_t Count() const { return _entries.size(); }

  // The whole archive, or none (logged) when libzip fails.
  std::optional<std::vector<uint8_t>> ToBytes() const;
  // Writes the archive to path atomically.
  bool Write(const std::string& path) const;

 private:
  struct Entry {
    std::string name;
    std::vector<uint8_t> data;
    ZipMethod method;
  };
  std::vector<Entry> _entries;
};

// Stored for data that is already compressed (.ktx2, .ogg, .mp3, .mp4, .png), deflated
// otherwise.
ZipMethod MethodForEntry(std::string_view name);

}  // namespace Engine
