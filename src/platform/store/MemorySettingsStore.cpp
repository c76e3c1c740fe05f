/*
 * Keeps each value in a map as a variant, so the type last written stays with it. The setters all
 * go through Put, which turns away oversized keys and strings before the map is touched. The typed
 * getters go through Find and accept only the exact type, with no conversion.
 */
#include "platform/store/MemorySettingsStore.h"

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace Engine {

// The cases follow the order of the alternatives in SettingValue (int 0, float 1, string 2);
// reordering the variant without this switch would mislabel stored values.
SettingType TypeOfValue(const SettingValue& value) {
  switch (value.index()) {
    case 0: return SettingType::Int;
    case 1: return SettingType::Float;
    default: return SettingType::String;
  }
}

// The pointer leads into the map: adding other keys leaves it valid, deleting this key does not.
const SettingValue* MemorySettingsStore::Find(const std::string& key) const {
  auto it = _values.find(key);
  return it == _values.end() ? nullptr : &it->second;
}

int MemorySettingsStore::GetInt(const std::string& key, int defaultValue) const {
  const SettingValue* v = Find(key);
  // get_if answers null for another alternative, so a key written as 5.0f gives the default here,
  // not 5.
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : defaultValue;
}

float MemorySettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  const SettingValue* v = Find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : defaultValue;
}

std::string MemorySettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  const SettingValue* v = Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : defaultValue;
}

bool MemorySettingsStore::Put(const std::string& key, SettingValue value) {
  if (key.size() > kMaxSettingKeyBytes) {
    Log::Error(fmt::format("Settings: refused a key of {} bytes (at most {})", key.size(), kMaxSettingKeyBytes));
    return false;
  }
  if (const std::string* s = std::get_if<std::string>(&value); s && s->size() > kMaxSettingValueBytes) {
    Log::Error(fmt::format("Settings: refused a value of {} bytes for a key of {} bytes (at most {})", s->size(),
                           key.size(), kMaxSettingValueBytes));
    return false;
  }
  // The whole variant is replaced, so writing another type also changes what TypeOf answers for
  // the key.
  _values.insert_or_assign(key, std::move(value));
  return true;
}

// The setters drop Put's answer; a caller that must know of a refusal calls Put itself.
void MemorySettingsStore::SetInt(const std::string& key, int value) { Put(key, value); }
void MemorySettingsStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void MemorySettingsStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

bool MemorySettingsStore::HasKey(const std::string& key) const { return _values.count(key) != 0; }

std::optional<SettingType> MemorySettingsStore::TypeOf(const std::string& key) const {
  const SettingValue* v = Find(key);
  if (!v) return std::nullopt;
  return TypeOfValue(*v);
}

void MemorySettingsStore::DeleteKey(const std::string& key) { _values.erase(key); }
void MemorySettingsStore::DeleteAll() { _values.clear(); }

// The keys are copied in the map's sorted order, so the caller may write or delete keys while
// walking the list.
std::vector<std::string> MemorySettingsStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(_values.size());
  for (const auto& [key, value] : _values) keys.push_back(key);
  return keys;
}

}  // namespace Engine
