// Writes a screenshot of the renderer's test scene: tuffle-render-demo [--out FILE.png].
// Runs in a window (a display, or Xvfb) or with SDL_VIDEODRIVER=offscreen; answers 1 without GL.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "DemoScene.h"
#include "platform/core/Log.h"
#include "platform/render/RenderContext.h"

// Opens a window renderer, has the scene fill one draw list, renders it once and reads the pixels
// back into a PNG. The context is declared before the fonts and the scene, so it is destroyed
// after them, while the scene's textures still have their renderer.
int main(int argc, char** argv) {
  std::string out = "render-demo.png";
  // The bound leaves room for a value, so a trailing --out is ignored and the default name stays;
  // of several, the last wins.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
  }
  Engine::WindowConfig config;
  config.title = "Tuffle render demo";
  std::optional<Engine::RenderContext> context = Engine::OpenWindowRenderer(config);
  if (!context) {
    std::fprintf(stderr, "render-demo: no GL window; try xvfb-run or SDL_VIDEODRIVER=offscreen\n");
    return 1;
  }
  Engine::Window* window = context->window.get();
  Engine::Renderer* renderer = context->renderer.get();
  Engine::FontLibrary fonts;
  fonts.LoadSystemFonts();
  Engine::Demo::DemoScene scene(*renderer, fonts);
  Engine::DrawList list;
  const Engine::PixelSize size = window->DrawableSize();
  scene.Build(list);
  renderer->Render(list, size, {0.93f, 0.91f, 0.88f, 1});
  Engine::PixelImage shot;
  // Read before SwapBuffers, since the back buffer's contents are undefined after a swap.
  if (!renderer->ReadBackBuffer(shot) || !Engine::WritePng(out, shot)) return 1;
  const Engine::FrameStats stats = renderer->LastFrameStats();
  std::printf("render-demo: wrote %s (%dx%d, %s): %d draw calls, %d quads, %d texture binds\n", out.c_str(),
              shot.width, shot.height, window->GlDescription().c_str(), stats.drawCalls, stats.quads,
              stats.textureBinds);
  window->SwapBuffers();
  return 0;
}
