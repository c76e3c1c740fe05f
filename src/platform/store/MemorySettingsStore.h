// MemorySettingsStore: the settings store kept in memory only. Tests and headless runs use it
// directly; SqliteSettingsStore keeps its working values in one and falls back to one when its
// file cannot be used. Commit() always succeeds and keeps nothing.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/store/SettingsStore.h"

namespace Engine {

using SettingValue = std::variant<int, float, std::string>;

SettingType TypeOfValue(const SettingValue& value);

class MemorySettingsStore : public SettingsStore {
 public:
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
  bool Commit() override { return true; }

  // Writes a value of any type; answers false (with a log line) when the key or the value is
  // longer than the store accepts. The setters above go through here.
  bool Put(const std::string& key, SettingValue value);
  const SettingValue* Find(const std::string& key) const;
  const std::map<std::string, SettingValue>& Values() const { return _values; }

 private:
  std::map<std::string, SettingValue> _values;
};

}  // namespace Engine
