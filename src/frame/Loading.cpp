/*
 * Picks the receiver of a loading request from the current scene at the moment of each call, so
 * nothing is cached across a scene change. In the lobby the installed front takes it, elsewhere
 * the living LoadingManager. Callbacks are moved on to the receiver, which then has to answer
 * them; without a receiver, Unanswered does so. The front and the no-connection popup are
 * process-wide state that outlives scenes.
 */
#include "frame/Loading.h"

#include <string>
#include <utility>

#include "frame/LoadingManager.h"
#include "frame/SceneChangeManager.h"
#include "frame/WLDebug.h"

namespace WenloSoft {

namespace {
// Not owned: whoever installs the front must set nullptr before it dies, or the next lobby request
// follows a dangling pointer.
Loading::LobbyFront*& Lobby() {
  static Loading::LobbyFront* front = nullptr;
  return front;
}

std::function<void()>& NoConnectionPopup() {
  static std::function<void()> show;
  return show;
}

bool InLobby() {
  return SceneChangeManager::currentScene() == E_Scene::Lobby;
}

// A manager already marked destroyed counts as none, so a request made while its scene is being
// torn down is not handed to it.
LoadingManager* Manager() {
  LoadingManager* manager = LoadingManager::InstanceIfAny();
  return manager && !manager->IsDestroyed() ? manager : nullptr;
}

// A request in a scene that has no manager to take it.
void Unanswered(const char* what, const Loading::Callback& callback) {
  WLDebug::LogError(std::string("Loading.") + what + ": the scene \"" +
                    SceneChangeManager::SceneName(SceneChangeManager::currentScene()) +
                    "\" has no loading overlay");
  // Answers before the request returns, so a caller must be ready for its callback to run inside
  // its own call.
  if (callback) callback(false);
}
}  // namespace

void Loading::SetLobbyFront(LobbyFront* front) {
  Lobby() = front;
}

bool Loading::isShow() {
  if (InLobby()) return Lobby() && Lobby()->IsLoadingShown();
  LoadingManager* manager = Manager();
  return manager && manager->isShow();
}

void Loading::ShowLoading(bool isActive, Callback callback) {
  if (InLobby()) {
    if (!Lobby()) return Unanswered("ShowLoading", callback);
    return Lobby()->ShowLoading(isActive, false, true, true, std::move(callback));
  }
  if (LoadingManager* manager = Manager()) return manager->ShowLoading(isActive, std::move(callback));
  Unanswered("ShowLoading", callback);
}

void Loading::ShowLoading(bool isActive, bool isActiveBG, bool isActiveIcon, bool isNetworkPopup,
                          Callback callback) {
  if (InLobby()) {
    if (!Lobby()) return Unanswered("ShowLoading", callback);
    return Lobby()->ShowLoading(isActive, isActiveBG, isActiveIcon, isNetworkPopup, std::move(callback));
  }
  if (LoadingManager* manager = Manager())
    return manager->ShowLoading(isActive, isActiveBG, isActiveIcon, isNetworkPopup, std::move(callback));
  Unanswered("ShowLoading", callback);
}

void Loading::ConnectCheck(bool isActive, bool isActiveIcon, Callback callback) {
  if (InLobby()) {
    if (!Lobby()) return Unanswered("ConnectCheck", callback);
    // The lobby has no separate probe: isActiveIcon is not passed on, the icon is always
    // requested, and the no-connection popup is asked for too.
    return Lobby()->ShowLoading(isActive, false, true, true, std::move(callback));
  }
  if (LoadingManager* manager = Manager())
    return manager->ConnectCheck(isActive, isActiveIcon, std::move(callback));
  Unanswered("ConnectCheck", callback);
}

void Loading::SetTouchBlock(bool isActive) {
  if (InLobby()) {
    // A touch block has no callback to answer, so without a receiver the call is dropped without a
    // log.
    if (Lobby()) Lobby()->SetTouchBlock(isActive);
    return;
  }
  if (LoadingManager* manager = Manager()) manager->ShowLoadingNoConnect(isActive);
}

std::function<void()> Loading::SetNoConnectionPopup(std::function<void()> show) {
  return std::exchange(NoConnectionPopup(), std::move(show));
}

void Loading::ShowNoConnectionPopup() {
  if (NoConnectionPopup()) return NoConnectionPopup()();
  WLDebug::LogError("Loading: there is no connection, and no popup to say so");
}

}  // namespace WenloSoft
