// SqliteSettingsStore: the settings store kept in an SQLite file of the user data folder
// ("settings.db"). The application opens it at start and installs it with InstallSettings().
//
// Contract:
// - Every value lives in memory; reads never touch the file. Writes are visible at once and are
//   remembered as pending until Commit(), which writes them all in one transaction (WAL journal,
//   synchronous=FULL), so a crash or a kill at any moment leaves the last whole commit.
//   Closing the store without a commit drops the pending writes, as a crash would.
// - A stored key holds one type; reading it with another type answers the default.
// - Keys and values are bound as statement parameters, never spliced into SQL.
// - A file that cannot be read as a settings database (corrupt, not a database, unreadable) is
//   never overwritten: it is renamed aside with a time-stamp suffix
//   ("settings.db.corrupt-20261223-120414"), a log line says so, and the store runs empty in
//   memory for this run (Commit() answers false); the next start creates a fresh file. A file
//   that is only locked by another process or read-only is left in place and the store runs in
//   memory as well.
// - A damaged row (unknown type, value of the wrong kind) is skipped with a log line; the other
//   rows load.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/store/MemorySettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

class SqliteSettingsStore final : public SettingsStore {
 public:
  // Opens or creates the database file (and its folder). Never fails: see the contract above.
  static std::unique_ptr<SqliteSettingsStore> Open(const std::string& path);
  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  // True when commits reach the file; false when the store fell back to memory.
  bool IsPersistent() const { return _db != nullptr; }
  const std::string& Path() const { return _path; }
  // Where a damaged file was moved this run; empty when none was.
  const std::string& QuarantinedPath() const { return _quarantinedPath; }

  int GetInt(const std::string& key, int defaultValue = 0) const override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& defaultValue = {}) const override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  std::optional<SettingType> TypeOf(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  std::vector<std::string> Keys() const override;
  bool Commit() override;

 private:
  explicit SqliteSettingsStore(std::string path);
  // Opens the file and loads every row; answers the SQLite result code of the first failure.
  int OpenAndLoad(std::string& failure);
  int LoadRows();
  int WritePending();
  void CloseDatabase();
  void MoveAside();
  void Put(const std::string& key, SettingValue value);

  std::string _path;
  std::string _quarantinedPath;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  MemorySettingsStore _values;
  std::set<std::string> _pending;  // keys written or deleted since the last commit
  bool _pendingDeleteAll = false;
  bool _reportedMemoryOnly = false;
};

}  // namespace Engine
