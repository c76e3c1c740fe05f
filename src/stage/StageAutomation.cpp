/*
 * Starts a stage or another scene without the usual menus, and answers questions about the running
 * stage. Both starts go through Start, which registers the components, runs the content chain and
 * hands its result to AfterChain; that either reports a reason or begins the scene change. The
 * queries keep no state of their own: each asks Manager for the live stage controller and has a
 * fixed answer for when there is none.
 */
#include "stage/StageAutomation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "data/WLDataManager.h"
#include "frame/SceneChangeManager.h"
#include "frame/boot/ContentChain.h"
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

// The stage or the scene once the content chain is done.
void AfterChain(E_Scene scene, int level, bool ok, const std::string& reason,
                const std::function<void(bool, const std::string&)>& onDone) {
  // Holds onDone by reference, which is fine only because it is used before AfterChain returns.
  auto fail = [&onDone](const std::string& message) {
    StageLog::Error("Direct start: " + message);
    if (onDone) onDone(false, message);
  };
  if (!ok) {
    fail(reason);
    return;
  }
  if (scene != E_Scene::InGame) {
    // Checked before the change starts, so that a missing scene reaches the caller as a reason.
    // Success is reported as soon as the change has been started, not when the new scene is up.
    if (!Engine::Scenes().prefabs().Document(SceneChangeManager::SceneName(scene))) {
      fail(fmt::format("the scene {} cannot be loaded", SceneChangeManager::SceneName(scene)));
      return;
    }
    SceneChangeManager::ChangeScene(scene);
    if (onDone) onDone(true, SceneChangeManager::SceneName(scene));
    return;
  }
  if (!AnalyticsManager::isLoadComplete()) AnalyticsManager::Init({});

  if (level <= 0) {
    // No level asked for: go on where the player is, the first level not yet cleared, or the
    // last stage when every level is cleared.
    int32_t last = 1;
    for (const auto& row : WLDataManager::Instance().GetstageHDatabase().liststageHRow())
      last = std::max(last, row.id);
    // With stage ids up to 120, a highestLevel of 121 gives 120 and one of 0 gives 1.
    level = std::clamp(MyInfo::Instance().account().highestLevel, 1, last);
  }
  // Needed for a requested level, which is not clamped, and also for a chosen one, since the ids
  // may have gaps.
  if (!WLDataManager::Instance().GetstageHRow(level)) {
    fail(fmt::format("level {} has no stage", level));
    return;
  }
  // Set before the scene change, because the stage is told its level through the player record and
  // not by an argument.
  MyInfo::Instance().account().selectLevel = level;
  if (!Engine::Scenes().prefabs().Document(SceneChangeManager::SceneName(E_Scene::InGame))) {
    fail("the stage scene 03_Ingame cannot be loaded");
    return;
  }
  // The stage comes as every scene comes: behind the touch block of the scene it replaces.
  SceneChangeManager::ChangeScene(E_Scene::InGame);
  if (onDone) onDone(true, fmt::format("level {}", level));
}

void Start(E_Scene scene, int level, std::function<void(bool, const std::string&)> onDone) {
  // Comes before the chain so that the component names are known by the time a scene is built from
  // them.
  RegisterStageComponents();
  ContentChain::Run([scene, level, onDone = std::move(onDone)](bool ok, const std::string& reason) {
    AfterChain(scene, level, ok, reason, onDone);
  });
}

IngameManager* Manager() {
  IngameManager* manager = IngameManager::InstanceIfAny();
  // A controller already marked destroyed counts as no stage, so queries made during a scene
  // change do not read from it.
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
  Start(E_Scene::InGame, level, std::move(onDone));
}

void DirectStartScene(E_Scene scene, std::function<void(bool ok, const std::string& message)> onDone) {
  // The level 0 is ignored for every scene but the stage; for that one it would pick the player's
  // own level.
  Start(scene, 0, std::move(onDone));
}

std::optional<Engine::Vector2> PieceScreenPoint(int k) {
  IngameManager* manager = Manager();
  // k counts from 1 and the list from 0: with 5 pieces, 1 to 5 are valid and 5 reads element 4.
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
      // Steps 1 to 23 of 24 keep every point off the picture's edges: for x = -600 and width 1200,
      // the columns run from -550 to 550.
      const Engine::Vector2 at{local.x + local.width * col / kSteps, local.y + local.height * row / kSteps};
      const Engine::Vector2 screen = Engine::Canvas::LocalToScreen(rect, at);
      if (InAnyTouchTarget(*manager, screen)) continue;
      // Something drawn over the picture, such as a button, would take the tap instead.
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
  // The order decides: a set-up error outranks everything, and a cleared stage is reported as such
  // although its set-up is also done.
  if (!manager->setupError().empty()) return StageState::Failed;
  if (manager->isGameClearPopup()) return StageState::Cleared;
  return manager->isSetupDone() ? StageState::Playing : StageState::SettingUp;
}

std::string SetupError() {
  IngameManager* manager = Manager();
  return manager ? manager->setupError() : std::string{};
}

}  // namespace WenloSoft::StageAutomation
