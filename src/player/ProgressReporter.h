// The seam through which the player record reports achievement progress to the game service.
// The game's game-service manager installs its report here when it starts; until then (and on a
// host without a service) ReportPlayerProgress answers failure with a log line. ReportThrough()
// builds a report that goes straight to an Engine::GameService (progress 100 = unlocked).
// Main thread only; completions run on the main thread.
#pragma once

#include <functional>
#include <string>

namespace Engine {
class GameService;
}

namespace WenloSoft {

using ProgressDone = std::function<void()>;
// Reports progress 100 for the achievement and calls exactly one of the two completions (either
// may be empty).
using ProgressReporter =
    std::function<void(const std::string& achievementId, ProgressDone onSuccess, ProgressDone onFailed)>;

// Installs the report; answers the previous one. Installing none removes it.
ProgressReporter SetProgressReporter(ProgressReporter reporter);
void ReportPlayerProgress(const std::string& achievementId, ProgressDone onSuccess, ProgressDone onFailed);

// A report that unlocks the achievement on `service`; the service must outlive the report.
ProgressReporter ReportThrough(Engine::GameService& service);

}  // namespace WenloSoft
