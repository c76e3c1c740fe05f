// VideoPicture: the picture a video shows now, as RGBA8 pixels (rows top to bottom, no row
// padding) with its size and a serial number that grows each time the picture changes, so the
// renderer uploads a texture only when serial differs from the one it uploaded. Owned by
// VideoPlayer; read by the renderer and the screen that shows the video.
#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

struct VideoPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes
  uint64_t serial = 0;          // 0: no picture yet
};

}  // namespace Engine
