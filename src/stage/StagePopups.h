// The stage's popups wired into the stage services: the clear shows PopupGameClear through the
// stage scene's popup stack (its close leads to the lobby); the pause button, the back key and
// the return from the background open PopupPause, whose disappearing runs the stage's on-hide
// action; the one-time tutorial shows PopupIngameTutorial, whose going runs the stage's tutorial
// check again. Called once by the host; tests call it on the services they install. A stage scene
// without a popup stack logs and shows nothing (a pause then ends at once).
#pragma once

namespace WenloSoft {

struct StageServices;

void InstallStagePopups(StageServices& services);

}  // namespace WenloSoft
