// Lookups of a popup's elements by name: every element a popup's field refers to is named after
// that field in its prefab ("imageBlackBg", "_butttonOk", ...). Used by the popups when they
// wake. A missing element reads as none (the popup then goes without it).
#pragma once

#include <string_view>

#include "platform/scene/GameObject.h"

namespace WenloSoft::PopupElements {

// The first element named `name` at or under `root`, depth first (the root itself included).
inline Engine::GameObject* FindObject(Engine::GameObject& root, std::string_view name) {
  if (root.name() == name) return &root;
  for (const auto& child : root.children())
    if (Engine::GameObject* found = FindObject(*child, name)) return found;
  return nullptr;
}

// That element's component of type T, or none.
template <class T>
T* Find(Engine::GameObject& root, std::string_view name) {
  Engine::GameObject* object = FindObject(root, name);
  return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace WenloSoft::PopupElements
