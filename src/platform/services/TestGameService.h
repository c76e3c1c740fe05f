// TestGameService: the local game service with failures and statuses injected per call, and
// conflicting copies planted as another device would leave them. Files are real (kept in the
// folder it is given), so tests see exactly what the local service does.
#pragma once

#include <deque>
#include <map>
#include <mutex>

#include "platform/services/LocalGameService.h"

namespace Engine {

class TestGameService final : public LocalGameService {
 public:
  using LocalGameService::LocalGameService;
  ~TestGameService() override;

  // The next call of that kind answers the failure (queued: several FailNext fail several calls).
  void FailNext(GameServiceCall call, int status, std::string message = "injected failure");
  // Every call of that kind fails until ClearFailures().
  void FailAlways(GameServiceCall call, int status, std::string message = "injected failure");
  void ClearFailures();
  // How many calls of that kind have been made.
  int CallCount(GameServiceCall call) const;

  // Plants a second copy of the saved game (waits for the work queued before).
  bool PlantConflictingCopy(const std::string& name, const std::string& bytes, std::chrono::milliseconds playedTime,
                            int64_t modifiedUnixMillis, const std::string& description = "other device");

 protected:
  std::optional<GameServiceFailure> FailureFor(GameServiceCall call) override;

 private:
  mutable std::mutex _failuresMutex;
  std::map<GameServiceCall, std::deque<GameServiceFailure>> _next;
  std::map<GameServiceCall, GameServiceFailure> _always;
  std::map<GameServiceCall, int> _calls;
};

}  // namespace Engine
