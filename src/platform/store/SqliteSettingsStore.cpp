#include "platform/store/SqliteSettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";

// Real damage of the file's contents. Every other failure (a lock, a full disk, an I/O error, a
// read-only file or folder, an -shm file that cannot be opened) says nothing about them.
bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Takes group and other permissions away from an existing regular file (a symbolic link is left
// alone: what it points to is not ours to change).
void MakeOwnerOnly(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 077) == 0) return;
  ::chmod(path.c_str(), info.st_mode & 07700);
}

// Creates the database file for its owner only before SQLite opens it (SQLite gives its -wal and
// -shm files the database file's mode), and tightens files that exist already.
void PrepareOwnerOnlyFiles(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd >= 0) ::close(fd);
  for (const char* suffix : {"", "-wal", "-shm"}) MakeOwnerOnly(path + suffix);
}

// The file as an SQLite URI that reads it as a file nothing changes: no locks and no -shm file,
// which a read-only folder may not let SQLite create.
std::string UnchangingUri(const std::string& path) {
  std::string uri = "file:";
  for (unsigned char c : fs::absolute(path).string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~')
      uri += static_cast<char>(c);
    else
      uri += fmt::format("%{:02X}", c);
  }
  return uri + "?immutable=1";
}

// True when a -wal file with contents lies beside the file: read as unchanging, the file would
// then miss the commits still in it.
bool HasJournalContents(const std::string& path) {
  std::error_code ec;
  auto size = fs::file_size(path + "-wal", ec);
  return !ec && size > 0;
}

// Runs a statement that needs no parameters and whose rows, if any, are not needed.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a one-row pragma and answers its first column as text (empty on failure).
std::string PragmaText(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* stmt = nullptr;
  std::string text;
  rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* value = sqlite3_column_text(stmt, 0);
      if (value) text.assign(reinterpret_cast<const char*>(value), static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return text;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const void* bytes = sqlite3_column_type(stmt, column) == SQLITE_BLOB
                          ? sqlite3_column_blob(stmt, column)
                          : static_cast<const void*>(sqlite3_column_text(stmt, column));
  size_t size = static_cast<size_t>(sqlite3_column_bytes(stmt, column));
  return bytes ? std::string(static_cast<const char*>(bytes), size) : std::string();
}

// A row's value read as the type its row names, when it can be.
std::optional<SettingValue> DecodeValue(sqlite3_int64 type, sqlite3_stmt* stmt) {
  const int storage = sqlite3_column_type(stmt, 2);
  if (type == static_cast<int>(SettingType::Int)) {
    if (storage == SQLITE_INTEGER) {
      sqlite3_int64 number = sqlite3_column_int64(stmt, 2);
      if (number >= INT_MIN && number <= INT_MAX) return static_cast<int>(number);
    } else if (storage == SQLITE_FLOAT) {
      double real = sqlite3_column_double(stmt, 2);
      if (std::isfinite(real) && real == std::floor(real) && real >= INT_MIN && real <= INT_MAX)
        return static_cast<int>(real);
    } else if (storage == SQLITE_TEXT || storage == SQLITE_BLOB) {
      if (std::optional<int> whole = ParseWholeNumber(ColumnText(stmt, 2))) return *whole;
    }
  } else if (type == static_cast<int>(SettingType::Float)) {
    if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) return static_cast<float>(sqlite3_column_double(stmt, 2));
    if (storage == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();  // SQLite keeps a NaN as NULL
    if (storage == SQLITE_TEXT) {
      std::string text = ColumnText(stmt, 2);
      double real = 0;
      auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), real);
      if (!text.empty() && error == std::errc() && next == text.data() + text.size() && std::isfinite(real))
        return static_cast<float>(real);
    }
  } else if (type == static_cast<int>(SettingType::String)) {
    if (storage != SQLITE_NULL) return ColumnText(stmt, 2);
  }
  return std::nullopt;
}

