/*
 * Binds the class names used in scene and template data to the C++ types that are created for
 * them, including the loading overlay and popup components that the stage scene carries itself.
 */
#include "stage/StageComponents.h"

#include "frame/GlobalManager.h"
#include "frame/popups/PopupComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "stage/AnimationEventScript.h"
#include "stage/CheckItem.h"
#include "stage/ColorManager.h"
#include "stage/FitToScreen.h"
#include "stage/HideIconItem.h"
#include "stage/IngameManager.h"
#include "stage/PieceItem.h"
#include "stage/PinchableScrollRect.h"
#include "stage/PopupGameClear.h"
#include "stage/PopupIngameTutorial.h"
#include "stage/PopupPause.h"
#include "stage/StageCursor.h"
#include "stage/StageElements.h"
#include "stage/UIMaskTween.h"

namespace WenloSoft {

void RegisterStageComponents() {
  // The initialiser of a function-local static runs on the first call only, which makes later
  // calls do nothing; the bool exists just to hold that run.
  static const bool registered = [] {
    auto& r = Engine::ComponentRegistry::Instance();
    // Each string has to match the name written in the scene data exactly, so renaming a class
    // must leave its string alone unless the data changes too.
    r.Register<IngameManager>("IngameManager");
    r.Register<PieceItem>("PieceItem");
    r.Register<CheckItem>("CheckItem");
    r.Register<HideIconItem>("HideIconItem");
    r.Register<ColorManager>("ColorManager");
    r.Register<UIMaskTween>("UIMaskTween");
    r.Register<BoxCollider2D>("BoxCollider2D");
    r.Register<PopupGameClear>("PopupGameClear");
    r.Register<PopupPause>("PopupPause");
    r.Register<PopupIngameTutorial>("PopupIngameTutorial");
    r.Register<AnimationEventScript>("AnimationEventScript");
    r.Register<FitToScreen>("FitToScreen");
    r.Register<IngameBlackCover>("IngameBlackCover");
    r.Register<PinchableScrollRect>("PinchableScrollRect");
    r.Register<StageCursor>("StageCursor");
    // The stage scene carries its own loading overlay.
    RegisterSceneFlowComponents();
    // And its popup stack.
    RegisterPopupComponents();
    return true;
  }();
  (void)registered;
}

}  // namespace WenloSoft
