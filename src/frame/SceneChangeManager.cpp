#include "frame/SceneChangeManager.h"

#include <string>

#include "frame/Loading.h"
#include "frame/WLDebug.h"
#include "frame/WLUtility.h"
#include "platform/scene/SceneManager.h"

namespace WenloSoft {

const char* SceneChangeManager::SceneName(E_Scene scene) {
  switch (scene) {
    case E_Scene::Title: return "01_Title";
    case E_Scene::Lobby: return "02_Lobby";
    case E_Scene::InGame: return "03_Ingame";
    default: return "";
  }
}

E_Scene SceneChangeManager::currentScene() {
  const std::string& name = Engine::Scenes().activeSceneName();
  if (name == "02_Lobby") return E_Scene::Lobby;
  if (name == "03_Ingame") return E_Scene::InGame;
  return E_Scene::Title;
}

namespace {
Engine::Routine ChangeSceneRoutine(E_Scene type, std::function<void()> callback) {
  co_await Engine::WaitFrames(1);
  auto operation = Engine::Scenes().LoadSceneAsync(SceneChangeManager::SceneName(type));
  if (!operation) co_return;
  operation->SetAllowSceneActivation(false);
  while (!(operation->progress() >= 0.9f || operation->isDone())) co_await Engine::WaitFrames(1);
  if (operation->failed())
    WLDebug::LogError(std::string("Scene change: the scene \"") + SceneChangeManager::SceneName(type) +
                      "\" cannot be loaded");
  co_await Engine::WaitSeconds(SceneChangeManager::ACTIVATION_DELAY);
  operation->SetAllowSceneActivation(true);
  if (callback) callback();
}
}  // namespace

Engine::RoutineHandle SceneChangeManager::ChangeScene(E_Scene type, std::function<void()> callback) {
  Loading::SetTouchBlock(true);
  return WLUtility::SetStartTask(ChangeSceneRoutine(type, std::move(callback)));
}

}  // namespace WenloSoft