// A row's raw value as text, as it is kept aside.
std::string RawText(sqlite3_stmt* stmt) {
  if (sqlite3_column_type(stmt, 2) == SQLITE_NULL) return "NULL";
  return ColumnText(stmt, 2);
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(std::string path) : _path(std::move(path)) {}

SqliteSettingsStore::~SqliteSettingsStore() { CloseDatabase(); }

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::string& path) {
  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(path));
  std::error_code ec;
  if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ec);

  std::string failure;
  int rc = store->ConnectAndLoad(OpenMode::ReadWrite, failure);
  if (rc == SQLITE_OK) {
    store->_access = Access::Writable;
    return store;
  }
  if (IsDamage(rc)) {
    store->ReplaceDamagedFile(failure);
    return store;
  }

  // The file is kept: play from what can be read of it.
  const std::string writeFailure = failure;
  for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::Unchanging}) {
    rc = store->ConnectAndLoad(mode, failure);
    if (rc == SQLITE_OK) {
      store->CloseDatabase();
      store->_access = Access::ReadOnly;
      // Read as unchanging beside a journal with commits in it, the values may be older than the
      // file's: writing them back could lose those commits.
      store->_retryWrites = mode == OpenMode::ReadOnly || !HasJournalContents(path);
      store->_commitFailing = true;  // reported here; a commit that gets through says so
      Log::Error(fmt::format("Settings: \"{}\" cannot be written ({}); playing from the values stored in it; "
                             "progress will not be kept{}",
                             path, writeFailure, store->_retryWrites ? " unless it can be written later" : ""));
      return store;
    }
    // Read as unchanging, a file whose -wal file still holds commits may look damaged only
    // because those commits are missing; that is no damage of the file.
    if (IsDamage(rc) && !(mode == OpenMode::Unchanging && HasJournalContents(path))) {
      store->ReplaceDamagedFile(failure);
      return store;
    }
  }
  Log::Error(fmt::format("Settings: \"{}\" cannot be read ({}); the file is left as it is and this run plays "
                         "from the defaults in memory; progress will not be kept",
                         path, failure));
  return store;
}

int SqliteSettingsStore::ConnectAndLoad(OpenMode mode, std::string& failure) {
  _values.DeleteAll();
  int rc = Connect(mode, failure);
  if (rc == SQLITE_OK) rc = LoadRows(failure);
  if (rc != SQLITE_OK) {
    CloseDatabase();
    _values.DeleteAll();
    _pending.clear();
  }
  return rc;
}

