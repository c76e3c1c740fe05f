/*
 * Bounds-checked access to a scene's roots; an index outside the list answers nullptr.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/GameObject.h"

namespace Engine {

GameObject* Scene::GetRoot(int index) const {
  if (index < 0 || index >= rootCount()) return nullptr;
  return _roots[static_cast<size_t>(index)].get();
}

}  // namespace Engine
