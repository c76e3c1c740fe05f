// JsonLinesAnalytics: the analytics sink of a desktop build. Each event is one line of the
// event log, a compact JSON object written with Engine::Json:
//   {"time":"2026-12-23T12:04:14.123+09:00","unixMillis":1798...,"event":"h_stage_clear",
//    "parameter":"stage_id","value":"12"}
// The log is a file of the user data folder named by the settings key "analytics_log_file"
// ("analytics.jsonl" when the key is missing). The stored name must be a plain file name, so a
// stored value can never send events to a file elsewhere. Each line is appended with one write,
// so a crash leaves whole lines. Names longer than 100 bytes and values longer than 1000 bytes
// are cut (with a log line).
#pragma once

#include <string>

#include "platform/services/AnalyticsSink.h"

namespace Engine {

class JsonLinesAnalytics final : public AnalyticsSink {
 public:
  static constexpr const char* kFileKey = "analytics_log_file";
  static constexpr const char* kDefaultFile = "analytics.jsonl";

  explicit JsonLinesAnalytics(std::string path);
  ~JsonLinesAnalytics() override;
  JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
  JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

  // The path the settings name (main thread); the default file when the stored name is refused.
  static std::string PathFromSettings();

  void CheckDependencies(std::function<void(AnalyticsDependencies, const std::string&)> onDone) override;
  void SetCollectionEnabled(bool enabled) override { _enabled = enabled; }
  bool IsCollectionEnabled() const override { return _enabled; }
  void LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) override;

  const std::string& Path() const { return _path; }

 private:
  bool OpenFile();

  std::string _path;
  std::string _openError;
  int _fd = -1;
  bool _enabled = false;
  bool _reportedWriteFailure = false;
};

}  // namespace Engine
