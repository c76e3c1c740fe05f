// Registers the frame's screen widgets by class name (WLText, AnimatorOnOffHelper,
// ImageAnimationSelftUpdate, UIDotDotDotText, UIHorizontalAligner, InputEventsInitialize,
// TouchFeedback, ImageTextManager, DisplayBehaviour) so prefab documents can name them. Called
// from the game's component list (RegisterGameComponents). Repeated calls are harmless.
#pragma once

namespace WenloSoft {
void RegisterFrameUiComponents();
}
