// The process-wide services the UI components reach: the font library (text layout and
// measuring), the text drawer (glyph atlas) and the renderer (texture uploads). The program sets them once
// the renderer exists; without fonts, texts measure by an estimate (half the font size per character) and
// draw nothing, so headless runs without fonts still lay out.
#pragma once

namespace Engine {

class FontLibrary;
class Renderer;
class TextDrawer;

struct UiServices {
  const FontLibrary* fonts = nullptr;
  TextDrawer* textDrawer = nullptr;
  Renderer* renderer = nullptr;  // uploads textures that loaders kept as pixels
};

// The current services (a plain global: main thread only).
UiServices& Ui();

}  // namespace Engine
