// Registers the animation component classes ("Animator") by name for prefabs. Programs call
// RegisterAnimComponents() once at start (it also registers the UI components).
#pragma once

namespace Engine {
void RegisterAnimComponents();
}
