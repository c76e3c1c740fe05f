/*
 * Opens an SDL window with a current OpenGL context, pumps its events and swaps its buffers.
 * Create is the only way to get an instance; it works step by step and returns null when a
 * required step fails, and once the SDL window exists the destructor undoes what was built.
 * PumpEvents then turns SDL events into listener calls, while SwapBuffers shows the frame and
 * paces it when vsync is off. The hidden flag set in Create makes SwapBuffers and SetFullscreen do
 * nothing.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/core/Log.h"

namespace Engine {

namespace {
// A variable that is set but empty counts as unset. SDL_VIDEODRIVER is enough by itself, so an
// offscreen run needs no DISPLAY.
bool HasDisplayHint() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && *driver) return true;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display && *display) || (wayland && *wayland);
}
}  // namespace

// The frame's sides are taken off the usable area first, and its left and top are added back to
// the position, so the result places the content. Without positive content or room the size comes
// back as asked, at the area's corner, which also keeps zero divisors out of the scaling.
ScreenBox FitWindow(int width, int height, const ScreenBox& usable, const WindowFrame& frame) {
  const int availableWidth = usable.width - frame.left - frame.right;
  const int availableHeight = usable.height - frame.top - frame.bottom;
  if (width <= 0 || height <= 0 || availableWidth <= 0 || availableHeight <= 0)
    return {usable.x, usable.y, width, height};
  if (width > availableWidth || height > availableHeight) {
    // Whole-number arithmetic: the limiting side takes the whole room exactly.
    const int64_t w = width, h = height;
    // Compares the two shapes by cross-multiplying in 64 bits, so no fraction is lost and the
    // products do not overflow an int. For 1920×1080 in 1280×1000, 1920·1000 exceeds 1080·1280, so
    // the width limits: it becomes 1280 and the height 1382400 / 1920 = 720.
    if (w * availableHeight > h * availableWidth) {
      height = static_cast<int>(std::max<int64_t>(1, h * availableWidth / w));
      width = availableWidth;
    } else {
      width = static_cast<int>(std::max<int64_t>(1, w * availableHeight / h));
      height = availableHeight;
    }
  }
  return {usable.x + frame.left + (availableWidth - width) / 2,
          usable.y + frame.top + (availableHeight - height) / 2, width, height};
}

std::unique_ptr<Window> Window::Create(const WindowConfig& config) {
  // Without any display SDL would still pick its offscreen driver; a visible window then shows
  // nothing anywhere, so say so and let the caller run headless.
  if (!config.hidden && !HasDisplayHint()) {
    Log::Warning(
        "Window: no display (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset); running headless");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Warning(fmt::format("Window: no video: {}; running headless", SDL_GetError()));
    return nullptr;
  }
  std::unique_ptr<Window> window(new Window());
  window->_hidden = config.hidden;
  // SwapBuffers divides by this rate, so zero or less must not get through.
  window->_targetFps = config.targetFps > 0 ? config.targetFps : 60;

  // SDL uses these attributes when it creates the window and context, so they have to be set
  // before SDL_CreateWindow.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  // A visible window is made hidden, fitted into the display once its frame is known, then
  // shown: it never appears off the screen first.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (!config.hidden) flags |= SDL_WINDOW_RESIZABLE;
  if (config.fullscreen && !config.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int width = config.width > 0 ? config.width : 1280;
  int height = config.height > 0 ? config.height : 720;
  SDL_Rect usable{};
  const bool haveBounds =
      !config.hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
  // Without usable bounds SDL centres the window and the asked size stands.
  ScreenBox place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
  if (haveBounds) place = FitWindow(width, height, {usable.x, usable.y, usable.w, usable.h});
  window->_window =
      SDL_CreateWindow(config.title.c_str(), place.x, place.y, place.width, place.height, flags);
  if (!window->_window) {
    Log::Warning(fmt::format("Window: cannot open a {}x{} GL window: {}; running headless", width, height,
                             SDL_GetError()));
    // With _window still null the destructor skips the video subsystem, so it is released here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  if (haveBounds) {
    // The frame is known once the window exists (none without a window manager).
    WindowFrame frame;
    if (SDL_GetWindowBordersSize(window->_window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
      frame = {};
    // Starts again from the asked size rather than from place, so the scaling is rounded only
    // once.
    const ScreenBox fitted = FitWindow(width, height, {usable.x, usable.y, usable.w, usable.h}, frame);
    if (fitted.width != width || fitted.height != height)
      Log::Info(fmt::format("Window: {}x{} does not fit the display's usable {}x{}; opened at {}x{}", width,
                            height, usable.w, usable.h, fitted.width, fitted.height));
    if (!(fitted == place)) {
      SDL_SetWindowSize(window->_window, fitted.width, fitted.height);
      SDL_SetWindowPosition(window->_window, fitted.x, fitted.y);
    }
    width = fitted.width;
    height = fitted.height;
  }
  if (!config.hidden) SDL_ShowWindow(window->_window);
  window->_fullscreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  window->_context = SDL_GL_CreateContext(window->_window);
  if (!window->_context) {
    Log::Warning(fmt::format("Window: no OpenGL 3.3 core context: {}; running headless", SDL_GetError()));
    return nullptr;  // the destructor closes the window and the video subsystem
  }
  // The version query, swap interval and glGetString below all need a current context.
  SDL_GL_MakeCurrent(window->_window, window->_context);
  if (epoxy_gl_version() < 33) {
    Log::Warning(fmt::format("Window: OpenGL {}.{} is older than 3.3; running headless",
                             epoxy_gl_version() / 10, epoxy_gl_version() % 10));
    return nullptr;
  }
  // Adaptive vsync first, then plain vsync; without either the pacer in SwapBuffers keeps 60 fps.
  if (config.vsync && !config.hidden) {
    window->_vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  if (!config.hidden) SDL_DisableScreenSaver();
  window->_glDescription =
      fmt::format("{} | {} | {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver());
  // Gives the pacer its starting point, so the first SwapBuffers does not measure from zero.
  window->_lastSwapTicks = SDL_GetPerformanceCounter();
  Log::Info(fmt::format("Window: {}x{} ({}), vsync {}", width, height, window->_glDescription,
                        window->_vsync ? "on" : "off"));
  return window;
}

// Releases in reverse order of creation: the context before its window, then the video subsystem,
// balancing the one SDL_InitSubSystem call. The null checks let this run on a window that Create
// gave up halfway.
Window::~Window() {
  if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
  if (_window) {
    SDL_DestroyWindow(_window);
    if (!_hidden) SDL_EnableScreenSaver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

// The size is read at the moment of reporting; without a listener the event is dropped.
void Window::Report(WindowEventKind kind) {
  if (_onEvent) _onEvent(WindowEvent{kind, DrawableSize()});
}

// Drains the queue even after a quit event, so later events still reach the listeners. Nothing
// here clears _quit, so later calls answer false as well.
bool Window::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Key repeats are ignored, or holding F11 would keep flipping the mode.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
      SetFullscreen(!_fullscreen);
    } else if (event.type == SDL_QUIT) {
      _quit = true;
      Report(WindowEventKind::QuitRequested);
    } else if (event.type == SDL_WINDOWEVENT) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          Report(WindowEventKind::FocusLost);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          Report(WindowEventKind::FocusGained);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          Report(WindowEventKind::Minimized);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          Report(WindowEventKind::Restored);
          break;
        // SDL sends SIZE_CHANGED for changes made by the program too, not just by the user, so
        // resizing through code is reported as well.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Report(WindowEventKind::Resized);
          break;
        default:
          break;
      }
    }
    if (_onRaw) _onRaw(event);
  }
  return !_quit;
}

void Window::SwapBuffers() {
  if (_hidden) return;  // nothing to show; the drawing stays readable in the back buffer
  SDL_GL_SwapWindow(_window);
  if (!_vsync) {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    // The frame's length in counter ticks. With 1,000,000,000 ticks a second and 60 fps it is
    // 16,666,666; after 10,000,000 elapsed ticks the remaining 6,666,666 become a delay of 6 ms,
    // rounded down. A frame that is already late does not wait.
    const uint64_t frame = frequency / static_cast<uint64_t>(_targetFps);
    const uint64_t now = SDL_GetPerformanceCounter();
    const uint64_t elapsed = now - _lastSwapTicks;
    if (elapsed < frame) SDL_Delay(static_cast<Uint32>((frame - elapsed) * 1000 / frequency));
  }
  // Taken after the wait, so the next frame is timed from the end of this one.
  _lastSwapTicks = SDL_GetPerformanceCounter();
}

PixelSize Window::DrawableSize() const {
  PixelSize size;
  SDL_GL_GetDrawableSize(_window, &size.width, &size.height);
  return size;
}

PixelSize Window::WindowSize() const {
  PixelSize size;
  SDL_GetWindowSize(_window, &size.width, &size.height);
  return size;
}

// A window 1280 points wide with a 2560-pixel drawable gives 2. A width of zero gives 1 instead of
// dividing by it.
float Window::PixelScale() const {
  const PixelSize points = WindowSize();
  const PixelSize pixels = DrawableSize();
  return points.width > 0 ? static_cast<float>(pixels.width) / static_cast<float>(points.width) : 1.0f;
}

void Window::SetFullscreen(bool fullscreen) {
  if (_hidden || fullscreen == _fullscreen) return;
  if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(
        fmt::format("Window: cannot {} fullscreen: {}", fullscreen ? "enter" : "leave", SDL_GetError()));
    return;
  }
  // Reached only when SDL accepted the change; after a failure the flag keeps the old mode, so
  // another F11 tries the same switch again.
  _fullscreen = fullscreen;
}

}  // namespace Engine
