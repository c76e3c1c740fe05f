#include "services/AnalyticsManager.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/JsonLinesAnalytics.h"

namespace WenloSoft {

namespace {
enum class StartState { NotStarted, Starting, Started, Failed };

struct AnalyticsState {
  std::shared_ptr<Engine::AnalyticsSink> sink;
  std::function<void()> onComplete;
  StartState state = StartState::NotStarted;
  bool isLoadComplete = false;
  // Identifies one start-up: a Reset during a start-up makes its late answer go nowhere.
  int generation = 0;
};

AnalyticsState& State() {
  static AnalyticsState state;
  return state;
}

void CallOnComplete() {
  auto action = std::exchange(State().onComplete, {});
  if (action) action();
}
}  // namespace

void AnalyticsManager::SetSink(std::shared_ptr<Engine::AnalyticsSink> sink) { State().sink = std::move(sink); }
Engine::AnalyticsSink* AnalyticsManager::sink() { return State().sink.get(); }
bool AnalyticsManager::isLoadComplete() { return State().isLoadComplete; }

void AnalyticsManager::Init(std::function<void()> onComplete) {
  auto& s = State();
  if (s.state != StartState::NotStarted) {
    Engine::Log::Warning("AnalyticsManager.Init: the analytics service is already started; the call is ignored");
    // A caller must never wait on analytics: once start-up has ended, its completion runs now.
    if (onComplete && (s.state == StartState::Started || s.state == StartState::Failed)) onComplete();
    return;
  }
  s.onComplete = std::move(onComplete);
  s.state = StartState::Starting;
  if (!s.sink) s.sink = std::make_shared<Engine::JsonLinesAnalytics>(Engine::JsonLinesAnalytics::PathFromSettings());
  const int generation = ++s.generation;
  s.sink->CheckDependencies([generation](Engine::AnalyticsDependencies status, const std::string& detail) {
    auto& st = State();
    if (st.generation != generation || st.state != StartState::Starting) return;
    if (status != Engine::AnalyticsDependencies::Available) {
      Engine::Log::Error("Could not resolve all analytics dependencies: " + detail);
      st.state = StartState::Failed;
      CallOnComplete();
      return;
    }
    // The event log has no start-up tasks of its own and no push messages to subscribe to:
    // enabling collection is the whole start.
    st.sink->SetCollectionEnabled(true);
    st.isLoadComplete = true;
    st.state = StartState::Started;
    CallOnComplete();
  });
}

void AnalyticsManager::EventLog(const std::string& eventName, const std::string& parameterName,
                                const std::string& value) {
  auto& s = State();
  if (!s.isLoadComplete || !s.sink) return;
  s.sink->LogEvent(eventName, parameterName, value);
}

void AnalyticsManager::EventLog(const std::string& eventName, const std::string& parameterName, int64_t value) {
  EventLog(eventName, parameterName, std::to_string(value));
}

void AnalyticsManager::Reset() {
  auto& s = State();
  s.sink.reset();
  s.onComplete = {};
  s.state = StartState::NotStarted;
  s.isLoadComplete = false;
  ++s.generation;
}

}  // namespace WenloSoft
