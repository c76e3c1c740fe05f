/*
 * Searches recursively, testing an element before its children; the first match ends the walk, so
 * later siblings are not visited.
 */
#include "frame/SceneElements.h"

namespace WenloSoft {

Engine::GameObject* FindElement(const Engine::GameObject& root, std::string_view name) {
  if (root.name() == name) return const_cast<Engine::GameObject*>(&root);
  for (const auto& child : root.children())
    if (Engine::GameObject* found = FindElement(*child, name)) return found;
  return nullptr;
}

}  // namespace WenloSoft