int SqliteSettingsStore::Connect(OpenMode mode, std::string& failure) {
  CloseDatabase();
  int flags = SQLITE_OPEN_NOMUTEX;
  std::string target = _path;
  if (mode == OpenMode::ReadWrite) {
    PrepareOwnerOnlyFiles(_path);
    flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  } else {
    flags |= SQLITE_OPEN_READONLY;
    if (mode == OpenMode::Unchanging) {
      flags |= SQLITE_OPEN_URI;
      target = UnchangingUri(_path);
    }
  }
  int rc = sqlite3_open_v2(target.c_str(), &_db, flags, nullptr);
  auto fail = [&](int code, const char* step) {
    failure = fmt::format("{}: {}", step, _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code));
    return code == SQLITE_OK ? SQLITE_ERROR : code;
  };
  if (rc != SQLITE_OK) return fail(rc, "open");
  sqlite3_extended_result_codes(_db, 1);
  // At start a lock held elsewhere is waited for a little; a commit that tries the file again
  // does not wait, so a save never stalls the game.
  sqlite3_busy_timeout(_db, _access == Access::ReadOnly ? 0 : 2000);

  if (mode == OpenMode::ReadWrite) {
    std::string journal = PragmaText(_db, "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_OK) return fail(rc, "journal mode");
    if (journal != "wal") {
      // A file system without shared memory (some network folders) keeps the rollback journal;
      // commits stay whole with it, only slower.
      Log::Warning(fmt::format("Settings: \"{}\" keeps the \"{}\" journal instead of WAL", _path, journal));
    }
    if ((rc = Exec(_db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc, "synchronous");
    if ((rc = Exec(_db, kCreateTable)) != SQLITE_OK) return fail(rc, "create table");
  }
  std::string check = PragmaText(_db, "PRAGMA quick_check", rc);
  if (rc != SQLITE_OK) return fail(rc, "check");
  if (check != "ok") {
    std::replace(check.begin(), check.end(), '\n', ' ');
    failure = fmt::format("check: {}", check.substr(0, 200));
    return SQLITE_CORRUPT;
  }
  if (mode == OpenMode::ReadWrite) {
    // Takes the write lock once, so a file that reads but cannot be written (a read-only file,
    // an -shm file opened read-only) is known now rather than at the first commit.
    if (sqlite3_db_readonly(_db, "main") == 1) {
      failure = "write: the file is read-only";
      return SQLITE_READONLY;
    }
    if ((rc = Exec(_db, "BEGIN IMMEDIATE")) != SQLITE_OK) return fail(rc, "write");
    Exec(_db, "ROLLBACK");
    if ((rc = sqlite3_prepare_v2(_db, kUpsert, -1, &_upsert, nullptr)) != SQLITE_OK) return fail(rc, "prepare");
    if ((rc = sqlite3_prepare_v2(_db, kDelete, -1, &_delete, nullptr)) != SQLITE_OK) return fail(rc, "prepare");
  }
  return SQLITE_OK;
}

int SqliteSettingsStore::LoadRows(std::string& failure) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(_db, "SELECT key, type, value FROM settings", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    // Read without writing, a file that was never given the table (a new, empty one) is empty.
    int tableRc = SQLITE_OK;
    if (PragmaText(_db, "SELECT count(*) FROM sqlite_master WHERE name = 'settings'", tableRc) == "0") return SQLITE_OK;
    failure = fmt::format("read: {}", sqlite3_errmsg(_db));
    return rc;
  }
  size_t skipped = 0;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const std::string key = ColumnText(stmt, 0);
    const sqlite3_int64 type = sqlite3_column_int64(stmt, 1);
    std::optional<SettingValue> value = DecodeValue(type, stmt);
    if (value) {
      if (!_values.Put(key, std::move(*value))) ++skipped;
      continue;
    }
    // Kept aside before anything replaces it: the backup is pending, so the next commit writes
    // it in the same transaction as the key's new value.
    const std::string raw = RawText(stmt);
    const std::string backup = DamagedValueKey(key);
    Log::Warning(fmt::format("Settings: the row {} of \"{}\" holds {}, which does not read as its type {}; "
                             "the raw value is kept under {} and the key reads as missing",
                             QuotedForLog(key), _path, QuotedForLog(raw), type, QuotedForLog(backup)));
    if (_values.Put(backup, raw)) _pending.insert(backup);
  }
  if (rc != SQLITE_DONE) failure = fmt::format("read: {}", sqlite3_errmsg(_db));
  sqlite3_finalize(stmt);
  if (skipped > 0) Log::Warning(fmt::format("Settings: skipped {} rows of \"{}\" with oversized keys or values", skipped, _path));
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool SqliteSettingsStore::ReplaceDamagedFile(const std::string& failure) {
  CloseDatabase();
  _values.DeleteAll();
  _pending.clear();
  _pendingDeleteAll = false;
  Log::Error(fmt::format("Settings: \"{}\" is damaged ({})", _path, failure));
  if (!MoveAside()) {
    _access = Access::Detached;
    Log::Error(fmt::format("Settings: playing from the defaults in memory; \"{}\" is left untouched and progress "
                           "will not be kept",
                           _path));
    return false;
  }
  std::string freshFailure;
  if (ConnectAndLoad(OpenMode::ReadWrite, freshFailure) != SQLITE_OK) {
    _access = Access::Detached;
    Log::Error(fmt::format("Settings: no fresh \"{}\" can be started ({}); progress will not be kept", _path,
                           freshFailure));
    return false;
  }
  _access = Access::Writable;
  Log::Error(fmt::format("Settings: started a fresh \"{}\"; the damaged file is kept as \"{}\"", _path,
                         _quarantinedPath));
  return true;
}

bool SqliteSettingsStore::Reconnect() {
  std::string failure;
  int rc = Connect(OpenMode::ReadWrite, failure);
  if (rc == SQLITE_OK) return true;
  CloseDatabase();
  if (!IsDamage(rc)) return false;
  // Damaged while the game ran: the values in memory are the player's, so they go whole into a
  // fresh file.
  Log::Error(fmt::format("Settings: \"{}\" was damaged while the game ran ({})", _path, failure));
  if (!MoveAside() || Connect(OpenMode::ReadWrite, failure) != SQLITE_OK) {
    CloseDatabase();
    return false;
  }
  Log::Error(fmt::format("Settings: started a fresh \"{}\" with every value of this run; the damaged file is "
                         "kept as \"{}\"",
                         _path, _quarantinedPath));
  _pendingDeleteAll = true;
  for (const std::string& key : _values.Keys()) _pending.insert(key);
  return true;
}

void SqliteSettingsStore::CloseDatabase() {
  sqlite3_finalize(_upsert);
  sqlite3_finalize(_delete);
  _upsert = _delete = nullptr;
  if (_db) sqlite3_close_v2(_db);
  _db = nullptr;
}

bool SqliteSettingsStore::MoveAside() {
  std::error_code ec;
  if (!fs::exists(_path, ec)) return true;
  std::string target = _path + ".corrupt-" + TimeStamp();
  for (int n = 2; fs::exists(target, ec); ++n) target = _path + ".corrupt-" + TimeStamp() + "-" + std::to_string(n);
  fs::rename(_path, target, ec);
  if (ec) {
    Log::Error(fmt::format("Settings: could not move \"{}\" aside: {}; it is left untouched", _path, ec.message()));
    return false;
  }
  // The journal files belong to the damaged file; a fresh database must not pick them up.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code journalError;
    if (!fs::exists(_path + suffix, journalError)) continue;
    fs::rename(_path + suffix, target + suffix, journalError);
    if (journalError) fs::remove(_path + suffix, journalError);
  }
  _quarantinedPath = target;
  Log::Error(fmt::format("Settings: moved the damaged file to \"{}\"", target));
  return true;
}

