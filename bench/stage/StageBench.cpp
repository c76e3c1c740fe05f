// Stage play on the tiny pack (or the pack given as the first argument):
//  - BM_StageSetUp: from loading the stage scene to the first playable frame, for a stage whose
//    image set has three pictures (pictures 1, 3, 5) and asks for 18 pieces, archives closed
//    before each run, so every picture is read and decoded again;
//  - BM_ReadAndDecodePictures: reading and decoding the same three pictures' textures (coloured
//    picture and sprite sheet) straight from their archives; the set-up's ratio to this is the
//    cost of the stage's own work;
//  - BM_PlayFrame: one headless frame (update, routines, tweens, the reveal's alignment, the UI
//    draw list) with the stage's pieces on the picture and one splash per piece;
//  - BM_ClearFrameGl/N: the GL frame of the clear (offscreen, 1280 x 720: on llvmpipe the
//    rasterizing is CPU time) N frames after every splash of the 18 finds began to grow, drawn
//    and finished; against BM_FullScreenQuadGl, one full-screen quad of the coloured picture in
//    the same run (the least a fully coloured picture can cost).
// The manual clock makes every wait a fixed number of frames; the figures are wall time.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "content/AssetBundleUtility.h"
#include "content/Assets.h"
#include "content/ContentWiring.h"
#include "content/ResourceManager.h"
#include "data/DataSeams.h"
#include "data/WLDataManager.h"
#include "platform/archive/ZipArchive.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/render/DrawList.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/RenderContext.h"
#include "platform/render/TextDrawer.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiServices.h"
#include "player/MyInfo.h"
#include "stage/ColorManager.h"
#include "stage/IngameManager.h"
#include "stage/PieceItem.h"
#include "stage/StageAutomation.h"
#include "stage/StageServices.h"

namespace {

using namespace WenloSoft;

std::string g_data = std::string(TUFFLE_BINARY_DIR) + "/data/tiny";
const int kPictures[] = {1, 3, 5};

// The tiny pack's stage 1, changed to play the image set of pictures 1, 3 and 5 with 18 pieces.
std::optional<std::string> Patch(const std::string& name, std::optional<std::string> text) {
  if (!text || (name != "imgsetH" && name != "stageH")) return text;
  auto doc = Engine::Json::Parse(*text);
  if (!doc) return text;
  for (auto& row : (*doc)[name == "imgsetH" ? "listimgsetHRow" : "liststageHRow"]) {
    if (row["id"] != 1) continue;
    if (name == "imgsetH") {
      row["image_1"] = kPictures[0];
      row["image_2"] = kPictures[1];
      row["image_3"] = kPictures[2];
    } else {
      row["imgset_id"] = 1;
      row["diff_count_1"] = "18_882";
    }
  }
  return Engine::Json::Write(*doc);
}

// An offscreen GL context made before the stage, so that the stage's textures upload to it.
struct Gl {
  Gl() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    context = Engine::OpenOffscreenRenderer({1280, 720});
    if (!context) return;
    fonts.LoadSystemFonts();
    text = std::make_unique<Engine::TextDrawer>(fonts, *context->renderer);
    Engine::Ui() = Engine::UiServices{&fonts, text.get(), context->renderer.get(), {}};
  }
  Engine::Renderer* renderer() { return context ? context->renderer.get() : nullptr; }
  std::optional<Engine::RenderContext> context;
  Engine::FontLibrary fonts;
  std::unique_ptr<Engine::TextDrawer> text;
};

Gl& TheGl() {
  static Gl gl;
  return gl;
}

struct World {
  Engine::ScopedApp app;
  bool ready = false;

