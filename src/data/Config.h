// Config<T>: the base of configuration objects that fill their fields from a named JSON text of
// the JSON data archive (the sound information is one). T lists its fields with VisitFields;
// members are matched by name and fields the text does not name keep their values.
//
// Load(name) clears the object and queues the fetch at the next fixed step; the fetched text is
// parsed into the fields and OnComplete (which calls delegateLoadComplete) is queued at the step
// after. A missing asset or a text that does not parse is logged and the completion never comes.
// Queued work holds only a weak token of the object, so an object destroyed before its step
// simply drops it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "data/DataSeams.h"
#include "platform/json/Json.h"

namespace WenloSoft {

template <class T>
class Config {
 public:
  std::function<void()> delegateLoadComplete;

  Config() = default;
  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;
  virtual ~Config() = default;

  // Set-up when the object is created.
  virtual void WenloAwake() {}
  // Overwrites the fields from the text; answers false (logged) when it does not parse.
  virtual bool ParseJson(const std::string& strConfig);
  // Calls delegateLoadComplete when it is set.
  virtual void OnComplete() {
    if (delegateLoadComplete) delegateLoadComplete();
  }
  // Called at the start of every Load; nothing to clear unless T needs it.
  virtual void Clear() {}

  void Load(const std::string& strJsonName);
  // The name of the text asset last requested.
  const std::string& jsonName() const { return _strJsonName; }

 protected:
  std::string _strJsonName;

 private:
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

template <class T>
void Config<T>::Load(const std::string& strJsonName) {
  Clear();
  _strJsonName = strJsonName;
  std::weak_ptr<int> alive = _alive;
  RunAtNextFixedStep([this, alive, name = strJsonName] {
    if (alive.expired()) return;
    std::optional<std::string> text = FetchTextAsset(name);
    if (!text) {
      DataLog::Error(fmt::format("Config: the JSON data archive has no text asset \"{}\"", name));
      return;
    }
    if (!ParseJson(*text)) return;
    RunAtNextFixedStep([this, alive] {
      if (!alive.expired()) OnComplete();
    });
  });
}

template <class T>
bool Config<T>::ParseJson(const std::string& strConfig) {
  Engine::Json::ParseError error;
  auto value = Engine::Json::Parse(strConfig, &error);
  if (!value || !value->is_object()) {
    DataLog::Error(fmt::format("Config: {}.json  Parse error: {}", _strJsonName,
                               value ? "the text is not an object" : error.ToString()));
    return false;
  }
  if constexpr (Engine::Json::IsRecord<T>::value) {
    Engine::Json::FieldIssues issues;
    Engine::Json::Fill(*value, static_cast<T&>(*this), &issues);
    for (const auto& issue : issues)
      DataLog::Error(fmt::format("Config: {}.json member \"{}\" {}; it keeps its value", _strJsonName,
                                 issue.member, issue.reason));
  }
  return true;
}

}  // namespace WenloSoft
