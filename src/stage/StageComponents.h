// Registers the stage's component classes by name ("IngameManager", "PieceItem", "CheckItem",
// "HideIconItem", "ColorManager", "UIMaskTween", "BoxCollider2D", "FitToScreen",
// "IngameBlackCover", "PinchableScrollRect", and the stage
// scene's "LoadingManager") so the stage scene and its
// templates can name them. The host calls it once at start (repeated calls are harmless);
// StageAutomation's direct start calls it too.
#pragma once

namespace WenloSoft {
void RegisterStageComponents();
}
