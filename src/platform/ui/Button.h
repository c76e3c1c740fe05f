// Button: a Selectable that calls its onClick listeners when a press is released over it
// (the EventSystem decides what counts as a click). Listeners run in the order they were
// added; a non-interactable button ignores clicks. Used by every screen of the game.
#pragma once

#include "platform/ui/EventInterfaces.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  template <class V>
  void VisitFields(V&) {}
  ENGINE_SERIALIZED_FIELDS(Selectable)

  void OnPointerClick(PointerEventData& event) override;
  // Clicks the button from code (automation): the same checks as a real click.
  bool Click();
  // The submit key on the focused button clicks it.
  void OnSubmit() override { Click(); }
};

}  // namespace Engine
