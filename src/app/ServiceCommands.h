// The game service's automation commands for the headless host's scripts (test hooks for the
// settings menu's buttons, which call the same operations). The service answers from its own
// thread, so each command waits (in real time) until the service has answered every request
// made so far, and the answers are handled in the next frame:
//   gpgs-login             the explicit sign-in (WLGpgs.GpgsLogin, the service configured first
//                          when the run has not been through the lobby); logs
//                          "gpgs-login: signed in" or "gpgs-login: failed (<message>)"
//   show-achievements      opens the achievements screen (WLGpgs.ShowAchievements)
//   gpgs-wait              only the wait (after the lobby's silent sign-in, a clear's reports)
#pragma once

#include "ScriptCommands.h"

namespace WenloSoft::App {

void AddServiceCommands(ScriptCommandSet& commands);

}  // namespace WenloSoft::App
