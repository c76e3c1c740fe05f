#include "stage/StageServices.h"

#include <set>

#include "stage/StageLog.h"

namespace WenloSoft {

namespace {
StageServices& Current() {
  static StageServices services;
  return services;
}
// One line per missing service and installation, so a frame loop does not flood the log.
std::set<std::string>& Reported() {
  static std::set<std::string> reported;
  return reported;
}
void ReportMissing(const std::string& service) {
  if (Reported().insert(service).second)
    StageLog::Warning("Stage: the service \"" + service + "\" is not installed; the step is skipped");
}
}  // namespace

StageServices& GetStageServices() { return Current(); }

StageServices InstallStageServices(StageServices services) {
  StageServices previous = std::move(Current());
  Current() = std::move(services);
  Reported().clear();
  return previous;
}

void PlayStageEffect(const std::string& effectName) {
  if (Current().playEffect)
    Current().playEffect(effectName);
  else
    ReportMissing("playEffect");
}

}  // namespace WenloSoft
