// Opening what the game draws with: a window with the GL renderer, or an offscreen GL context
// for headless screenshots and tests. Both answer none (with a log line saying why) when there
// is no display or no GL, and the caller goes on with CreateNullRenderer().
// Used by the application's start-up (choice of backends), the render tests and benchmarks.
#pragma once

#include <memory>
#include <optional>

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace Engine {

struct RenderContext {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;  // the GL backend, its context current
};

// A visible window (WindowConfig as given) with the GL renderer.
std::optional<RenderContext> OpenWindowRenderer(const WindowConfig& config);
// A hidden GL context of the given size. With no display and no SDL_VIDEODRIVER set it uses
// SDL's offscreen driver (EGL, no X), so it works on CI machines with Mesa.
std::optional<RenderContext> OpenOffscreenRenderer(PixelSize size);

}  // namespace Engine
