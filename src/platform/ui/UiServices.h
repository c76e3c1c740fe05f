// The process-wide services the UI components reach: the font library (text layout and
// measuring), the text drawer (glyph atlas), the renderer (texture uploads) and the screen
// capture (what the screen shows now, for the snapshot backgrounds of ScreenSnapshot). The program sets them once
// the renderer exists; without fonts, texts measure by an estimate (half the font size per character) and
// draw nothing, so headless runs without fonts still lay out.
#pragma once

#include <functional>

namespace Engine {

class FontLibrary;
class Renderer;
struct PixelImage;
class TextDrawer;

struct UiServices {
  const FontLibrary* fonts = nullptr;
  TextDrawer* textDrawer = nullptr;
  Renderer* renderer = nullptr;  // uploads textures that loaders kept as pixels
  // Draws the current UI and reads it back (rows top first); unset or false where no picture
  // can be read (the null renderer).
  std::function<bool(PixelImage& out)> captureScreen;
};

// The current services (a plain global: main thread only).
UiServices& Ui();

}  // namespace Engine
