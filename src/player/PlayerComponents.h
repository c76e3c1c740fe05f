// Registers the screen components of the player module by class name ("CurrentDate", "WLDate")
// so prefab documents can name them. The game's component list (RegisterGameComponents, which
// the host and tuffle-pack check call) calls it, which also keeps this file in the program.
// Repeated calls are harmless.
#pragma once

namespace WenloSoft {
void RegisterPlayerComponents();
}
