// DeviceFacts: plain facts about the device that the game asks for (screen size and density,
// the phone system's SDK level that decides whether the wallpaper menu saves to the gallery or
// shares). The application sets the screen from its window or --screen; tests set any value.
//
// The desktop gallery behaves like a phone system of SDK level 29 or later (an app saves into
// an album without asking for storage permission), so that is the default level here.
#pragma once

namespace Engine {

struct DeviceFacts {
  int screenWidth = 1280;
  int screenHeight = 720;
  float dpi = 96.0f;
  int androidSdkLevel = 29;
};

namespace Device {
// Main thread only.
const DeviceFacts& Facts();
void SetFacts(const DeviceFacts& facts);
}  // namespace Device

}  // namespace Engine
