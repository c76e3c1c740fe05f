// The game window (SDL2) with its OpenGL 3.3 core context (through libepoxy, under GLX or EGL).
// Implements:
//   - a resizable, high-DPI aware window, 1280×720 by default; F11 toggles fullscreen;
//   - a window asked larger than the display's usable area (without panels and docks, with
//     room for the window's frame) is made smaller, keeping its shape, and centred in it, so
//     that all of it and its buttons can be reached;
//   - 8-bit RGBA, 3.3 core context; vsync where the driver gives it, else a 60 fps pacer;
//   - the screen saver held off while the window lives;
//   - focus lost/gained, minimised/restored, resized and quit reported as WindowEvents, and every
//     raw SDL_Event handed to a listener (the input module translates them);
//   - a hidden window for an offscreen context (tests, headless screenshots): works with
//     SDL_VIDEODRIVER=offscreen (EGL, no X) and under Xvfb.
// No display or no GL: Create() logs why and answers none; the caller runs headless.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/render/RenderTypes.h"

union SDL_Event;
struct SDL_Window;

namespace Engine {

struct WindowConfig {
  std::string title = "Tuffle";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;  // an offscreen context: no window shown, nothing swapped to a screen
  int targetFps = 60;   // the pacer's rate when vsync is not available
};

// A screen rectangle in whole pixels (the display's usable bounds, a window's placement).
struct ScreenBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenBox&) const = default;
};

// The frame the window manager draws round a window's content.
struct WindowFrame {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

// Where a window whose content is width × height goes in the usable area: unchanged and
// centred when it fits with its frame, else scaled down (shape kept, whole pixels, at least 1)
// to the largest size that fits and centred. Usable bounds without area leave the size alone.
ScreenBox FitWindow(int width, int height, const ScreenBox& usable, const WindowFrame& frame = {});

enum class WindowEventKind { FocusLost, FocusGained, Minimized, Restored, Resized, QuitRequested };

struct WindowEvent {
  WindowEventKind kind;
  PixelSize drawableSize;  // the GL drawable in pixels after the event
};

class Window {
 public:
  // Opens the window and makes its context current. None (and a log line) without a display or GL.
  static std::unique_ptr<Window> Create(const WindowConfig& config);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles every pending SDL event: F11, window events to the event listener, each raw event to
  // the raw listener. Answers false once quit was requested.
  bool PumpEvents();
  void SetEventListener(std::function<void(const WindowEvent&)> listener) { _onEvent = std::move(listener); }
  void SetRawEventListener(std::function<void(const SDL_Event&)> listener) { _onRaw = std::move(listener); }

  // Shows the frame; without vsync waits out the rest of the frame's 1/targetFps.
  void SwapBuffers();

  PixelSize DrawableSize() const;  // pixels (the back buffer)
  PixelSize WindowSize() const;    // screen points (events and input use these)
  float PixelScale() const;        // drawable pixels per window point
  void SetFullscreen(bool fullscreen);
  bool IsFullscreen() const { return _fullscreen; }
  bool HasVsync() const { return _vsync; }
  bool QuitRequested() const { return _quit; }
  SDL_Window* Handle() const { return _window; }
  const std::string& GlDescription() const { return _glDescription; }

 private:
  Window() = default;
  void Report(WindowEventKind kind);

  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _fullscreen = false;
  bool _vsync = false;
  bool _quit = false;
  bool _hidden = false;
  int _targetFps = 60;
  uint64_t _lastSwapTicks = 0;
  std::string _glDescription;
  std::function<void(const WindowEvent&)> _onEvent;
  std::function<void(const SDL_Event&)> _onRaw;
};

}  // namespace Engine
