/*
 * Switches a screen element on or off and reports its state; each call asks Element() first, so a
 * missing object means no action or a false answer.
 */
#include "frame/ui/DisplayBehaviour.h"

#include "platform/scene/GameObject.h"

namespace WenloSoft {

Engine::GameObject* DisplayBehaviour::Element() const {
  Engine::GameObject* element = gameObject();
  // Null alone is not enough: the pointer can still lead to an object already marked destroyed.
  if (!element || element->IsDestroyed()) return nullptr;
  return element;
}

void DisplayBehaviour::Show() {
  if (Engine::GameObject* element = Element()) element->SetActive(true);
}

void DisplayBehaviour::Hide() {
  if (Engine::GameObject* element = Element()) element->SetActive(false);
}

bool DisplayBehaviour::IsShowInHierachy() const {
  Engine::GameObject* element = Element();
  return element && element->activeInHierarchy();
}

bool DisplayBehaviour::IsShowSelf() const {
  Engine::GameObject* element = Element();
  return element && element->activeSelf();
}

}  // namespace WenloSoft
