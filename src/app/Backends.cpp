#include "Backends.h"

#include <SDL.h>
#include <sys/resource.h>

#include <cstdio>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/device/DeviceFacts.h"
#include "platform/render/PixelImage.h"
#include "platform/ui/UiServices.h"

namespace WenloSoft::App {

namespace {
const Engine::Color kClearColor{0, 0, 0, 1};

// The screen facts the game reads (size, dots per inch): from the window's display when there is
// one, else the virtual screen at the desktop's usual 96 dpi.
void PublishScreenFacts(int width, int height, bool hasDisplay) {
  Engine::DeviceFacts facts = Engine::Device::Facts();
  facts.screenWidth = width;
  facts.screenHeight = height;
  float ddpi = 0;
  if (hasDisplay && SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) facts.dpi = ddpi;
  Engine::Device::SetFacts(facts);
}
}  // namespace

Backends::Backends(Engine::Application& app, const BackendChoice& choice)
    : _app(app), _visible(choice.window) {
  if (choice.window) {
    Engine::WindowConfig config;
    config.width = choice.width;
    config.height = choice.height;
    _context = Engine::OpenWindowRenderer(config);
    if (!_context) {
      std::fprintf(
          stderr, "tuffle: no window could be opened here (no display or no OpenGL 3.3); running headless\n");
    }
  } else if (choice.offscreenGl) {
    _context = Engine::OpenOffscreenRenderer({choice.width, choice.height});
  }
  if (_context) {
    _activeRenderer = _context->renderer.get();
  } else {
    _renderer = Engine::CreateNullRenderer();
    _activeRenderer = _renderer.get();
  }

  // Sound: the real device only with a window; headless runs keep time with the null mixer.
  if (hasWindow()) {
    _audio = std::make_unique<Engine::AudioDevice>(Engine::CreateSdlMixerAudioBackend());
  } else {
    _audio = std::make_unique<Engine::AudioDevice>(Engine::CreateNullAudioBackend());
  }
  _audioListener = _app.AddFrameStartListener([this](double dt) { _audio->Update(dt); });

  _fonts.LoadSystemFonts();
  _textDrawer = std::make_unique<Engine::TextDrawer>(_fonts, *_activeRenderer);
  Engine::Ui() = Engine::UiServices{&_fonts, _textDrawer.get(), _activeRenderer, {}};
  Engine::Ui().captureScreen = [this](Engine::PixelImage& out) {
    if (!hasGl()) return false;
    _uiRenderer.RenderFrame(*_activeRenderer, Viewport(), kClearColor);
    return _activeRenderer->ReadBackBuffer(out);
  };

  if (Engine::Window* w = hasWindow() ? window() : nullptr) {
    Engine::PixelSize size = w->WindowSize();
    _app.SetScreenSize(size.width, size.height);
    PublishScreenFacts(size.width, size.height, true);
    _sdlInput.SetReporter([](const std::string& line) { Engine::Log::Info(line); });
    _sdlInput.OpenControllers();  // a controller plays as well as the mouse and the keyboard
    w->SetRawEventListener([this](const SDL_Event& event) {
      _sdlInput.Translate(event, _app.GetInput(), _app.screenWidth(), _app.screenHeight());
    });
    w->SetEventListener([this](const Engine::WindowEvent& event) {
      using K = Engine::WindowEventKind;
      switch (event.kind) {
        case K::FocusLost:
          _app.NotifyFocus(false);
          break;
        case K::FocusGained:
          _app.NotifyFocus(true);
          break;
        case K::Minimized:
          _app.NotifyPause(true);
          break;
        case K::Restored:
          _app.NotifyPause(false);
          break;
        case K::Resized: {
          Engine::PixelSize s = window()->WindowSize();
          _app.SetScreenSize(s.width, s.height);
          PublishScreenFacts(s.width, s.height, true);
          break;
        }
        case K::QuitRequested:
          _app.Quit();
          break;
      }
    });
    _windowPump = std::make_unique<WindowPump>(*w);
    _app.GetInput().AddSource(_windowPump.get());
  }
  if (!hasWindow()) PublishScreenFacts(_app.screenWidth(), _app.screenHeight(), false);
  _app.SetRenderHook([this] { Render(); });
}

Backends::~Backends() {
  // What the run took, for the benchmarks and for anyone reading the log: the process's peak
  // resident memory against the most texture memory the renderer held at once.
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  const Engine::TextureMemory textures =
      _activeRenderer ? _activeRenderer->HeldTextures() : Engine::TextureMemory{};
  Engine::Log::Info(fmt::format("Memory: peak resident {:.1f} MiB; textures held at most {:.1f} MiB",
                                static_cast<double>(usage.ru_maxrss) / 1024.0,
                                static_cast<double>(textures.peakBytes) / (1024.0 * 1024.0)));
  _app.SetRenderHook({});
  if (_windowPump) _app.GetInput().RemoveSource(_windowPump.get());
  _app.RemoveFrameStartListener(_audioListener);
  Engine::Ui() = Engine::UiServices{};
  _textDrawer.reset();
}

Engine::PixelSize Backends::Viewport() const {
  if (hasWindow()) return _context->window->DrawableSize();
  return {_app.screenWidth(), _app.screenHeight()};
}

void Backends::Render() {
  // Headless runs build the draw list too (the null renderer counts it), so that their frame
  // timings include the UI walk a window would pay.
  _uiRenderer.RenderFrame(*_activeRenderer, Viewport(), kClearColor);
  if (hasWindow()) _context->window->SwapBuffers();
}

bool Backends::Screenshot(const std::string& path) {
  if (!hasGl()) {
    Engine::Log::Error("screenshot " + path + ": no GL context in this run");
    return false;
  }
  _uiRenderer.RenderFrame(*_activeRenderer, Viewport(), kClearColor);
  Engine::PixelImage image;
  if (!_activeRenderer->ReadBackBuffer(image)) return false;
  return Engine::WritePng(path, image);
}

}  // namespace WenloSoft::App
