#include "menus/MenuComponents.h"

#include "menus/AbstractMoreMenu.h"
#include "menus/GalleryDetailView.h"
#include "menus/GalleryScrollItem.h"
#include "menus/MoreGallery.h"
#include "menus/MoreUI.h"
#include "platform/scene/ComponentRegistry.h"

namespace WenloSoft {

void RegisterMenuComponents() {
  static const bool done = [] {
    auto& r = Engine::ComponentRegistry::Instance();
    r.Register<MoreUI>("MoreUI");
    r.Register<MoreStory>("MoreStory");
    r.Register<MoreGallery>("MoreGallery");
    r.Register<GalleryScrollItem>("GalleryScrollItem");
    r.Register<GalleryPageItem>("GalleryPageItem");
    r.Register<GalleryDetailView>("GalleryDetailView");
    r.Register<LobbySwipeArea>("LobbySwipeArea");
    return true;
  }();
  (void)done;
}

}  // namespace WenloSoft
