// AnalyticsSink: where the game's usage events go. The game checks the sink's dependencies
// once (the answer arrives on the main thread), enables collection, and then logs events that
// carry exactly one named text parameter. Events logged while collection is off are dropped.
//
// Backends: JsonLinesAnalytics (an event log file in the user data folder, one JSON object a
// line) and RecordingAnalytics (tests). Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine {

enum class AnalyticsDependencies { Available, Unavailable };

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void CheckDependencies(std::function<void(AnalyticsDependencies status, const std::string& detail)> onDone) = 0;
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual bool IsCollectionEnabled() const = 0;
  virtual void LogEvent(const std::string& name, const std::string& parameterName,
                        const std::string& parameterValue) = 0;
};

struct AnalyticsEvent {
  std::string name;
  std::string parameterName;
  std::string parameterValue;
  bool operator==(const AnalyticsEvent&) const = default;
};

class RecordingAnalytics final : public AnalyticsSink {
 public:
  void CheckDependencies(std::function<void(AnalyticsDependencies, const std::string&)> onDone) override;
  void SetCollectionEnabled(bool enabled) override { _enabled = enabled; }
  bool IsCollectionEnabled() const override { return _enabled; }
  void LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) override;

  void SetDependencies(AnalyticsDependencies status, std::string detail = {});
  const std::vector<AnalyticsEvent>& Events() const { return _events; }
  int DroppedCount() const { return _dropped; }

 private:
  AnalyticsDependencies _status = AnalyticsDependencies::Available;
  std::string _detail;
  bool _enabled = false;
  std::vector<AnalyticsEvent> _events;
  int _dropped = 0;
};

}  // namespace Engine
