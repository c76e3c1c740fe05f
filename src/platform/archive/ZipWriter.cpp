/*
 * Collects entries in memory and turns them into the bytes of a zip archive. Add keeps copies of
 * the data in a list sorted by name, so the order of the calls does not affect the output order.
 * ToBytes hands the list to libzip, which writes into a growable memory buffer, and reads that
 * buffer back. Write passes the finished bytes to WriteFileAtomically.
 */
#include "platform/archive/ZipWriter.h"

#include <zip.h>

#include <algorithm>

#include <fmt/format.h>

#include "platform/archive/EntryNames.h"
#include "platform/archive/FileIO.h"
#include "platform/core/Log.h"

namespace Engine {

namespace {
// 1980-01-01 00:00 in MS-DOS date and time fields. Set directly: libzip's time_t setter goes
// through the local time zone, which would make the bytes depend on the machine.
constexpr zip_uint16_t kDosTime = 0;
// The fields are years since 1980, month and day, so this is 0 + 32 + 1 = 33.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;

bool EndsWith(std::string_view s, std::string_view suffix) {
  // The length test comes first because the subtraction would wrap around for a name shorter than
  // the suffix.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
}  // namespace

ZipMethod MethodForEntry(std::string_view name) {
  for (std::string_view ext : {".ktx2", ".ogg", ".mp3", ".mp4", ".png"}) {
    // The comparison is case-sensitive: "a.png" is stored, "a.PNG" is deflated.
    if (EndsWith(name, ext)) return ZipMethod::Stored;
  }
  return ZipMethod::Deflated;
}

bool ZipWriter::Add(std::string name, std::span<const uint8_t> data, ZipMethod method) {
  if (!IsSafeEntryName(name) || name.back() == '/') {
    Log::Error(fmt::format("zip writer: refusing entry name \"{}\"", name));
    return false;
  }
  // Finds the first entry not less than name: adding "b" to "a", "c" gives the position of "c". An
  // equal name there is replaced, so names stay unique. The search must precede the move of name
  // below.
  auto it = std::lower_bound(_entries.begin(), _entries.end(), name,
                             [](const Entry& e, const std::string& n) { return e.name < n; });
  Entry entry{std::move(name), std::vector<uint8_t>(data.begin(), data.end()), method};
  if (it != _entries.end() && it->name == entry.name) {
    *it = std::move(entry);
  } else {
    _entries.insert(it, std::move(entry));
  }
  return true;
}

bool ZipWriter::Add(std::string name, std::string_view text, ZipMethod method) {
  return Add(std::move(name), std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), method);
}

std::optional<std::vector<uint8_t>> ZipWriter::ToBytes() const {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!target) {
    Log::Error(fmt::format("zip writer: {}", zip_error_strerror(&error)));
    zip_error_fini(&error);
    return std::nullopt;
  }
  // zip_close gives up the archive's reference to the buffer; this extra one is ours and is
  // released by zip_source_free on the paths below.
  zip_source_keep(target);  // keep the written bytes after zip_close
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  if (!archive) {
    Log::Error(fmt::format("zip writer: {}", zip_error_strerror(&error)));
    zip_source_free(target);
    zip_error_fini(&error);
    return std::nullopt;
  }
  zip_error_fini(&error);

  auto fail = [&](const Entry* entry) {
    Log::Error(fmt::format("zip writer: entry \"{}\": {}", entry ? entry->name : "", zip_strerror(archive)));
    zip_discard(archive);
    zip_source_free(target);
    return std::nullopt;
  };
  for (const Entry& entry : _entries) {
    // The entries outlive zip_close, so libzip may read them in place.
    zip_source_t* data = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
    if (!data) return fail(&entry);
    zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    // libzip owns data once the entry is added; after a failure it must be freed here.
    if (index < 0) {
      zip_source_free(data);
      return fail(&entry);
    }
    auto i = static_cast<zip_uint64_t>(index);
    zip_int32_t method = entry.method == ZipMethod::Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    if (zip_set_file_compression(archive, i, method, 9) != 0) return fail(&entry);
    if (zip_file_set_dostime(archive, i, kDosTime, kDosDate, 0) != 0) return fail(&entry);
    // Fixed attributes (a plain file, rw-r--r--) so the host does not leak into the bytes.
    if (zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0) return fail(&entry);
  }
  // Compression and writing happen here, so errors in them show up only now. A failed close leaves
  // the archive open, and fail can still discard it.
  if (zip_close(archive) != 0) return fail(nullptr);

  std::vector<uint8_t> bytes;
  if (zip_source_open(target) != 0) {
    zip_source_free(target);
    Log::Error("zip writer: cannot read back the archive");
    return std::nullopt;
  }
  // Seeking to the end and asking for the position gives the size; the second seek returns to the
  // start for reading.
  zip_source_seek(target, 0, SEEK_END);
  zip_int64_t size = zip_source_tell(target);
  zip_source_seek(target, 0, SEEK_SET);
  bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
  zip_int64_t got = bytes.empty() ? 0 : zip_source_read(target, bytes.data(), bytes.size());
  zip_source_close(target);
  zip_source_free(target);
  // A short read or an error (-1) is refused, so a truncated archive is not returned.
  if (got != static_cast<zip_int64_t>(bytes.size())) {
    Log::Error("zip writer: cannot read back the archive");
    return std::nullopt;
  }
  return bytes;
}

bool ZipWriter::Write(const std::string& path) const {
  auto bytes = ToBytes();
  if (!bytes) {
    Log::Error(fmt::format("zip writer: {} not written", path));
    return false;
  }
  // Reached only with complete bytes; a failure in ToBytes leaves path untouched.
  return WriteFileAtomically(path, *bytes);
}

}  // namespace Engine
