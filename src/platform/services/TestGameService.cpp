/*
 * Answers each service call with an injected failure or with none, and counts the calls. Tests set
 * failures from their own thread while the worker asks for them, so one mutex guards the queued
 * failures, the standing ones and the counts.
 */
#include "platform/services/TestGameService.h"

namespace Engine {

// The worker calls FailureFor(); it must stop before this object's members go.
TestGameService::~TestGameService() { WaitIdle(); }

void TestGameService::FailNext(GameServiceCall call, int status, std::string message) {
  std::lock_guard lock(_failuresMutex);
  _next[call].push_back({status, std::move(message)});
}

void TestGameService::FailAlways(GameServiceCall call, int status, std::string message) {
  std::lock_guard lock(_failuresMutex);
  _always[call] = {status, std::move(message)};
}

// The call counts are kept.
void TestGameService::ClearFailures() {
  std::lock_guard lock(_failuresMutex);
  _next.clear();
  _always.clear();
}

int TestGameService::CallCount(GameServiceCall call) const {
  std::lock_guard lock(_failuresMutex);
  auto it = _calls.find(call);
  return it == _calls.end() ? 0 : it->second;
}

// Counts the call first, so failed calls are counted too. Queued failures go before the standing
// one: after FailAlways with 500 and FailNext with 403, the first call gets 403 and later ones
// 500.
std::optional<GameServiceFailure> TestGameService::FailureFor(GameServiceCall call) {
  std::lock_guard lock(_failuresMutex);
  ++_calls[call];
  if (auto it = _next.find(call); it != _next.end() && !it->second.empty()) {
    GameServiceFailure failure = std::move(it->second.front());
    it->second.pop_front();
    return failure;
  }
  if (auto it = _always.find(call); it != _always.end()) return it->second;
  return std::nullopt;
}

bool TestGameService::PlantConflictingCopy(const std::string& name, const std::string& bytes,
                                           std::chrono::milliseconds playedTime, int64_t modifiedUnixMillis,
                                           const std::string& description) {
  WaitIdle();
  return StoreConflictingCopy(name, {description, playedTime.count(), modifiedUnixMillis, bytes});
}

}  // namespace Engine
