// The stage's automation commands for the headless host's scripts:
//   tap-piece K      tap the K-th piece still on the picture (from 1) at the centre of its target
//   tap-miss         tap a point of the picture that lies in no piece's touch target
//   expect-pieces N  the count of pieces still to find is N
// and the autoplay loop of `--autoplay N`.
#pragma once

#include "ScriptCommands.h"
#include "platform/core/Application.h"
#include "platform/input/ScriptedInput.h"

namespace WenloSoft::App {

void AddStageCommands(ScriptCommandSet& commands, Engine::ScriptedInput& input);

// How long a cleared stage shows its coloured picture before the next level opens (the clear
// saves the record within this time). Used by autoplay and by the game's own loop.
inline constexpr double kShowClearedSeconds = 4.0;

// Plays `stages` stages from the current one by tapping their pieces, one tap every few frames,
// printing a line per stage. Answers the process exit code (0 when every stage cleared).
int Autoplay(Engine::Application& app, Engine::ScriptedInput& input, int stages);

}  // namespace WenloSoft::App
