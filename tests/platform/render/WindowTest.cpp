// The window's event handling (window events reported, raw events forwarded, quit) and the
// no-GL fallback (none and a message, never a crash).
#include "platform/render/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderContext.h"

namespace Engine {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : _name(name) {
    const char* old = std::getenv(name);
    _had = old != nullptr;
    if (old) _old = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (_had)
      setenv(_name, _old.c_str(), 1);
    else
      unsetenv(_name);
  }

 private:
  const char* _name;
  bool _had = false;
  std::string _old;
};

TEST(WindowTest, NoGlDriverAnswersNoneWithAMessage) {
  ScopedEnv driver("SDL_VIDEODRIVER", "dummy");  // SDL's dummy video has no GL
  LogCapture log;
  WindowConfig config;
  config.hidden = true;
  EXPECT_EQ(Window::Create(config), nullptr);
  EXPECT_FALSE(OpenOffscreenRenderer({64, 64}).has_value());
  EXPECT_TRUE(log.Contains("running headless"));
  EXPECT_EQ(CreateGlRenderer(), nullptr);  // no current context
  EXPECT_TRUE(log.Contains("no current GL context"));
}

TEST(WindowTest, ReportsWindowEventsAndForwardsRawEvents) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowConfig config;
  config.hidden = true;
  config.width = 64;
  config.height = 48;
  auto window = Window::Create(config);
  if (!window) GTEST_SKIP() << "no GL window (needs SDL_VIDEODRIVER=offscreen with Mesa EGL, or a display)";
  EXPECT_EQ(window->DrawableSize(), (PixelSize{64, 48}));

  std::vector<WindowEventKind> reported;
  std::vector<Uint32> raw;
  window->SetEventListener([&](const WindowEvent& e) { reported.push_back(e.kind); });
  window->SetRawEventListener([&](const SDL_Event& e) { raw.push_back(e.type); });
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the driver's own start-up events

  auto push = [&](Uint8 windowEvent) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    event.window.windowID = SDL_GetWindowID(window->Handle());
    SDL_PushEvent(&event);
  };
  push(SDL_WINDOWEVENT_FOCUS_LOST);
  push(SDL_WINDOWEVENT_MINIMIZED);
  push(SDL_WINDOWEVENT_RESTORED);
  push(SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  EXPECT_TRUE(window->PumpEvents());
  EXPECT_EQ(reported,
            (std::vector<WindowEventKind>{WindowEventKind::FocusLost, WindowEventKind::Minimized,
                                          WindowEventKind::Restored, WindowEventKind::FocusGained}));
  EXPECT_EQ(raw.size(), 5u);
  EXPECT_EQ(raw.back(), static_cast<Uint32>(SDL_KEYDOWN));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window->PumpEvents());
  EXPECT_TRUE(window->QuitRequested());
  EXPECT_EQ(reported.back(), WindowEventKind::QuitRequested);
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

TEST(FitWindow, AWindowLargerThanTheDisplayShrinksToItKeepingItsShape) {
  const ScreenBox usable{0, 28, 1600, 972};  // a 1600 x 1000 display under a 28-pixel panel
  const struct {
    int width, height;
    WindowFrame frame;
    ScreenBox expected;
  } cases[] = {
      {1280, 720, {}, {160, 154, 1280, 720}},           // fits: centred, unchanged
      {3840, 2160, {}, {0, 64, 1600, 900}},             // too wide: the width decides
      {1000, 2000, {}, {557, 28, 486, 972}},            // too tall: the height decides
      {3840, 2160, {30, 2, 2, 2}, {2, 79, 1596, 897}},  // room kept for the frame
      {1600, 972, {30, 0, 0, 0}, {25, 58, 1550, 942}},  // fits alone, not with its frame
  };
  for (const auto& c : cases) {
    const ScreenBox got = FitWindow(c.width, c.height, usable, c.frame);
    EXPECT_EQ(got, c.expected) << c.width << "x" << c.height << " -> " << got.x << "," << got.y << " "
                               << got.width << "x" << got.height;
    // Whole window, frame included, inside the usable area.
    EXPECT_GE(got.x - c.frame.left, usable.x);
    EXPECT_GE(got.y - c.frame.top, usable.y);
    EXPECT_LE(got.x + got.width + c.frame.right, usable.x + usable.width);
    EXPECT_LE(got.y + got.height + c.frame.bottom, usable.y + usable.height);
  }
  // Bounds without area (no display information) leave the size alone.
  EXPECT_EQ(FitWindow(3840, 2160, {0, 0, 0, 0}).width, 3840);
}

}  // namespace
}  // namespace Engine
