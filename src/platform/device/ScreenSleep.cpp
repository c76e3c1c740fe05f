/*
 * Keeps the last choice in one flag and passes it to SDL; the getter reports that choice, not
 * SDL's state.
 */
#include "platform/device/ScreenSleep.h"

#include <SDL.h>

namespace Engine::Device {

namespace {
bool neverSleeps = false;
}

void SetScreenNeverSleeps(bool value) {
  neverSleeps = value;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (value)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

bool ScreenNeverSleeps() {
  return neverSleeps;
}

}  // namespace Engine::Device
