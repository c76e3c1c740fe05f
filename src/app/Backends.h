// The backends one run of the game uses, chosen from the command line: a window with the OpenGL
// renderer, the SDL_mixer sound device and SDL input; or, headless, the null renderer (an
// offscreen GL context instead when the run takes screenshots) and the null mixer that keeps
// time. Owns the fonts, the glyph atlas and the UI-to-draw-list bridge, and plugs them into the
// Application's frame (input sources, frame-start services, the render hook).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Application.h"
#include "platform/input/SdlInput.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/RenderContext.h"
#include "platform/render/TextDrawer.h"
#include "platform/ui/UiRenderer.h"

namespace WenloSoft::App {

struct BackendChoice {
  bool window = false;        // a visible window (else headless)
  bool offscreenGl = false;   // headless with an offscreen GL context (screenshots)
  int width = 1280;
  int height = 720;
};

class Backends {
 public:
  // Opens what was asked for. A window that cannot be opened (no display, no GL) is reported on
  // stderr and the run goes on headless; an offscreen context that cannot be made leaves the
  // null renderer (screenshots then fail with a clear line).
  Backends(Engine::Application& app, const BackendChoice& choice);
  ~Backends();
  Backends(const Backends&) = delete;
  Backends& operator=(const Backends&) = delete;

  // A visible window (an offscreen context has a hidden one, which does not count).
  bool hasWindow() const { return _visible && _context && _context->window; }
  bool hasGl() const { return _context.has_value(); }
  Engine::Renderer& renderer() { return *_renderer; }
  Engine::AudioDevice& audio() { return *_audio; }
  Engine::Window* window() { return _context ? _context->window.get() : nullptr; }

  // Draws the current UI into the back buffer and writes it as PNG. False (logged) without GL.
  bool Screenshot(const std::string& path);

 private:
  void Render();
  Engine::PixelSize Viewport() const;

  Engine::Application& _app;
  std::optional<Engine::RenderContext> _context;
  std::unique_ptr<Engine::Renderer> _renderer;  // the null renderer when there is no GL
  Engine::Renderer* _activeRenderer = nullptr;
  std::unique_ptr<Engine::AudioDevice> _audio;
  Engine::FontLibrary _fonts;
  std::unique_ptr<Engine::TextDrawer> _textDrawer;
  Engine::UiRenderer _uiRenderer;
  Engine::SdlInputTranslator _sdlInput;
  // Pumps the window's events at the start of each frame's input phase, so that what arrived
  // since the last frame is part of this frame's input state.
  class WindowPump final : public Engine::InputSource {
   public:
    explicit WindowPump(Engine::Window& window) : _window(window) {}
    void Pump(Engine::Input&, double) override { _window.PumpEvents(); }

   private:
    Engine::Window& _window;
  };
  std::unique_ptr<WindowPump> _windowPump;
  int _audioListener = 0;
  bool _visible = false;
};

}  // namespace WenloSoft::App
