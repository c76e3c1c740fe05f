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
#include <string_view>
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
  // Makes every write since the last commit durable at once. False when the backend could not
  // write (a log line says so once for a run of failures); the values stay visible to the
  // process and pending, and the next commit tries to write them again.
  virtual bool Commit() = 0;
};

// The store the game uses. Until one is installed this is an in-memory store.
SettingsStore& Settings();
// Installs the store (the application does this at start); answers the previous one.
// Installing none puts a fresh in-memory store in place.
std::unique_ptr<SettingsStore> InstallSettings(std::unique_ptr<SettingsStore> store);

// The key under which the raw value of a stored value that could not be read as its type is
// kept aside: "clearedHideEpisode_2" -> "clearedHideEpisode_2.damaged".
std::string DamagedValueKey(std::string_view key);

// A key or value as a log line shows it: quoted, control bytes and bytes outside ASCII written
// as \xNN, cut after 80 bytes.
std::string QuotedForLog(std::string_view text);

// A whole number in int range written as text: "5", " -12 ", "+7", "5.0" (a fraction of zeros
// only); none for anything else ("5.5", "1e3", "five", "").
std::optional<int> ParseWholeNumber(std::string_view text);

// The value under `key` read as a whole number whatever type it was written with: an int, a
// float that is a whole number in int range, or a text that ParseWholeNumber reads. A missing
// key answers the default. Any other value answers the default after a warning naming the key;
// its raw text is kept under DamagedValueKey(key) first (committed by the next commit, together
// with whatever replaces the value), so nothing the player had is lost by reading it.
int ReadWholeNumber(SettingsStore& store, const std::string& key, int defaultValue);
// The same for a number: a float, an int, or a text holding a finite number.
float ReadNumber(SettingsStore& store, const std::string& key, float defaultValue);
// The same for a text: a string, or the decimal text of an int or a float.
std::string ReadText(const SettingsStore& store, const std::string& key, const std::string& defaultValue);

}  // namespace Engine
