// UI benchmarks under the manual clock at 1280 × 720.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/anim/Tween.h"
#include "platform/core/Application.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextDrawer.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayers.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiServices.h"

namespace Engine {
namespace {

// 40 panels of 50 images (2,000 images plus the panels), every fifth a button, every panel
// clipped; texts: one label in 200 of the images' places.
GameObject* BuildScreen(int images, int texts) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  const int perPanel = 50;
  int made = 0, labels = 0;
  // The outer loop adds panels until the image count is met, so the last may be part full: 120
  // images give panels of 50, 50 and 20.
  for (int p = 0; made < images; ++p) {
    GameObject* panel = GameObject::Create("panel", canvas);
    panel->rectTransform().SetSizeDelta({1200, 700});
    panel->AddComponent<RectMask2D>();
    for (int i = 0; i < perPanel && made < images; ++i, ++made) {
      GameObject* o = GameObject::Create("img", panel);
      // Multiplying and wrapping scatters the images the same way on each run. Image 100 lands at
      // x = 3700 % 1200 - 600 = -500 and y = 5300 % 700 - 350 = 50.
      o->rectTransform().SetAnchoredPosition(
          {static_cast<float>((made * 37) % 1200 - 600), static_cast<float>((made * 53) % 700 - 350)});
      o->rectTransform().SetSizeDelta({60, 40});
      o->AddComponent<Image>();
      if (made % 5 == 0) o->AddComponent<Button>();
      // Spaces the labels evenly: 2000 images and 200 texts give a step of 10, so images 0, 10, 20
      // and so on get one. Keep texts no larger than images, or the step becomes 0 and the modulo
      // divides by zero.
      if (labels < texts && made % (images / std::max(1, texts)) == 0) {
        GameObject* t = GameObject::Create("label", o);
        t->rectTransform().SetSizeDelta({120, 30});
        auto* text = t->AddComponent<Text>();
        text->text = "Level " + std::to_string(labels + 1);
        text->fontSize = 20;
        text->raycastTarget = false;
        ++labels;
      }
    }
  }
  return canvas;
}

void BM_RaycastOver2000Elements(benchmark::State& state) {
  ScopedApp app;
  BuildScreen(2000, 0);
  app->Tick();
  int i = 0;
  for (auto _ : state) {
    // Moves the probe across the screen so that successive raycasts meet different elements; step
    // 14 gives x = 1358 % 1280 = 78 and y = 854 % 720 = 134.
    const Vector2 p{static_cast<float>((i * 97) % 1280), static_cast<float>((i * 61) % 720)};
    benchmark::DoNotOptimize(RaycastTop(p));
    ++i;
  }
}
BENCHMARK(BM_RaycastOver2000Elements);

// A frame with nothing but the tween runner against the same frame with 500 tweens running.
void BM_FrameWithTweens(benchmark::State& state) {
  ScopedApp app;
  const int count = static_cast<int>(state.range(0));
  std::vector<GameObject*> objects;
  for (int i = 0; i < count; ++i) {
    GameObject* o = GameObject::Create("t");
    objects.push_back(o);
    // Endless loops keep the tweens running however many frames the benchmark times.
    Tweens::AnchorPos(*o, {100, 100}, 1.0).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
  }
  TweenRunner::Instance();  // the runner exists even with no tween
  app->RunFrames(2);
  for (auto _ : state) app->Tick();
  state.counters["tweens"] = Tweens::ActiveCount();
}
// The difference between the two runs, divided by 500, is the cost of one tween per frame.
BENCHMARK(BM_FrameWithTweens)->Arg(0)->Arg(500);

// Times UiRenderer's fill of the draw list alone, with no GL work. With no texts the font and text
// services stay unset.
void BM_DrawListBuild(benchmark::State& state) {
  ScopedApp app;
  const int texts = static_cast<int>(state.range(0));
  auto renderer = CreateNullRenderer();
  FontLibrary fonts;
  std::unique_ptr<TextDrawer> drawer;
  if (texts > 0) {
    fonts.LoadSystemFonts();
    drawer = std::make_unique<TextDrawer>(fonts, *renderer);
    // These are raw pointers to locals of this function, so they are valid only until it returns.
    Ui().fonts = &fonts;
    Ui().textDrawer = drawer.get();
  }
  BuildScreen(2000, texts);
  app->Tick();
  UiRenderer ui;
  DrawList list;
  ui.Build(list);  // warm the glyph cache and the list's capacity
  for (auto _ : state) {
    if (drawer) drawer->BeginFrame();
    ui.Build(list);
    benchmark::DoNotOptimize(list.Vertices().data());
  }
  state.counters["graphics"] = ui.stats().graphics;
  state.counters["commands"] = static_cast<double>(list.Commands().size());
  // Drops the pointers before the drawer and fonts are destroyed; the app, declared first,
  // outlives both, and later benchmarks share the same services.
  Ui() = {};
}
BENCHMARK(BM_DrawListBuild)->Arg(0)->Arg(200);

}  // namespace
}  // namespace Engine
