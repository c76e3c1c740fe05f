/*
 * Registers the player module's widgets by name inside a static's initializer, which runs on the
 * first call only, so later calls register nothing.
 */
#include "player/PlayerComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "player/CurrentDate.h"
#include "player/WLDate.h"

namespace WenloSoft {

void RegisterPlayerComponents() {
  static const bool done = [] {
    auto& registry = Engine::ComponentRegistry::Instance();
    registry.Register<CurrentDate>("CurrentDate");
    registry.Register<WLDate>("WLDate");
    return true;
  }();
  (void)done;
}

}  // namespace WenloSoft
