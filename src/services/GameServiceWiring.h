// The game service and the consent popup joined to the game: registers the popups' classes
// (PopupGDPR, PopupAchievements) for the prefabs, and fills the lobby manager's hooks
// (GlobalManager::hooks()): the service's configuration at the lobby's start (which also reads
// the build's consent-region setting into GameConfig.isEU), the silent sign-in when the
// player signed in before, and the consent popup of the start button. Programs call it once at
// start (more calls do nothing).
#pragma once

namespace WenloSoft {

void RegisterGameServiceComponents();

}  // namespace WenloSoft