  World() {
    TheGl();
    Engine::Log::SetEcho(false);
    Engine::InstallSettings(std::make_unique<Engine::MemorySettingsStore>());
    Engine::Settings().SetInt("tutorial_normal", 1);
    AssetBundleUtility::SetPackagedDataFolder(g_data);
    StageServices services;
    services.playEffect = [](const std::string&) {};
    services.showClearPopup = [] {};
    InstallStageServices(std::move(services));
    Engine::RegisterUiComponents();
    // The JSON family first, so the tables can be read through the patch.
    ResourceManager* manager = ResourceManager::Instance();
    ConnectContent(*manager);
    bool checked = false, indexed = false;
    manager->assetBundleLoaderJsonData->CheckVersionAssetBundle([&] { checked = true; });
    manager->assetBundleLoaderJsonData->DownloadAssetBundle([&] { indexed = true; });
    if (!checked || !indexed) return;
    TextAssetSource archives = SetTextAssetSource({});
    SetTextAssetSource([archives](const std::string& name) { return Patch(name, archives(name)); });
    bool tables = false;
    WLDataManager::Instance().LoadAllData([&] { tables = true; });
    for (int i = 0; i < 200 && !tables; ++i) app->RunFrames(1);
    std::optional<bool> started;
    StageAutomation::DirectStart(1, [&](bool ok, const std::string&) { started = ok; });
    for (int i = 0; i < 200 && !started; ++i) app->RunFrames(1);
    ready = started.value_or(false) && OpenStage();
  }

  // Loads the stage scene and runs frames until it plays; answers whether it does.
  int setUpFrames = 0;
  bool OpenStage() {
    MyInfo::Instance().account().selectLevel = 1;
    MyInfo::Instance().account().highestLevel = 1;
    if (!Engine::Scenes().LoadScene("03_Ingame")) return false;
    for (int i = 0; i < 2000; ++i) {
      app->RunFrames(1);
      setUpFrames = i + 1;
      const auto state = StageAutomation::State();
      if (state == StageAutomation::StageState::Playing) return true;
      if (state == StageAutomation::StageState::Failed) return false;
    }
    return false;
  }
};

World& TheWorld() {
  static World world;
  return world;
}

