/*
 * Holds one process-wide report function and sends achievement progress through it.
 * SetProgressReporter swaps the function, and ReportPlayerProgress calls it or fails at once when
 * none is installed. ReportThrough builds such a function by turning a game service's single
 * yes-or-no answer into the two completions.
 */
#include "player/ProgressReporter.h"

#include <fmt/format.h>

#include "platform/services/GameService.h"
#include "player/PlayerLog.h"

namespace WenloSoft {

namespace {
ProgressReporter& Installed() {
  static ProgressReporter reporter;
  return reporter;
}
}  // namespace

ProgressReporter SetProgressReporter(ProgressReporter reporter) {
  ProgressReporter previous = std::move(Installed());
  // Needed even when the new reporter is empty, since a moved-from std::function is left in an
  // unspecified state.
  Installed() = std::move(reporter);
  return previous;
}

void ReportPlayerProgress(const std::string& achievementId, ProgressDone onSuccess, ProgressDone onFailed) {
  if (!Installed()) {
    PlayerLog::Warning(fmt::format("ReportProgress {}: no game service to report to", achievementId));
    if (onFailed) onFailed();
    return;
  }
  // A copy, so a report that installs another reporter while it runs stays alive.
  ProgressReporter reporter = Installed();
  reporter(achievementId, std::move(onSuccess), std::move(onFailed));
}

ProgressReporter ReportThrough(Engine::GameService& service) {
  return [&service](const std::string& achievementId, ProgressDone onSuccess, ProgressDone onFailed) {
    service.UnlockAchievement(achievementId,
                              [onSuccess = std::move(onSuccess), onFailed = std::move(onFailed)](bool ok) {
                                // Each completion is tested first because calling an empty
                                // std::function throws.
                                if (ok) {
                                  if (onSuccess) onSuccess();
                                } else if (onFailed) {
                                  onFailed();
                                }
                              });
  };
}

}  // namespace WenloSoft
