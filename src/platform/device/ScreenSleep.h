// ScreenSleep: whether the device may dim and sleep the screen while the game runs (a phone's
// sleep time-out; the desktop's screen saver). The lobby keeps the screen awake for the whole
// run. With an SDL video subsystem the screen saver is switched off or on at once; before one
// exists the choice is only kept (the game's window keeps the screen awake while it is shown).
// Main thread only.
#pragma once

namespace Engine::Device {

void SetScreenNeverSleeps(bool neverSleeps);
bool ScreenNeverSleeps();

}  // namespace Engine::Device
