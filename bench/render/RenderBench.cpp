// Frame cost of the GL backend on the machine's GL (Mesa llvmpipe in CI, offscreen): a frame of
// 2,000 atlas sprites and 200 text labels at 1280 x 720, filled, drawn and finished; plus the
// CPU-only parts (filling the draw list, laying out 200 labels). Counters: draw calls, quads and
// texture binds per frame; "fps" is frames per wall-clock second.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "DemoScene.h"
#include "platform/render/RenderContext.h"

namespace {

struct Gl {
  Gl() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    context = Engine::OpenOffscreenRenderer({1280, 720});
    if (context) renderer = context->renderer.get();
    fonts.LoadSystemFonts();
    if (renderer) scene = std::make_unique<Engine::Demo::DemoScene>(*renderer, fonts);
  }
  std::optional<Engine::RenderContext> context;
  Engine::Renderer* renderer = nullptr;
  Engine::FontLibrary fonts;
  std::unique_ptr<Engine::Demo::DemoScene> scene;  // destroyed first: it holds GL textures
};

Gl& Context() {
  static Gl gl;
  return gl;
}

void Report(benchmark::State& state, const Engine::FrameStats& stats) {
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["quads"] = stats.quads;
  state.counters["textureBinds"] = stats.textureBinds;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// range(0): 1 = each item's label right after its sprites (a list of items: a draw call per
// switch between the atlas and the glyph page), 0 = all sprites, then all labels.
void BM_GlFrame2000Sprites200Labels(benchmark::State& state) {
  Gl& gl = Context();
  if (!gl.scene) {
    state.SkipWithError("no GL context (SDL_VIDEODRIVER=offscreen with Mesa EGL)");
    return;
  }
  Engine::DrawList list;
  for (auto _ : state) {
    list.Clear();
    gl.scene->BuildLoad(list, 2000, state.range(0) ? 200 : 0);
    if (!state.range(0)) gl.scene->BuildLoad(list, 0, 200);
    gl.renderer->Render(list, {1280, 720}, {0.9f, 0.9f, 0.9f, 1});
    glFinish();  // count the rasterizing too: on llvmpipe it is CPU time
  }
  Report(state, gl.renderer->LastFrameStats());
}
BENCHMARK(BM_GlFrame2000Sprites200Labels)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fixed cost of a frame: clearing and finishing 1280 x 720 with nothing drawn.
void BM_GlEmptyFrame(benchmark::State& state) {
  Gl& gl = Context();
  if (!gl.scene) {
    state.SkipWithError("no GL context");
    return;
  }
  Engine::DrawList list;
  for (auto _ : state) {
    gl.renderer->Render(list, {1280, 720}, {0.9f, 0.9f, 0.9f, 1});
    glFinish();
  }
  Report(state, gl.renderer->LastFrameStats());
}
BENCHMARK(BM_GlEmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GlDemoSceneFrame(benchmark::State& state) {
  Gl& gl = Context();
  if (!gl.scene) {
    state.SkipWithError("no GL context");
    return;
  }
  Engine::DrawList list;
  for (auto _ : state) {
    list.Clear();
    gl.scene->Build(list);
    gl.renderer->Render(list, {1280, 720}, {0.9f, 0.9f, 0.9f, 1});
    glFinish();
  }
  Report(state, gl.renderer->LastFrameStats());
}
BENCHMARK(BM_GlDemoSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU side alone: filling the draw list (geometry, glyph lookups) with the null backend.
void BM_FillDrawList2000Sprites200Labels(benchmark::State& state) {
  auto renderer = Engine::CreateNullRenderer();
  Engine::FontLibrary fonts;
  fonts.LoadSystemFonts();
  Engine::Demo::DemoScene scene(*renderer, fonts);
  Engine::DrawList list;
  for (auto _ : state) {
    list.Clear();
    scene.BuildLoad(list, 2000, 200);
    renderer->Render(list, {1280, 720}, {});
    benchmark::DoNotOptimize(list.Vertices().data());
  }
  Report(state, renderer->LastFrameStats());
}
BENCHMARK(BM_FillDrawList2000Sprites200Labels)->Unit(benchmark::kMicrosecond);

// Laying out 200 short labels (what a screen does once when it opens or the language changes).
void BM_Layout200Labels(benchmark::State& state) {
  Engine::FontLibrary fonts;
  fonts.LoadSystemFonts();
  Engine::TextSettings settings;
  settings.fontSize = 14;
  settings.boxWidth = 120;
  settings.boxHeight = 40;
  for (auto _ : state) {
    for (int i = 0; i < 200; ++i) {
      const auto& sample = Engine::Demo::Samples()[static_cast<size_t>(i) % Engine::Demo::Samples().size()];
      benchmark::DoNotOptimize(Engine::LayoutText(fonts, sample.font, sample.text, settings));
    }
  }
}
BENCHMARK(BM_Layout200Labels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
