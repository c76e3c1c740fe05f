/*
 * Keeps logged events in memory and answers the dependency check with a preset result, delivered
 * through MainThread::Post.
 */
#include "platform/services/AnalyticsSink.h"

#include "platform/core/MainThread.h"

namespace Engine {

void RecordingAnalytics::CheckDependencies(std::function<void(AnalyticsDependencies, const std::string&)> onDone) {
  // Status and detail are copied when the check is made, so a later SetDependencies does not
  // change this answer.
  MainThread::Post([onDone = std::move(onDone), status = _status, detail = _detail] {
    if (onDone) onDone(status, detail);
  });
}

void RecordingAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                                  const std::string& parameterValue) {
  if (!_enabled) {
    ++_dropped;
    return;
  }
  _events.push_back({name, parameterName, parameterValue});
}

void RecordingAnalytics::SetDependencies(AnalyticsDependencies status, std::string detail) {
  _status = status;
  _detail = std::move(detail);
}

}  // namespace Engine
