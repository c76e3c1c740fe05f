/*
 * Ties the class names used in prefab documents to the component types that they create. The
 * strings are the lookup keys, so renaming a class must not change its string while documents
 * still use it.
 */
#include "frame/ui/FrameUiComponents.h"

#include "frame/ui/AnimationWidgets.h"
#include "frame/ui/DisplayBehaviour.h"
#include "frame/ui/DynamicScreen.h"
#include "frame/ui/ImageTextManager.h"
#include "frame/ui/InputEventsInitialize.h"
#include "frame/ui/TouchFeedback.h"
#include "frame/ui/UIDotDotDotText.h"
#include "frame/ui/UIHorizontalAligner.h"
#include "frame/ui/WLText.h"
#include "platform/scene/ComponentRegistry.h"

namespace WenloSoft {

void RegisterFrameUiComponents() {
  // The lambda runs only as the initializer of this static, so the first call registers everything
  // and later calls skip it.
  static const bool done = [] {
    auto& r = Engine::ComponentRegistry::Instance();
    r.Register<DisplayBehaviour>("DisplayBehaviour");
    r.Register<WLText>("WLText");
    r.Register<ImageTextManager>("ImageTextManager");
    r.Register<AnimatorOnOffHelper>("AnimatorOnOffHelper");
    r.Register<ImageAnimationSelftUpdate>("ImageAnimationSelftUpdate");
    r.Register<TouchFeedback>("TouchFeedback");
    r.Register<UIDotDotDotText>("UIDotDotDotText");
    r.Register<UIHorizontalAligner>("UIHorizontalAligner");
    r.Register<InputEventsInitialize>("InputEventsInitialize");
    r.Register<DynamicScreen>("DynamicScreen");
    return true;
  }();
  (void)done;
}

}  // namespace WenloSoft
