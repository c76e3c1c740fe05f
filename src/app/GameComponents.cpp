/*
 * Fans one call out to the registration function of each module, the engine's first and then the
 * game's; a module with new component classes needs its call added here.
 */
#include "GameComponents.h"

#include "frame/GlobalManager.h"
#include "frame/popups/PopupComponents.h"
#include "frame/ui/FrameUiComponents.h"
#include "lobby/InitScreen.h"
#include "lobby/LobbyUI.h"
#include "lobby/PopupEpisode.h"
#include "menus/MenuComponents.h"
#include "platform/anim/AnimComponents.h"
#include "platform/ui/UiComponents.h"
#include "player/PlayerComponents.h"
#include "services/GameServiceWiring.h"
#include "stage/StageComponents.h"

namespace Engine {
// Declared by hand, so a change of its name, parameters or namespace must be repeated here, or the
// program does not link.
void RegisterSceneComponents();  // Canvas.cpp: Canvas, CanvasScaler
}

namespace WenloSoft {

void RegisterGameComponents() {
  Engine::RegisterSceneComponents();
  Engine::RegisterUiComponents();
  Engine::RegisterAnimComponents();
  RegisterPlayerComponents();
  RegisterFrameUiComponents();
  RegisterSceneFlowComponents();
  RegisterPopupComponents();
  RegisterStageComponents();
  RegisterLobbyComponents();
  RegisterPopupEpisodeComponents();
  RegisterGameServiceComponents();
  RegisterTitleComponents();
  RegisterMenuComponents();
}

}  // namespace WenloSoft
