#include "GameComponents.h"

#include "frame/GlobalManager.h"
#include "frame/popups/PopupComponents.h"
#include "frame/ui/FrameUiComponents.h"
#include "platform/anim/AnimComponents.h"
#include "platform/ui/UiComponents.h"
#include "player/PlayerComponents.h"
#include "stage/StageComponents.h"

namespace WenloSoft {

void RegisterGameComponents() {
  Engine::RegisterUiComponents();
  Engine::RegisterAnimComponents();
  RegisterPlayerComponents();
  RegisterFrameUiComponents();
  RegisterSceneFlowComponents();
  RegisterPopupComponents();
  RegisterStageComponents();
}

}  // namespace WenloSoft
