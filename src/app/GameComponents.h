// RegisterGameComponents: the one list of every component class the game's screen documents may
// name — the engine's UI and animation components, the player's widgets (the date widget, the
// game clock), the frame's widgets, the scene flow's managers and the stage's components. The host calls it
// before the first scene loads, and tuffle-pack check calls it to name every screen component that the game
// would not know. Calling each module's registration function from here also keeps those files
// in the program (a registration made only during static initialisation would be dropped by the
// linker). Repeated calls are harmless.
#pragma once

namespace WenloSoft {
void RegisterGameComponents();
}
