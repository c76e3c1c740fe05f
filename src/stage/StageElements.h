// Small helpers of the stage's screen objects: finding an element by name anywhere under a
// root (active or not), and the hit box a piece and the picture carry.
#pragma once

#include <string_view>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/JsonTypes.h"

namespace WenloSoft {

// The first element named `name` at or under `root`, depth first, active or not.
Engine::GameObject* FindElement(const Engine::GameObject& root, std::string_view name);

template <class T>
T* FindComponent(const Engine::GameObject& root, std::string_view name) {
  Engine::GameObject* element = FindElement(root, name);
  return element ? element->GetComponent<T>() : nullptr;
}

// A box hit area in the element's local space (offset from the pivot, size). The pieces keep
// theirs over their rectangle; the picture's is switched off while the pause popup is open.
class BoxCollider2D : public Engine::Component {
 public:
  Engine::Vector2 offset;
  Engine::Vector2 size;
  template <class V>
  void VisitFields(V& v) {
    v("offset", offset);
    v("size", size);
  }
  ENGINE_SERIALIZED_FIELDS(Engine::Component)
};

}  // namespace WenloSoft
