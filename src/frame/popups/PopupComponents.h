// Registers the popup stack and the standard popups by class name for prefabs. Every program
// that loads a scene with popups calls it once (more calls do nothing).
#pragma once

namespace WenloSoft {
void RegisterPopupComponents();
}
