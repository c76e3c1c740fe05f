// The stage's popups wired into the stage services: the clear shows PopupGameClear through the
// stage scene's popup stack (its close leads to the lobby). Called once by the host; tests call
// it on the services they install. A stage scene without a popup stack logs and shows nothing.
#pragma once

namespace WenloSoft {

struct StageServices;

void InstallStagePopups(StageServices& services);

}  // namespace WenloSoft
