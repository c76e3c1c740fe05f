// RegisterMenuComponents: registers the More frame's and its menus' screen components by class
// name, for the lobby's prefabs (called by the game's one list, app/GameComponents.cpp). Each
// menu adds its line in MenuComponents.cpp. Repeated calls are harmless.
#pragma once

namespace WenloSoft {
void RegisterMenuComponents();
}
