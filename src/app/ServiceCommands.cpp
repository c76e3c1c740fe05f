#include "ServiceCommands.h"

#include "frame/WLDebug.h"
#include "platform/services/LocalGameService.h"
#include "services/WLGpgs.h"

namespace WenloSoft::App {

namespace {
// Waits until the service has posted every answer; they run at the next frame.
StepResult AnswersNextFrame() {
  if (auto* local = dynamic_cast<Engine::LocalGameService*>(&WLGpgs::Instance()->service()))
    local->WaitIdle();
  StepResult r;
  r.waitFrames = 1;
  return r;
}
}  // namespace

void AddServiceCommands(ScriptCommandSet& commands) {
  commands.Add("gpgs-login", {}, "gpgs-login: sign in to the game service as the settings' button does",
               [](const ScriptLine&) {
                 // A run that starts in a stage has not been through the lobby, which configures
                 // the service.
                 WLGpgs::Instance()->initialize();
                 WLGpgs::Instance()->GpgsLogin([] { WLDebug::Log("gpgs-login: signed in"); },
                                               [](const std::string& message) {
                                                 WLDebug::Log("gpgs-login: failed (" + message + ")");
                                               });
                 return AnswersNextFrame();
               });
  commands.Add("show-achievements", {}, "show-achievements: open the achievements screen",
               [](const ScriptLine&) {
                 WLGpgs::Instance()->ShowAchievements();
                 return AnswersNextFrame();
               });
  commands.Add("gpgs-wait", {}, "gpgs-wait: wait until the game service has answered every request so far",
               [](const ScriptLine&) { return AnswersNextFrame(); });
}

}  // namespace WenloSoft::App