void BM_StageSetUp(benchmark::State& state) {
  World& world = TheWorld();
  if (!world.ready) {
    state.SkipWithError("the stage could not be opened on the pack");
    return;
  }
  for (auto _ : state) {
    ResourceManager::Instance()->assetBundleLoaderResource->UnloadAllAssetBundle(true);
    const auto start = std::chrono::steady_clock::now();
    if (!world.OpenStage()) {
      state.SkipWithError("the stage did not start");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["pictures"] = static_cast<double>(IngameManager::InstanceIfAny()->_selectMapDataList.size());
  state.counters["pieces"] = StageAutomation::PiecesOnPicture();
  state.counters["frames"] = world.setUpFrames;
}
BENCHMARK(BM_StageSetUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ReadAndDecodePictures(benchmark::State& state) {
  for (auto _ : state) {
    size_t pixels = 0;
    for (int picture : kPictures) {
      const std::string archive = "hidestage_" + std::to_string(picture);
      auto zip = Engine::ZipArchive::OpenFile(g_data + "/AssetBundles/Android/" + archive);
      if (!zip) {
        state.SkipWithError("a picture archive is missing");
        return;
      }
      for (const char* suffix : {"_color", "_sprites"}) {
        const std::string name = "HideStage_" + std::to_string(picture) + suffix;
        auto bytes = zip->Read("Assets/WorkAssets/AssetBundle/Resource/" + archive + "/" + name + ".ktx2");
        auto texture = bytes ? AssetDecode::DecodeTexture(name, *bytes, archive) : nullptr;
        if (texture) pixels += static_cast<size_t>(texture->width) * texture->height;
      }
    }
    benchmark::DoNotOptimize(pixels);
  }
}
BENCHMARK(BM_ReadAndDecodePictures)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlayFrame(benchmark::State& state) {
  World& world = TheWorld();
  if (!world.ready || !world.OpenStage()) {
    state.SkipWithError("the stage could not be opened on the pack");
    return;
  }
  IngameManager* manager = IngameManager::InstanceIfAny();
  for (PieceItem* piece : manager->orignalPieceItems) manager->colorManager->OnSelectHeart(*piece);
  Engine::UiRenderer ui;
  Engine::DrawList list;
  world.app->RunFrames(2);
  for (auto _ : state) {
    world.app->RunFrames(1);
    ui.Build(list);
    benchmark::DoNotOptimize(list);
  }
  state.counters["pieces"] = static_cast<double>(manager->orignalPieceItems.size());
  state.counters["splashes"] = static_cast<double>(manager->colorManager->batched_masks.size());
  state.counters["graphics"] = ui.stats().graphics;
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

int g_coveredAfter = -1;  // the frame of the growth in which the coloured picture took over

// The stage played to its clear: every piece found through its own tap handler, the clear's
// first wait, then `frames` more frames of the splashes growing.
bool PlayToTheClear(World& world, int frames) {
  if (!world.OpenStage()) return false;
  IngameManager* manager = IngameManager::InstanceIfAny();
  while (!manager->orignalPieceItems.empty()) manager->orignalPieceItems.front()->OnClickPieceItem();
  if (!manager->isGameClearPopup()) return false;
  world.app->RunFrames(90);  // the clear's first wait, then the splashes grow
  g_coveredAfter = -1;
  for (int i = 1; i <= frames; ++i) {
    world.app->RunFrames(1);
    if (g_coveredAfter < 0 && manager->colorManager->isPictureCovered()) g_coveredAfter = i;
  }
  return true;
}

void ReportGl(benchmark::State& state, Engine::Renderer& renderer) {
  const Engine::FrameStats stats = renderer.LastFrameStats();
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["quads"] = stats.quads;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ClearFrameGl(benchmark::State& state) {
  World& world = TheWorld();
  Engine::Renderer* renderer = TheGl().renderer();
  if (!renderer) {
    state.SkipWithError("no GL context (SDL_VIDEODRIVER=offscreen with Mesa EGL)");
    return;
  }
  if (!world.ready || !PlayToTheClear(world, static_cast<int>(state.range(0)))) {
    state.SkipWithError("the stage could not be played to its clear");
    return;
  }
  IngameManager* manager = IngameManager::InstanceIfAny();
  Engine::UiRenderer ui;
  for (auto _ : state) {
    ui.RenderFrame(*renderer, {1280, 720}, {0, 0, 0, 1});
    glFinish();
  }
  ReportGl(state, *renderer);
  state.counters["splashes"] = static_cast<double>(manager->colorManager->batched_masks.size());
  state.counters["coveredAfter"] = g_coveredAfter;
  state.counters["splashScale"] =
      manager->colorManager->batched_masks.empty()
          ? 0.0
          : manager->colorManager->batched_masks.front()->rectTransform().localScale().x;
}
// 30: the splashes half a second into their growth; 120: two seconds; 300: grown to full.
BENCHMARK(BM_ClearFrameGl)->Arg(30)->Arg(120)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullScreenQuadGl(benchmark::State& state) {
  World& world = TheWorld();
  Engine::Renderer* renderer = TheGl().renderer();
  if (!renderer || !world.ready || !world.OpenStage()) {
    state.SkipWithError("no GL context or no stage");
    return;
  }
  const Engine::TextureId colour = IngameManager::InstanceIfAny()->colorManager->ColorTexture();
  Engine::DrawList list;
  Engine::DrawState drawState;
  drawState.texture = colour;
  list.AddQuad(drawState, {0, 0, 1280, 720}, {0, 0, 1, 1}, {1, 1, 1, 1});
  list.Finish();
  for (auto _ : state) {
    renderer->Render(list, {1280, 720}, {0, 0, 0, 1});
    glFinish();
  }
  ReportGl(state, *renderer);
}
BENCHMARK(BM_FullScreenQuadGl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && argv[1][0] != '-') {
    g_data = argv[1];
    --argc;
    ++argv;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
