// Turns the window's SDL events into engine input events. The window module owns the SDL
// window and its event loop and hands every SDL_Event here. Handles: mouse buttons, motion and
// wheel (mouse events that SDL synthesises from touches are dropped: the finger events carry
// them), touch finger down/up/motion (normalised 0..1 coordinates turned into pixels of the
// given screen size), and the Escape and AC_Back keys as the back key.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/input/Input.h"

namespace Engine {

class SdlInputTranslator {
 public:
  // Answers true when the event was an input event (and was pushed to `input`). Mouse
  // coordinates are taken as window pixels; finger coordinates are scaled to the screen size.
  bool Translate(const SDL_Event& event, Input& input, int screenWidth, int screenHeight);

 private:
  // SDL finger ids are large numbers; the engine numbers fingers 0, 1, 2... (lowest free).
  int FingerIndex(SDL_FingerID id, bool allocate);
  void ReleaseFinger(SDL_FingerID id);
  std::vector<SDL_FingerID> _fingers;  // slot i holds the SDL id of finger i (0: free)
  std::vector<bool> _used;
};

}  // namespace Engine
