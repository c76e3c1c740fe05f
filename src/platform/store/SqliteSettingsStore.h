// SqliteSettingsStore: the settings store kept in an SQLite file of the user data folder
// ("settings.db"). The application opens it at start and installs it with InstallSettings().
//
// Contract:
// - Every value lives in memory; reads never touch the file. Writes are visible at once and are
//   remembered as pending until Commit(), which writes them all in one transaction (WAL journal,
//   synchronous=FULL), so a crash or a kill at any moment leaves the last whole commit.
//   Closing the store without a commit drops the pending writes, as a crash would.
// - The file is its owner's only: it is created with mode 0600 (its -wal and -shm files take
//   its mode) and group or other permissions on an existing file are taken away.
// - A stored key holds one type; reading it with another type answers the default.
// - Keys and values are bound as statement parameters, never spliced into SQL.
// - Only a file that is really damaged (not a database, corrupt pages) is moved aside, renamed
//   with a time-stamp suffix ("settings.db.corrupt-20261223-120414"), and a fresh file is started
//   in its place at once, so the commits of this run are kept.
// - A file that is well but cannot be written (read-only file or folder, an -shm file that cannot
//   be opened, a full disk, an I/O error, a lock held elsewhere) is never moved: the store reads
//   it as it is (read-only, else as a file that does not change), plays from those values and
//   says once that progress is not kept. A failed commit keeps every pending value; each later
//   Commit() tries the file again and writes them all when it can.
// - A file that cannot be read at all (and is not damaged) is left untouched for the whole run:
//   the store runs in memory from the defaults and never writes to the file, since a record
//   made from defaults written over it would lose the stored one.
// - Rows: an int row holding a whole number as text ('5') or as a real (5.0) reads as that int;
//   a float row holding a number as text reads as that float; a string row holding a number
//   reads as its text. A row that cannot be read as its type is named in a warning, its raw value
//   is kept as a string under DamagedValueKey(key) (written by the next commit, so in the same
//   transaction as anything that replaces it) and the key reads as missing.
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

  // How the store reaches its file right now.
  enum class Access {
    Writable,  // commits reach the file
    ReadOnly,  // the values were read from the file; commits fail (each one tries again)
    Detached,  // the file could not be read; nothing is written to it this run
  };
  Access access() const { return _access; }
  // True when commits reach the file.
  bool IsPersistent() const { return _access == Access::Writable; }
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
  enum class OpenMode { ReadWrite, ReadOnly, Unchanging };

  explicit SqliteSettingsStore(std::string path);
  // Opens the file in the mode and checks it; answers the SQLite result code of the first
  // failure (SQLITE_CORRUPT when the check finds damage) with its reason in `failure`.
  int Connect(OpenMode mode, std::string& failure);
  // Reads every row into the values; answers the SQLite result code.
  int LoadRows(std::string& failure);
  // Connect and LoadRows, closing the file again on failure.
  int ConnectAndLoad(OpenMode mode, std::string& failure);
  // Moves a damaged file aside and starts a fresh one; answers whether the fresh one is open.
  bool ReplaceDamagedFile(const std::string& failure);
  // Opens the file for writing again after a failure; answers whether it is open.
  bool Reconnect();
  int WritePending();
  void CloseDatabase();
  bool MoveAside();
  void Put(const std::string& key, SettingValue value);

  std::string _path;
  std::string _quarantinedPath;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  Access _access = Access::Detached;
  bool _retryWrites = false;  // ReadOnly: whether a commit may try to open the file for writing
  bool _commitFailing = false;  // the last commit failed (its failure was reported)
  MemorySettingsStore _values;
  std::set<std::string> _pending;  // keys written or deleted since the last commit
  bool _pendingDeleteAll = false;
  bool _reportedMemoryOnly = false;
};

}  // namespace Engine
