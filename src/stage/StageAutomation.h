// The automation surface of stage play, for the headless host ("tuffle --level N", the script
// commands "tap-piece K", "tap-miss", "expect-pieces N") and for tests and benchmarks:
//  - DirectStart(N, onDone): runs the boot's content chain (ContentChain: both archive
//    families, the tables and the configuration, the player record and options with the display
//    language, the sound information and the first track), starts the analytics service and
//    changes to the stage scene "03_Ingame" on level N, or on the player's own level for N = 0
//    (the scene change of SceneChangeManager: one frame and one second behind a touch block).
//    onDone(ok, message) is called once, with ok false and the reason when a step failed.
//  - DirectStartScene(scene, onDone): the same chain, then the scene change to the lobby (whose
//    manager starts the services itself).
//  - PieceScreenPoint(K): the screen point (pixels, origin top-left) at the centre of the touch
//    target of the K-th piece still on the picture (from 1, in placement order).
//  - MissScreenPoint(): a screen point on the picture that lies in no piece's touch target and
//    where a tap reaches the picture itself (not the bar or a button).
//  - RemainWrongCount(), PiecesOnPicture(), State(), SetupError().
// Every query answers none / -1 when no stage is running.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "frame/E_Scene.h"
#include "platform/core/Math.h"

namespace WenloSoft::StageAutomation {

enum class StageState { NoStage, SettingUp, Playing, Cleared, Failed };
const char* StageStateName(StageState state);

void DirectStart(int level, std::function<void(bool ok, const std::string& message)> onDone = {});
void DirectStartScene(E_Scene scene, std::function<void(bool ok, const std::string& message)> onDone = {});

std::optional<Engine::Vector2> PieceScreenPoint(int k);
std::optional<Engine::Vector2> MissScreenPoint();
int RemainWrongCount();
int PiecesOnPicture();
StageState State();
std::string SetupError();

}  // namespace WenloSoft::StageAutomation