int SqliteSettingsStore::GetInt(const std::string& key, int defaultValue) const { return _values.GetInt(key, defaultValue); }
float SqliteSettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  return _values.GetFloat(key, defaultValue);
}
std::string SqliteSettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  return _values.GetString(key, defaultValue);
}
bool SqliteSettingsStore::HasKey(const std::string& key) const { return _values.HasKey(key); }
std::optional<SettingType> SqliteSettingsStore::TypeOf(const std::string& key) const { return _values.TypeOf(key); }
std::vector<std::string> SqliteSettingsStore::Keys() const { return _values.Keys(); }

void SqliteSettingsStore::Put(const std::string& key, SettingValue value) {
  if (_values.Put(key, std::move(value))) _pending.insert(key);
}
void SqliteSettingsStore::SetInt(const std::string& key, int value) { Put(key, value); }
void SqliteSettingsStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void SqliteSettingsStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

void SqliteSettingsStore::DeleteKey(const std::string& key) {
  _values.DeleteKey(key);
  _pending.insert(key);
}

void SqliteSettingsStore::DeleteAll() {
  _values.DeleteAll();
  _pending.clear();
  _pendingDeleteAll = true;
}

int SqliteSettingsStore::WritePending() {
  int rc = SQLITE_OK;
  if (_pendingDeleteAll && (rc = Exec(_db, "DELETE FROM settings")) != SQLITE_OK) return rc;
  for (const std::string& key : _pending) {
    const SettingValue* value = _values.Find(key);
    sqlite3_stmt* stmt = value ? _upsert : _delete;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (value) {
      sqlite3_bind_int(stmt, 2, static_cast<int>(TypeOfValue(*value)));
      if (const int* i = std::get_if<int>(value)) {
        sqlite3_bind_int(stmt, 3, *i);
      } else if (const float* f = std::get_if<float>(value)) {
        sqlite3_bind_double(stmt, 3, static_cast<double>(*f));  // float to double and back is exact
      } else {
        const std::string& s = std::get<std::string>(*value);
        sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) return rc;
  }
  return SQLITE_OK;
}

bool SqliteSettingsStore::Commit() {
  if (_access == Access::Detached) {
    if (!_reportedMemoryOnly) Log::Warning("Settings: running in memory; this run's settings are not kept");
    _reportedMemoryOnly = true;
    return false;
  }
  if (_pending.empty() && !_pendingDeleteAll) return true;
  if (_access == Access::ReadOnly) {
    // Told once already (at the start or at the failed commit); each commit tries again.
    if (!_retryWrites || !Reconnect()) return false;
    _access = Access::Writable;
  }
  int rc = Exec(_db, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) rc = WritePending();
  if (rc == SQLITE_OK) rc = Exec(_db, "COMMIT");
  if (rc != SQLITE_OK) {
    std::string message = sqlite3_errmsg(_db);
    if (!sqlite3_get_autocommit(_db)) Exec(_db, "ROLLBACK");
    if (!_commitFailing)
      Log::Error(fmt::format("Settings: commit to \"{}\" failed: {}; the values stay pending and the next commit "
                             "tries again",
                             _path, message));
    _commitFailing = true;
    // The next commit opens the file afresh: a connection that met an I/O error may not recover.
    CloseDatabase();
    _access = Access::ReadOnly;
    _retryWrites = true;
    return false;
  }
  if (_commitFailing) Log::Info(fmt::format("Settings: commits reach \"{}\" again", _path));
  _commitFailing = false;
  _pending.clear();
  _pendingDeleteAll = false;
  return true;
}

}  // namespace Engine
