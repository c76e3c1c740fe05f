// Turns the window's SDL events into engine input events. The window module owns the SDL
// window and its event loop and hands every SDL_Event here. Handles: mouse buttons, motion and
// wheel (mouse events that SDL synthesises from touches are dropped: the finger events carry
// them), touch finger down/up/motion (normalised 0..1 coordinates turned into pixels of the
// given screen size), the Escape and AC_Back keys as the back key, the keyboard keys the game
// reads (arrows, Enter, Space, Tab, Shift, + and -, H, P, WASD) and game controllers: a
// controller that is plugged in is opened (SDL_CONTROLLERDEVICEADDED, also sent for those
// present when the subsystem starts) and closed when it goes; its buttons become keys (B is
// also the back key), its sticks and triggers axes with a dead zone (DEAD_ZONE of the travel
// reads 0, the rest is rescaled to 0 … 1).
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace Engine {

class SdlInputTranslator {
 public:
  static constexpr float DEAD_ZONE = 0.2f;

  SdlInputTranslator() = default;
  ~SdlInputTranslator();
  SdlInputTranslator(const SdlInputTranslator&) = delete;
  SdlInputTranslator& operator=(const SdlInputTranslator&) = delete;

  // Where the translator's notices go (controllers connected, failures); the host logs them.
  void SetReporter(std::function<void(const std::string&)> reporter) { _report = std::move(reporter); }
  // Starts SDL's game controller subsystem (the window calls it once its video is up);
  // answers false (reported) when there is none.
  bool OpenControllers();
  // A stick or trigger's raw SDL value (-32768 … 32767) as an axis position.
  static float AxisValue(Sint16 raw);

  // Answers true when the event was an input event (and was pushed to `input`). Mouse
  // coordinates are taken as window pixels; finger coordinates are scaled to the screen size.
  bool Translate(const SDL_Event& event, Input& input, int screenWidth, int screenHeight);

 private:
  // SDL finger ids are large numbers; the engine numbers fingers 0, 1, 2... (lowest free).
  int FingerIndex(SDL_FingerID id, bool allocate);
  void ReleaseFinger(SDL_FingerID id);
  std::vector<SDL_FingerID> _fingers;  // slot i holds the SDL id of finger i (0: free)
  std::vector<bool> _used;
  std::vector<SDL_GameController*> _controllers;
  bool _controllerSystem = false;
  std::function<void(const std::string&)> _report;
};

}  // namespace Engine
