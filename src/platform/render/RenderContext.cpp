/*
 * Both openers go through one helper that makes the window first and then the GL renderer, because
 * the renderer needs the window's current context. If either step fails the answer is empty, and a
 * window already made is released with it.
 */
#include "platform/render/RenderContext.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/render/GlRenderer.h"

namespace Engine {

namespace {
bool Unset(const char* name) {
  const char* value = std::getenv(name);
  return !value || !*value;
}

std::optional<RenderContext> Open(const WindowConfig& config) {
  RenderContext context;
  context.window = Window::Create(config);
  if (!context.window) return std::nullopt;
  context.renderer = CreateGlRenderer();
  if (!context.renderer) return std::nullopt;
  return context;
}
}  // namespace

std::optional<RenderContext> OpenWindowRenderer(const WindowConfig& config) {
  return Open(config);
}

std::optional<RenderContext> OpenOffscreenRenderer(PixelSize size) {
  // A default-priority hint: an SDL_VIDEODRIVER the user set still wins.
  if (Unset("SDL_VIDEODRIVER") && Unset("DISPLAY") && Unset("WAYLAND_DISPLAY")) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_DEFAULT);
  }
  WindowConfig config;
  config.hidden = true;
  config.vsync = false;
  // Each side falls back on its own, so a size of 0 × 600 opens 1280 × 600.
  config.width = size.width > 0 ? size.width : 1280;
  config.height = size.height > 0 ? size.height : 720;
  return Open(config);
}

}  // namespace Engine
