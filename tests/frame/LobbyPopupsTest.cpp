// The lobby's back key with the real popup stack and the game's Popupend: on the lobby's main
// screen the key asks the exit question (page dragging off while it shows); the next press hides
// it and does not ask again in the same frame; a popup that refuses the key keeps it from the
// lobby; a back key on every frame never stacks a second question. A failed connectivity check
// in the lobby says so in the stack's OK popup.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "frame/GlobalManager.h"
#include "frame/SceneChangeManager.h"
#include "frame/popups/PopupFixture.h"
#include "frame/popups/PopupOk.h"
#include "frame/popups/Popupend.h"
#include "platform/device/LoopbackHttpServer.h"
#include "platform/device/NetworkProbe.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/AnalyticsSink.h"
#include "services/AnalyticsManager.h"

namespace WenloSoft {
namespace {

struct Stubborn : AbstractPopup {
  void WenloAwake() override {
    AbstractPopup::WenloAwake();
    destroyAfterUse = false;
    _bApplyAndroidBackButton = false;
  }
};

[[maybe_unused]] const bool registered = Engine::ComponentRegistry::Instance().Register<Stubborn>("Stubborn");

struct LobbyPopups : Testing::PopupFixture {
  void SetUp() override {
    extraTemplates.emplace_back("Stubborn", Testing::TestPopupPrefab("Stubborn", false));
    PopupFixture::SetUp();
    AnalyticsManager::Reset();
    AnalyticsManager::SetSink(std::make_shared<Engine::RecordingAnalytics>());
    Engine::NetworkProbe::SetReachabilityOverride(Engine::NetworkReachability::Reachable);
    RegisterSceneFlowComponents();
    auto source = std::make_shared<Engine::MemoryPrefabSource>();
    source->Add("PopupSingleton", Testing::ReadSourceFile("content/Resource/popup/PopupSingleton.prefab"));
    source->Add("02_Lobby", Testing::ReadSourceFile("content/Resource/lobbyscene/02_Lobby.prefab"));
    Engine::Scenes().SetPrefabSource(source);
    ASSERT_TRUE(Engine::Scenes().LoadScene("02_Lobby"));
    Frames(60);  // the lobby's overlay fades out
    ASSERT_EQ(SceneChangeManager::currentScene(), E_Scene::Lobby);
    Manager().OnClickStartBtn();
    ASSERT_FALSE(Manager().IsLoadingShown());
  }
  void TearDown() override {
    Engine::Scenes().Shutdown();
    Engine::NetworkProbe::SetReachabilityOverride(std::nullopt);
    AnalyticsManager::Reset();
    PopupFixture::TearDown();
  }
  GlobalManager& Manager() { return *GlobalManager::InstanceIfAny(); }
  Popupend* Exit() { return dynamic_cast<Popupend*>(Stack().currentPopup()); }
  // Frames until the stack has settled (popups load from their archive over frames).
  void Settle() { Frames(40); }
  int ExitQuestions() {
    int n = 0;
    Engine::Scenes().ForEachObject([&](Engine::GameObject& o) {
      if (o.GetComponent<Popupend>() && !o.IsDestroyed()) ++n;
    });
    return n;
  }
};

TEST_F(LobbyPopups, BackAsksToQuitAndTheNextBackTakesTheQuestionAway) {
  PressBack();
  Settle();
  ASSERT_NE(Exit(), nullptr);
  EXPECT_FALSE(Exit()->IsHide());
  EXPECT_FALSE(Manager().enableLobbyDrag);  // no page turns behind the question

  PressBack();
  Frames(1);
  EXPECT_TRUE(AbstractPopup::isBackButtonConsumed());
  Settle();
  EXPECT_FALSE(Stack().IsCurrentPopupShowing());  // hidden, and not asked again on that press
  EXPECT_EQ(ExitQuestions(), 0);
  EXPECT_TRUE(Manager().enableLobbyDrag);
}

TEST_F(LobbyPopups, PopupThatRefusesTheKeyKeepsItFromTheLobby) {
  ASSERT_NE(Load<Stubborn>(), nullptr);
  Stack().Show<Stubborn>();
  Settle();
  PressBack();
  Frames(1);
  EXPECT_FALSE(AbstractPopup::isBackButtonConsumed());
  Settle();
  EXPECT_NE(dynamic_cast<Stubborn*>(Stack().currentPopup()), nullptr);
  EXPECT_EQ(ExitQuestions(), 0);
}

TEST_F(LobbyPopups, BackOnEveryFrameNeverStacksASecondQuestion) {
  for (int frame = 0; frame < 120; ++frame) {
    PressBack();
    Frames(1);
    ASSERT_LE(ExitQuestions(), 1) << "frame " << frame;
  }
  Settle();
  EXPECT_LE(ExitQuestions(), 1);
}

TEST_F(LobbyPopups, NoConnectionIsSaidInTheOkPopup) {
  Engine::Settings().SetString(
      Engine::NetworkProbe::kAddressKey,
      "http://127.0.0.1:" + std::to_string(Engine::Testing::LoopbackHttpServer::ClosedPort()) + "/");
  std::optional<bool> answer;
  Loading::ShowLoading(true, [&](bool a) { answer = a; });
  for (int i = 0; i < 2000 && !answer; ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(*answer);
  EXPECT_FALSE(Manager().IsLoadingShown());
  Settle();
  EXPECT_NE(dynamic_cast<PopupOk*>(Stack().currentPopup()), nullptr);
}

}  // namespace
}  // namespace WenloSoft
