// Finding a screen element by name anywhere under a root (the root itself included, depth
// first, active or not): how the game's components bind the elements their fields name. Used
// by the lobby's manager, the overlays, the popups, the stage and the lobby screen.
#pragma once

#include <string_view>

#include "platform/scene/GameObject.h"

namespace WenloSoft {

// The first element named `name` at or under `root`, depth first, active or not; none if absent.
Engine::GameObject* FindElement(const Engine::GameObject& root, std::string_view name);

// That element's component of type T, or none.
template <class T>
T* FindComponent(const Engine::GameObject& root, std::string_view name) {
  Engine::GameObject* element = FindElement(root, name);
  return element ? element->GetComponent<T>() : nullptr;
}

}  // namespace WenloSoft
