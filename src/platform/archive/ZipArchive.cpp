/*
 * Opens a zip through libzip, checks its whole directory once, then serves entries by name.
 * OpenFile and OpenMemory both end in Adopt, which runs ScanEntries before a caller can see the
 * object. The scan fills a list of entries, their libzip indexes and a name map, none of which
 * change afterwards. Read relies on the sizes checked there and takes a lock around its use of the
 * shared libzip handle.
 */
#include "platform/archive/ZipArchive.h"

#include <zip.h>

#include <filesystem>

#include <fmt/format.h>

#include "platform/archive/EntryNames.h"
#include "platform/core/Log.h"

namespace Engine {

namespace {
std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  // The message belongs to the error object, so it is copied before zip_error_fini releases it.
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

void LogRefused(const std::string& name, std::string_view reason) {
  Log::Error(fmt::format("archive {}: {}", name, reason));
}

// The end-of-central-directory record alone takes 22 bytes; libzip would take anything shorter
// (an empty file included) for an empty archive.
constexpr uint64_t kSmallestZip = 22;
}  // namespace

ZipArchive::ZipArchive(zip* archive, std::string name, std::vector<uint8_t> memory)
    : _zip(archive), _name(std::move(name)), _memory(std::move(memory)) {}

// The body runs before the members are destroyed, so libzip lets go of the archive while the bytes
// in _memory still exist. Discarding closes it without writing.
ZipArchive::~ZipArchive() {
  if (_zip) zip_discard(_zip);
}

// Takes ownership of the open handle. When the scan refuses the archive, destroying out also
// discards the handle, so callers have nothing to clean up.
std::unique_ptr<ZipArchive> ZipArchive::Adopt(zip* archive, std::string name, std::vector<uint8_t> memory) {
  std::unique_ptr<ZipArchive> out(new ZipArchive(archive, std::move(name), std::move(memory)));
  if (!out->ScanEntries()) return nullptr;
  return out;
}

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::string& path) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  // A failed size query, such as for a missing file, is passed on to zip_open, which then supplies
  // the reason for the log.
  if (!ec && size < kSmallestZip) {
    LogRefused(path, "cannot open: too short to be a zip archive");
    return nullptr;
  }
  int code = 0;
  // ZIP_CHECKCONS makes libzip do stricter consistency checks on the archive while opening it.
  zip* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!archive) {
    LogRefused(path, fmt::format("cannot open: {}", ZipErrorText(code)));
    return nullptr;
  }
  return Adopt(archive, path, {});
}

std::unique_ptr<ZipArchive> ZipArchive::OpenMemory(std::vector<uint8_t> bytes, std::string displayName) {
  if (bytes.size() < kSmallestZip) {
    LogRefused(displayName, "cannot open: too short to be a zip archive");
    return nullptr;
  }
  zip_error_t error;
  zip_error_init(&error);
  // The data pointer must stay valid while the archive lives, which the member vector
  // guarantees (moving a vector keeps its heap block).
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    LogRefused(displayName, fmt::format("cannot open: {}", zip_error_strerror(&error)));
    zip_error_fini(&error);
    return nullptr;
  }
  // On success the archive takes over the source; on failure it is still ours, hence the
  // zip_source_free below.
  zip* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) {
    LogRefused(displayName, fmt::format("cannot open: {}", zip_error_strerror(&error)));
    zip_source_free(source);
    zip_error_fini(&error);
    return nullptr;
  }
  zip_error_fini(&error);
  return Adopt(archive, std::move(displayName), std::move(bytes));
}

bool ZipArchive::ScanEntries() {
  zip_int64_t count = zip_get_num_entries(_zip, 0);
  if (count < 0) {
    LogRefused(_name, "cannot list entries");
    return false;
  }
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(_zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
      LogRefused(_name, fmt::format("entry {} cannot be read: {}", i, zip_strerror(_zip)));
      return false;
    }
    std::string name = st.name;
    if (!IsSafeEntryName(name)) {
      LogRefused(_name, fmt::format("entry name \"{}\" is absolute or leaves the archive", name));
      return false;
    }
    // Skipping directories makes our positions differ from libzip's. With "a/" at 0 and "a/b.txt"
    // at 1, the file becomes _entries[0] and _indexes[0] holds 1.
    if (!name.empty() && name.back() == '/') continue;  // directory entry
    if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE) ||
        !(st.valid & ZIP_STAT_COMP_METHOD)) {
      LogRefused(_name, fmt::format("entry \"{}\" has no declared size", name));
      return false;
    }
    // Read allocates the declared size in one go, so this limit also bounds its buffer.
    if (st.size > kMaxEntryBytes) {
      LogRefused(_name, fmt::format("entry \"{}\" declares {} bytes, over the limit of {}", name,
                                    static_cast<uint64_t>(st.size), kMaxEntryBytes));
      return false;
    }
    // Sizes that cannot be true are refused before anything is allocated for them: a stored
    // entry holds exactly its size, and deflate expands at most 1032 to 1.
    if (st.comp_method == ZIP_CM_STORE && st.size != st.comp_size) {
      LogRefused(_name, fmt::format("stored entry \"{}\" declares {} bytes but holds {}", name,
                                    static_cast<uint64_t>(st.size), static_cast<uint64_t>(st.comp_size)));
      return false;
    }
    // For 10 deflated bytes the bound is 10 * 1032 + 64 = 10384, so a declared size of 10385 is
    // refused.
    if (st.comp_method == ZIP_CM_DEFLATE && st.size > st.comp_size * 1032 + 64) {
      LogRefused(_name,
                 fmt::format("entry \"{}\" declares {} bytes, more than its {} deflated bytes can hold", name,
                             static_cast<uint64_t>(st.size), static_cast<uint64_t>(st.comp_size)));
      return false;
    }
    if (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE) {
      LogRefused(_name,
                 fmt::format("entry \"{}\" uses compression method {}; only stored and deflated are read",
                             name, static_cast<int>(st.comp_method)));
      return false;
    }
    if (_byName.count(name)) {
      LogRefused(_name, fmt::format("entry \"{}\" appears twice", name));
      return false;
    }
    // The map stores the position the entry is about to get, so this must run before the
    // push_back. The two vectors grow together and share that position.
    _byName.emplace(name, _entries.size());
    _entries.push_back({name, st.size, st.comp_size, st.comp_method == ZIP_CM_STORE});
    _indexes.push_back(static_cast<uint64_t>(i));
  }
  return true;
}

