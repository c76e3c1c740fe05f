// The settings store: typed integer, float and string values by key, each read with a default,
// with an explicit commit. Written values are visible at once to the process; only Commit()
// makes them durable, as one transaction (a crash before it leaves the previous commit whole).
//
// Backends: SqliteSettingsStore (a file in the user data folder) and MemorySettingsStore
// (tests, and the fallback when the file cannot be used). The game reaches the one installed
// store through Settings(). Stores are used from the main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

enum class SettingType { Int, Float, String };

// Keys and string values are untrusted text of any bytes. A write of a longer key or value is
// refused with a log line and leaves the stored value as it was, so no single value can make a
// commit fail or exhaust memory.
inline constexpr size_t kMaxSettingKeyBytes = 1024;
inline constexpr size_t kMaxSettingValueBytes = 16u << 20;

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // A key holding another type answers the default, as a missing key does.
  virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
  virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue = {}) const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual std::optional<SettingType> TypeOf(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  virtual std::vector<std::string> Keys() const = 0;
  // Makes every write since the last commit durable at once. False (with a log line) when the
  // backend could not write; the values stay visible to the process.
  virtual bool Commit() = 0;
};

// The store the game uses. Until one is installed this is an in-memory store.
SettingsStore& Settings();
// Installs the store (the application does this at start); answers the previous one.
// Installing none puts a fresh in-memory store in place.
std::unique_ptr<SettingsStore> InstallSettings(std::unique_ptr<SettingsStore> store);

}  // namespace Engine
