// The process-wide services the UI components reach: the font library (text layout and
// measuring) and the text drawer (glyph atlas). The program sets them once the renderer
// exists; without fonts, texts measure by an estimate (half the font size per character) and
// draw nothing, so headless runs without fonts still lay out.
#pragma once

namespace Engine {

class FontLibrary;
class TextDrawer;

struct UiServices {
  const FontLibrary* fonts = nullptr;
  TextDrawer* textDrawer = nullptr;
};

// The current services (a plain global: main thread only).
UiServices& Ui();

}  // namespace Engine
