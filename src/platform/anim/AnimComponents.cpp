/*
 * Makes the animator class known by name, at static initialisation or at an earlier call.
 */
#include "platform/anim/AnimComponents.h"

#include "platform/anim/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiComponents.h"

namespace Engine {

void RegisterAnimComponents() {
  // The initialiser of a local static runs once, so repeated calls register nothing twice.
  static const bool done = [] {
    RegisterUiComponents();
    ComponentRegistry::Instance().Register<Animator>("Animator");
    return true;
  }();
  (void)done;
}

namespace {
[[maybe_unused]] const bool registeredAtStart = (RegisterAnimComponents(), true);
}

}  // namespace Engine
