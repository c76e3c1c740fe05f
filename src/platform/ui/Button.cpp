/*
 * Routes pointer clicks through Click(), whose result tells whether the listeners ran.
 */
#include "platform/ui/Button.h"

namespace Engine {

void Button::OnPointerClick(PointerEventData&) {
  Click();
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace Engine
