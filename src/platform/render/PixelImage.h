// An RGBA8 picture in memory (rows top first) and its PNG file form (libpng): screenshots of the
// back buffer or of a render target, and the pictures tests compare. Used by the renderer
// backends, the headless host's "screenshot" command, and the wallpaper viewer's picture file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/RenderTypes.h"

namespace Engine {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width × height × 4 bytes

  bool IsValid() const {
    return width > 0 && height > 0 &&
           rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  }
  // The pixel at (x, y), y from the top; transparent black outside the picture.
  Color At(int x, int y) const;
  // Reverses the row order (GL reads the back buffer bottom row first).
  void FlipRows();
};

// Writes the picture as an 8-bit RGBA PNG; answers false and logs the path and the reason when it
// cannot. The file is written beside its final name and renamed into place, so a failed write
// never leaves half a picture under the name.
bool WritePng(const std::string& path, const PixelImage& image);
// Reads any 8-bit or 16-bit PNG (palette, grey, with or without alpha) as RGBA8. A file that is
// missing, not a PNG, corrupt or over 16384 pixels a side answers false with a log line.
bool ReadPng(const std::string& path, PixelImage& out);
// The same for PNG bytes already in memory; `what` names them in the log line.
bool DecodePng(const std::string& bytes, PixelImage& out, const std::string& what);

}  // namespace Engine
