#include "platform/store/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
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

// Failures that say nothing about the file's contents (locked by another process, no memory,
// a full disk, a read-only file or folder): the file stays where it is.
bool IsTransient(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
         primary == SQLITE_FULL || primary == SQLITE_INTERRUPT || primary == SQLITE_READONLY ||
         primary == SQLITE_PERM;
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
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

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(std::string path) : _path(std::move(path)) {}

SqliteSettingsStore::~SqliteSettingsStore() { CloseDatabase(); }

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::string& path) {
  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(path));
  std::string failure;
  int rc = store->OpenAndLoad(failure);
  if (rc == SQLITE_OK) return store;

  store->CloseDatabase();
  store->_values.DeleteAll();
  if (IsTransient(rc)) {
    Log::Error(fmt::format("Settings: cannot use \"{}\" ({}); keeping the file and running in memory", path, failure));
    return store;
  }
  Log::Error(fmt::format("Settings: \"{}\" is unreadable or damaged ({}); starting empty in memory", path, failure));
  store->MoveAside();
  return store;
}

int SqliteSettingsStore::OpenAndLoad(std::string& failure) {
  std::error_code ec;
  fs::path file(_path);
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

  int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  auto fail = [&](int code, const char* step) {
    failure = fmt::format("{}: {}", step, _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code));
    return code == SQLITE_OK ? SQLITE_ERROR : code;
  };
  if (rc != SQLITE_OK) return fail(rc, "open");
  sqlite3_extended_result_codes(_db, 1);
  sqlite3_busy_timeout(_db, 2000);

  std::string mode = PragmaText(_db, "PRAGMA journal_mode=WAL", rc);
  if (rc != SQLITE_OK) return fail(rc, "journal mode");
  if (mode != "wal") {
    // A file system without shared memory (some network folders) keeps the rollback journal;
    // commits stay whole with it, only slower.
    Log::Warning(fmt::format("Settings: \"{}\" keeps the \"{}\" journal instead of WAL", _path, mode));
  }
  if ((rc = Exec(_db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc, "synchronous");
  if ((rc = Exec(_db, kCreateTable)) != SQLITE_OK) return fail(rc, "create table");
  std::string check = PragmaText(_db, "PRAGMA quick_check", rc);
  if (rc != SQLITE_OK) return fail(rc, "check");
  if (check != "ok") {
    std::replace(check.begin(), check.end(), '\n', ' ');
    failure = fmt::format("check: {}", check.substr(0, 200));
    return SQLITE_CORRUPT;
  }
  if ((rc = sqlite3_prepare_v2(_db, kUpsert, -1, &_upsert, nullptr)) != SQLITE_OK) return fail(rc, "prepare");
  if ((rc = sqlite3_prepare_v2(_db, kDelete, -1, &_delete, nullptr)) != SQLITE_OK) return fail(rc, "prepare");
  if ((rc = LoadRows()) != SQLITE_OK) return fail(rc, "read");
  return SQLITE_OK;
}

int SqliteSettingsStore::LoadRows() {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(_db, "SELECT key, type, value FROM settings", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  size_t skipped = 0;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    sqlite3_int64 type = sqlite3_column_int64(stmt, 1);
    int storage = sqlite3_column_type(stmt, 2);
    std::optional<SettingValue> value;
    if (type == static_cast<int>(SettingType::Int) && storage == SQLITE_INTEGER) {
      sqlite3_int64 number = sqlite3_column_int64(stmt, 2);
      if (number >= INT_MIN && number <= INT_MAX) value = static_cast<int>(number);
    } else if (type == static_cast<int>(SettingType::Float) && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
      value = static_cast<float>(sqlite3_column_double(stmt, 2));
    } else if (type == static_cast<int>(SettingType::Float) && storage == SQLITE_NULL) {
      value = std::numeric_limits<float>::quiet_NaN();  // SQLite keeps a NaN as NULL
    } else if (type == static_cast<int>(SettingType::String) && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
      const void* bytes = storage == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(stmt, 2))
                                                 : sqlite3_column_blob(stmt, 2);
      size_t size = static_cast<size_t>(sqlite3_column_bytes(stmt, 2));
      value = std::string(bytes ? static_cast<const char*>(bytes) : "", bytes ? size : 0);
    }
    if (!value || !_values.Put(key, std::move(*value))) ++skipped;
  }
  sqlite3_finalize(stmt);
  if (skipped > 0) Log::Warning(fmt::format("Settings: skipped {} damaged rows of \"{}\"", skipped, _path));
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void SqliteSettingsStore::CloseDatabase() {
  sqlite3_finalize(_upsert);
  sqlite3_finalize(_delete);
  _upsert = _delete = nullptr;
  if (_db) sqlite3_close_v2(_db);
  _db = nullptr;
}

void SqliteSettingsStore::MoveAside() {
  std::error_code ec;
  if (!fs::exists(_path, ec)) return;
  std::string target = _path + ".corrupt-" + TimeStamp();
  for (int n = 2; fs::exists(target, ec); ++n) target = _path + ".corrupt-" + TimeStamp() + "-" + std::to_string(n);
  fs::rename(_path, target, ec);
  if (ec) {
    Log::Error(fmt::format("Settings: could not move \"{}\" aside: {}; it is left untouched", _path, ec.message()));
    return;
  }
  // The journal files belong to the damaged file; a fresh database must not pick them up.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code journalError;
    if (fs::exists(_path + suffix, journalError)) fs::rename(_path + suffix, target + suffix, journalError);
  }
  _quarantinedPath = target;
  Log::Error(fmt::format("Settings: moved the damaged file to \"{}\"", target));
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
  if (!_db) {
    if (!_reportedMemoryOnly) Log::Warning("Settings: running in memory; this run's settings are not kept");
    _reportedMemoryOnly = true;
    return false;
  }
  if (_pending.empty() && !_pendingDeleteAll) return true;
  int rc = Exec(_db, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) rc = WritePending();
  if (rc == SQLITE_OK) rc = Exec(_db, "COMMIT");
  if (rc != SQLITE_OK) {
    std::string message = sqlite3_errmsg(_db);
    if (!sqlite3_get_autocommit(_db)) Exec(_db, "ROLLBACK");
    Log::Error(fmt::format("Settings: commit to \"{}\" failed: {}; the values stay pending", _path, message));
    return false;
  }
  _pending.clear();
  _pendingDeleteAll = false;
  return true;
}

}  // namespace Engine
