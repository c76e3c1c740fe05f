#include "frame/SceneChangeManager.h"

#include <string>

#include "frame/Loading.h"
#include "frame/WLDebug.h"
#include "frame/WLUtility.h"
#include "platform/scene/SceneManager.h"

namespace WenloSoft {

const char* SceneChangeManager::SceneName(E_Scene scene) {
  switch (scene) {
    case E_Scene::Title:
      return "01_Title";
    case E_Scene::Lobby:
      return "02_Lobby";
    case E_Scene::InGame:
      return "03_Ingame";
    default:
      return "";
  }
}

E_Scene SceneChangeManager::currentScene() {
  const std::string& name = Engine::Scenes().activeSceneName();
  if (name == "02_Lobby") return E_Scene::Lobby;
  if (name == "03_Ingame") return E_Scene::InGame;
  return E_Scene::Title;
}

namespace {
// The latest change asked for. A later change replaces an earlier one that has not activated
// yet: the earlier load fails, and its routine then ends without a word or a callback.
int latestChange = 0;

Engine::Routine ChangeSceneRoutine(E_Scene type, std::function<void()> callback, int change) {
  const std::string name = SceneChangeManager::SceneName(type);
  co_await Engine::WaitFrames(1);
  if (change != latestChange) co_return;
  auto operation = Engine::Scenes().LoadSceneAsync(name);
  operation->SetAllowSceneActivation(false);
  while (!(operation->progress() >= 0.9f || operation->isDone())) co_await Engine::WaitFrames(1);
  if (change != latestChange) co_return;
  if (operation->failed()) {
    // The scene stays as it was: without its touch block lowered again it could never be
    // touched, and no new scene will come to lower it.
    WLDebug::LogError("Scene change: the scene \"" + name + "\" cannot be loaded; the current scene stays");
    Loading::SetTouchBlock(false);
    co_return;
  }
  co_await Engine::WaitSeconds(SceneChangeManager::ACTIVATION_DELAY);
  if (change != latestChange || operation->failed()) co_return;
  operation->SetAllowSceneActivation(true);
  if (callback) callback();
}
}  // namespace

Engine::RoutineHandle SceneChangeManager::ChangeScene(E_Scene type, std::function<void()> callback) {
  if (SceneName(type)[0] == '\0') {
    WLDebug::LogError("Scene change: " + std::to_string(static_cast<int>(type)) +
                      " is not one of the game's scenes");
    return {};
  }
  Loading::SetTouchBlock(true);
  return WLUtility::SetStartTask(ChangeSceneRoutine(type, std::move(callback), ++latestChange));
}

}  // namespace WenloSoft