bool ZipArchive::Contains(std::string_view entry) const {
  return Find(entry) != nullptr;
}

// The pointer stays valid as long as the archive does, because _entries is not changed after
// opening.
const ZipEntryInfo* ZipArchive::Find(std::string_view entry) const {
  auto it = _byName.find(std::string(entry));
  return it == _byName.end() ? nullptr : &_entries[it->second];
}

namespace {
// One observer serves all archives in the process. It is read without a lock, which is why it must
// not be replaced while reads are running.
ZipArchive::ReadObserver& TheReadObserver() {
  static ZipArchive::ReadObserver observer;
  return observer;
}
}  // namespace

void ZipArchive::SetReadObserver(ReadObserver observer) {
  TheReadObserver() = std::move(observer);
}

bool ZipArchive::Read(std::string_view entry, std::vector<uint8_t>& out) const {
  out.clear();
  // Runs before the lookup and outside the lock, so it is also told of names that turn out to be
  // missing, and a slow observer does not block other readers.
  if (const ReadObserver& observer = TheReadObserver()) observer(_name, entry);
  auto it = _byName.find(std::string(entry));
  if (it == _byName.end()) {
    Log::Error(fmt::format("archive {}: no entry \"{}\"", _name, entry));
    return false;
  }
  const ZipEntryInfo& info = _entries[it->second];
  // Held to the end of the function, since opening, reading and closing an entry all work on the
  // one libzip handle. The lookup above needs no lock.
  std::lock_guard guard(_lock);
  zip_file_t* file = zip_fopen_index(_zip, _indexes[it->second], 0);
  if (!file) {
    Log::Error(
        fmt::format("archive {}: entry \"{}\" cannot be opened: {}", _name, entry, zip_strerror(_zip)));
    return false;
  }
  // One spare byte: reading past the declared size shows an entry longer than it says. Reading
  // until libzip reports the end also makes it check the CRC.
  out.resize(static_cast<size_t>(info.size) + 1);
  size_t done = 0;
  bool ok = true;
  std::string reason;
  for (;;) {
    // For a 5-byte entry the buffer has 6. After 5 bytes there is still room to ask for one more,
    // and the answer 0 confirms the end; a sixth byte proves the entry too long.
    zip_int64_t n = zip_fread(file, out.data() + done, out.size() - done);
    if (n < 0) {
      ok = false;
      reason = zip_file_strerror(file);
      break;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
    if (done > info.size) {
      ok = false;
      reason = fmt::format("data is longer than the declared {} bytes", info.size);
      break;
    }
  }
  zip_fclose(file);
  // Catches the opposite case, data that ends early without libzip reporting an error.
  if (ok && done != info.size) {
    ok = false;
    reason = fmt::format("data has {} bytes, declared {}", done, info.size);
  }
  if (!ok) {
    Log::Error(fmt::format("archive {}: entry \"{}\" is damaged: {}", _name, entry, reason));
    out.clear();
    return false;
  }
  // Drops the spare byte; shrinking keeps the vector's capacity for the next read.
  out.resize(done);
  return true;
}

// An entry of zero bytes gives an empty vector, which differs from none.
std::optional<std::vector<uint8_t>> ZipArchive::Read(std::string_view entry) const {
  std::vector<uint8_t> out;
  if (!Read(entry, out)) return std::nullopt;
  return out;
}

std::optional<std::string> ZipArchive::ReadText(std::string_view entry) const {
  std::vector<uint8_t> out;
  if (!Read(entry, out)) return std::nullopt;
  // The bytes are taken over unchanged, with no check of the encoding and no newline conversion.
  return std::string(out.begin(), out.end());
}

}  // namespace Engine
