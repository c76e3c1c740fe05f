/*
 * Holds the one UiServices object the UI code shares and enters the component classes in the
 * ComponentRegistry by name. Registration runs once, on whichever comes first: the static
 * initialiser at the bottom or an explicit call.
 */
#include "platform/ui/UiComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScreenSnapshot.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiServices.h"

namespace Engine {

// Built on first use, so static initialisers elsewhere can call it whatever order they run in.
UiServices& Ui() {
  static UiServices services;
  return services;
}

void RegisterUiComponents() {
  // Initialising a function-local static runs the lambda a single time, even with concurrent
  // callers; later calls find it done.
  static const bool done = [] {
    auto& r = ComponentRegistry::Instance();
    // The string is the name prefab documents use, so changing one breaks the documents that
    // contain it.
    r.Register<Image>("Image");
    r.Register<RawImage>("RawImage");
    r.Register<ScreenSnapshot>("ScreenSnapshot");
    r.Register<Text>("Text");
    r.Register<Button>("Button");
    r.Register<Slider>("Slider");
    r.Register<CanvasGroup>("CanvasGroup");
    r.Register<Mask>("Mask");
    r.Register<RectMask2D>("RectMask2D");
    r.Register<OverrideSorting>("OverrideSorting");
    r.Register<LayoutElement>("LayoutElement");
    r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    r.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    r.Register<ContentSizeFitter>("ContentSizeFitter");
    r.Register<ScrollRect>("ScrollRect");
    r.Register<EventSystem>("EventSystem");
    r.Register<SnapScroll>("SnapScroll");
    r.Register<PageIndicator>("PageIndicator");
    r.Register<RecyclingList>("RecyclingList");
    return true;
  }();
  (void)done;
}

namespace {
[[maybe_unused]] const bool registeredAtStart = (RegisterUiComponents(), true);
}

}  // namespace Engine
