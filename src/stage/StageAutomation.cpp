#include "stage/StageAutomation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/ContentWiring.h"
#include "content/ResourceManager.h"
#include "data/GameConfig.h"
#include "data/WLDataManager.h"
#include "frame/SceneChangeManager.h"
#include "frame/WLUtility.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiLayers.h"
#include "player/MyInfo.h"
#include "services/AnalyticsManager.h"
#include "stage/IngameManager.h"
#include "stage/PieceItem.h"
#include "stage/StageComponents.h"
#include "stage/StageLog.h"

namespace WenloSoft::StageAutomation {

namespace {

// The game's fixed step: the main-thread queue, the configuration load and the per-second
// counters tick at it, so it is set before the first of them runs.
void SetGameFixedStep() { Engine::App().GetTime().SetFixedDeltaTime(GameConfig::FixedStepSeconds()); }

// Waits for a flag set by a completion action, at most `seconds` of game time.
Engine::Routine WaitFor(std::shared_ptr<bool> flag, double seconds) {
  const double until = Engine::App().GetTime().time() + seconds;
  while (!*flag && Engine::App().GetTime().time() < until) co_await Engine::WaitFrames(1);
}

Engine::Routine DirectStartRoutine(E_Scene scene, int level, std::function<void(bool, const std::string&)> onDone) {
  auto fail = [&onDone](const std::string& message) {
    StageLog::Error("Direct start: " + message);
    if (onDone) onDone(false, message);
  };
  RegisterStageComponents();
  ResourceManager* manager = ResourceManager::Instance();
  ConnectContent(*manager);

  // Both archive families: the platform manifest's table, then the asset index.
  struct Family {
    AssetBundleLoaderBase* loader;
    const char* name;
  };
  for (const Family family : {Family{manager->assetBundleLoaderJsonData.get(), "JSON-data"},
                              Family{manager->assetBundleLoaderResource.get(), "resource"}}) {
    if (!family.loader) {
      fail(fmt::format("the {} archive loader does not exist", family.name));
      co_return;
    }
    auto checked = std::make_shared<bool>(false);
    family.loader->CheckVersionAssetBundle([checked] { *checked = true; });
    co_await WaitFor(checked, 5);
    if (!*checked) {
      fail(fmt::format("the {} archives' manifest cannot be read", family.name));
      co_return;
    }
    auto indexed = std::make_shared<bool>(false);
    family.loader->DownloadAssetBundle([indexed] { *indexed = true; });
    co_await WaitFor(indexed, 5);
    if (!*indexed) {
      fail(fmt::format("the {} archives' index cannot be built", family.name));
      co_return;
    }
  }

  // The tables, then the configuration (each hands over at a fixed step).
  auto tables = std::make_shared<bool>(WLDataManager::Instance().isLoadComplete());
  if (!*tables) WLDataManager::Instance().LoadAllData([tables] { *tables = true; });
  co_await WaitFor(tables, 10);
  if (!*tables) {
    fail("the data tables cannot be loaded");
    co_return;
  }
  auto config = std::make_shared<bool>(false);
  GameConfig::Instance().delegateLoadComplete = [config] { *config = true; };
  GameConfig::Instance().LoadJson();
  co_await WaitFor(config, 5);
  GameConfig::Instance().delegateLoadComplete = {};

  // The player record, the options and the display language: the string table reads its column
  // from the language from now on, so it is set before the first scene shows any text.
  MyInfo::Instance().account().LoadData();
  MyInfo::Instance().option().LoadData();
  LocalizationProperties::currentLanguage();
  if (scene != E_Scene::InGame) {
    if (!Engine::Scenes().prefabs().Document(SceneChangeManager::SceneName(scene))) {
      fail(fmt::format("the scene {} cannot be loaded", SceneChangeManager::SceneName(scene)));
      co_return;
    }
    SceneChangeManager::ChangeScene(scene);
    if (onDone) onDone(true, SceneChangeManager::SceneName(scene));
    co_return;
  }
  if (!AnalyticsManager::isLoadComplete()) AnalyticsManager::Init({});

  if (level <= 0) {
    // No level asked for: go on where the player is, the first level not yet cleared, or the
    // last stage when every level is cleared.
    int32_t last = 1;
    for (const auto& row : WLDataManager::Instance().GetstageHDatabase().liststageHRow())
      last = std::max(last, row.id);
    level = std::clamp(MyInfo::Instance().account().highestLevel, 1, last);
  }
  if (!WLDataManager::Instance().GetstageHRow(level)) {
    fail(fmt::format("level {} has no stage", level));
    co_return;
  }
  MyInfo::Instance().account().selectLevel = level;
  if (!Engine::Scenes().prefabs().Document(SceneChangeManager::SceneName(E_Scene::InGame))) {
    fail("the stage scene 03_Ingame cannot be loaded");
    co_return;
  }
  // The stage comes as every scene comes: behind the touch block of the scene it replaces.
  SceneChangeManager::ChangeScene(E_Scene::InGame);
  if (onDone) onDone(true, fmt::format("level {}", level));
}

IngameManager* Manager() {
  IngameManager* manager = IngameManager::InstanceIfAny();
  return manager && !manager->IsDestroyed() ? manager : nullptr;
}

bool InAnyTouchTarget(const IngameManager& manager, Engine::Vector2 screen) {
  for (const PieceItem* piece : manager.orignalPieceItems)
    if (auto* target = piece->touchTarget())
      if (Engine::Canvas::ContainsScreenPoint(target->rectTransform(), screen)) return true;
  return false;
}

}  // namespace

const char* StageStateName(StageState state) {
  switch (state) {
    case StageState::NoStage: return "no stage";
    case StageState::SettingUp: return "setting up";
    case StageState::Playing: return "playing";
    case StageState::Cleared: return "cleared";
    default: return "failed";
  }
}

void DirectStart(int level, std::function<void(bool ok, const std::string& message)> onDone) {
  SetGameFixedStep();
  WLUtility::SetStartTask(DirectStartRoutine(E_Scene::InGame, level, std::move(onDone)));
}

void DirectStartScene(E_Scene scene, std::function<void(bool ok, const std::string& message)> onDone) {
  SetGameFixedStep();
  WLUtility::SetStartTask(DirectStartRoutine(scene, 0, std::move(onDone)));
}

std::optional<Engine::Vector2> PieceScreenPoint(int k) {
  IngameManager* manager = Manager();
  if (!manager || k < 1 || k > static_cast<int>(manager->orignalPieceItems.size())) return std::nullopt;
  Engine::GameObject* target = manager->orignalPieceItems[k - 1]->touchTarget();
  if (!target) return std::nullopt;
  return Engine::Canvas::CenterOnScreen(target->rectTransform());
}

std::optional<Engine::Vector2> MissScreenPoint() {
  IngameManager* manager = Manager();
  if (!manager || !manager->orignal_image) return std::nullopt;
  // A grid over the picture's rectangle on screen, searched from the centre outwards by rows:
  // the first point that the raycast gives to the picture and no touch target covers.
  const auto& rect = manager->orignal_image->rectTransform();
  const Engine::Rect local = rect.rect();
  constexpr int kSteps = 24;
  for (int row = 1; row < kSteps; ++row)
    for (int col = 1; col < kSteps; ++col) {
      const Engine::Vector2 at{local.x + local.width * col / kSteps, local.y + local.height * row / kSteps};
      const Engine::Vector2 screen = Engine::Canvas::LocalToScreen(rect, at);
      if (InAnyTouchTarget(*manager, screen)) continue;
      if (Engine::RaycastTop(screen) != manager->orignal_image) continue;
      return screen;
    }
  return std::nullopt;
}

int RemainWrongCount() {
  IngameManager* manager = Manager();
  return manager ? manager->RemainWrongCount() : -1;
}

int PiecesOnPicture() {
  IngameManager* manager = Manager();
  return manager ? static_cast<int>(manager->orignalPieceItems.size()) : -1;
}

StageState State() {
  IngameManager* manager = Manager();
  if (!manager) return StageState::NoStage;
  if (!manager->setupError().empty()) return StageState::Failed;
  if (manager->isGameClearPopup()) return StageState::Cleared;
  return manager->isSetupDone() ? StageState::Playing : StageState::SettingUp;
}

std::string SetupError() {
  IngameManager* manager = Manager();
  return manager ? manager->setupError() : std::string{};
}

}  // namespace WenloSoft::StageAutomation
