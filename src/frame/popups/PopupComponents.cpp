/*
 * Ties popup class names to their C++ types so that prefabs can name them as components. The popup
 * stack later finds a popup on its prefab by comparing the registered name with the class name it
 * was asked for.
 */
#include "frame/popups/PopupComponents.h"

#include "frame/popups/PopupCI.h"
#include "frame/popups/PopupDone.h"
#include "frame/popups/PopupOk.h"
#include "frame/popups/PopupSave.h"
#include "frame/popups/PopupSingleton.h"
#include "frame/popups/Popupend.h"
#include "frame/ui/FrameUiComponents.h"
#include "platform/scene/ComponentRegistry.h"

namespace WenloSoft {

void RegisterPopupComponents() {
  static const bool registered = [] {
    // The popups' screens use the frame's localized labels.
    RegisterFrameUiComponents();
    auto& r = Engine::ComponentRegistry::Instance();
    // Each string must equal the class name the stack uses as its key, or the popup is not found
    // on its prefab.
    r.Register<PopupSingleton>("PopupSingleton");
    r.Register<PopupOk>("PopupOk");
    r.Register<Popupend>("Popupend");
    r.Register<PopupDone>("PopupDone");
    r.Register<PopupCI>("PopupCI");
    r.Register<PopupSave>("PopupSave");
    return true;
  }();
  (void)registered;
}

}  // namespace WenloSoft
