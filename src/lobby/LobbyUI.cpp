#include "lobby/LobbyUI.h"

#include <fmt/format.h>

#include "frame/GlobalManager.h"
#include "frame/WLDebug.h"
#include "frame/SceneElements.h"
#include "frame/sound/WLSound.h"
#include "frame/sound/WLSoundPlayerBase.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/MyInfo.h"
#include "services/AnalyticsManager.h"

namespace WenloSoft {

int32_t LobbyUI::LevelToEnter() {
  const AccountProperties& record = MyInfo::Instance().account();
  int32_t level = record.selectLevel > 0 ? record.selectLevel : record.highestLevel;
  return AccountProperties::ClampLevel(level);
}

void LobbyUI::Awake() {
  _btnEnter = FindComponent<Engine::Button>(*gameObject(), "_btnEnter");
  _txtLevel = FindComponent<Engine::Text>(*gameObject(), "_txtLevel");
  if (!_btnEnter)
    WLDebug::LogError("LobbyUI: the lobby has no enter button _btnEnter");
  else
    _btnEnter->onClick.AddListener([this] { OnClickEnter(); });
  ShowEnter(false);
}

void LobbyUI::ShowEnter(bool show) {
  if (_btnEnter) _btnEnter->gameObject()->SetActive(show);
  if (Engine::GameObject* start = FindElement(*gameObject(), "StartBtn"))
    start->SetActive(!show);
}

void LobbyUI::PlayInitAni() {
  RefreshLevel();
  ShowEnter(true);
}

void LobbyUI::Initilize() {
  _entering = false;
  RefreshLevel();
}

void LobbyUI::RefreshLevel() {
  if (_txtLevel) _txtLevel->SetText(fmt::format("{}", LevelToEnter()));
}

void LobbyUI::OnDragLobbyScroll(bool isNext) {
  WLDebug::Log(fmt::format("LobbyUI: page turn to the {} episode", isNext ? "next" : "previous"));
}

void LobbyUI::OnClickEnter() {
  GlobalManager* manager = GlobalManager::InstanceIfAny();
  if (_entering || !manager || manager->isChangeScene) return;
  _entering = true;
  WLSound::Instance()->effect().Play("menu_select");
  manager->enableLobbyDrag = false;
  AnalyticsManager::EventLog(AnalyticsEvents::MENU, AnalyticsEvents::PARAM_NAME, AnalyticsEvents::MENU_STAGE);
  MyInfo::Instance().account().selectLevel = LevelToEnter();
  manager->LoadScene(E_Scene::InGame);
}

void RegisterLobbyComponents() {
  static const bool registered = [] {
    Engine::ComponentRegistry::Instance().Register<LobbyUI>("LobbyUI");
    return true;
  }();
  (void)registered;
}

}  // namespace WenloSoft
