#include "frame/Loading.h"

#include "frame/LoadingManager.h"
#include "frame/SceneChangeManager.h"

namespace WenloSoft {

namespace {
Loading::LobbyFront& Lobby() {
  static Loading::LobbyFront front;
  return front;
}
}  // namespace

void Loading::SetLobbyFront(LobbyFront front) { Lobby() = std::move(front); }

bool Loading::isShow() {
  if (SceneChangeManager::currentScene() == E_Scene::Lobby) return Lobby().isShow && Lobby().isShow();
  LoadingManager* manager = LoadingManager::InstanceIfAny();
  return manager && manager->isShow();
}

void Loading::SetTouchBlock(bool isActive) {
  if (SceneChangeManager::currentScene() == E_Scene::Lobby) {
    if (Lobby().setTouchBlock) Lobby().setTouchBlock(isActive);
    return;
  }
  if (LoadingManager* manager = LoadingManager::InstanceIfAny()) manager->ShowLoadingNoConnect(isActive);
}

}  // namespace WenloSoft
