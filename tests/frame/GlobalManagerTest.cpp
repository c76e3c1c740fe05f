// The lobby scene's manager under the manual clock: what its creation sets up (pace, fixed step,
// screen, clock, first day and its analytics), saves on pause and quit as the focus value
// changes, background drags through the touch area (49 px turn nothing, 50 px turn), the back
// key's guards, the consent gate, and the one change to the stage however often it is asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameConfig.h"
#include "frame/ILobbyScreen.h"
#include "frame/SceneFlowFixture.h"
#include "platform/anim/Animator.h"
#include "platform/device/ScreenSleep.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/Canvas.h"
#include "player/WLDate.h"

namespace WenloSoft {
namespace {

// Stands in for the lobby screen's component on "LobbyUI" and records what the manager asks.
class LobbyProbe final : public Engine::Component, public ILobbyScreen {
 public:
  std::vector<std::string> calls;
  bool galleryDetail = false;
  void Initilize() override { calls.push_back("Initilize"); }
  void Close() override { calls.push_back("Close"); }
  void PlayInitAni() override { calls.push_back("PlayInitAni"); }
  void ResetData() override { calls.push_back("ResetData"); }
  void OnDragLobbyScroll(bool isNext) override { calls.push_back(isNext ? "next" : "prev"); }
  bool IsGalleryDetailShowing() const override { return galleryDetail; }
  void NextImage() override { calls.push_back("NextImage"); }
  void PrevImage() override { calls.push_back("PrevImage"); }
};

struct Lobby : Testing::SceneFlowFixture {
  Engine::ScriptedInput input;
  void SetUp() override {
    SceneFlowFixture::SetUp();
    app->GetInput().AddSource(&input);
    GameConfig::Instance().isEU = false;
  }
  void TearDown() override {
    GameConfig::Instance().isEU = false;
    app->GetInput().RemoveSource(&input);
    SceneFlowFixture::TearDown();
  }
  GlobalManager& Manager() { return *GlobalManager::InstanceIfAny(); }
  // The lobby, entered past its start button, with the probe on its screen.
  LobbyProbe& OpenLobby() {
    Open("02_Lobby");
    LobbyProbe* probe = Find("LobbyUI")->AddComponent<LobbyProbe>();
    Frames(60);  // the overlay's fade
    Manager().OnClickStartBtn();
    probe->calls.clear();
    return *probe;
  }
};

TEST_F(Lobby, CreationSetsTheApplicationUpAndTheFirstDay) {
  app->GetTime().SetFixedDeltaTime(0.02);
  Engine::Device::SetScreenNeverSleeps(false);
  Open("02_Lobby");
  EXPECT_EQ(app->GetTime().targetFrameRate(), 60);
  EXPECT_EQ(app->GetTime().fixedDeltaTime(), 0.2);  // exactly: twelve 1/60-s frames make one step
  EXPECT_TRUE(Engine::Device::ScreenNeverSleeps());
  EXPECT_GT(WLDate::Instance()->nowTime().year, 2000);
  EXPECT_TRUE(Manager().isFirstDay);
  EXPECT_EQ(Engine::Settings().GetInt("newTitle", 0), 1);
  EXPECT_TRUE(Active("GlobalManager/LobbyUI"));
  // The overlay shown at creation fades out once the lobby starts.
  EXPECT_TRUE(Loading::isShow());
  Frames(60);
  EXPECT_FALSE(Loading::isShow());
  using Event = Engine::AnalyticsEvent;
  EXPECT_EQ(analytics->Events(),
            (std::vector<Event>{{"new_user", "name", "CI"}, {"new_user", "name", "타이틀"}}));
  Manager().OnClickStartBtn();
  EXPECT_EQ(analytics->Events().back(), (Event{"new_user", "name", "로비"}));

  // The next lobby of the run is not the first day: no event at creation or at the start.
  Engine::Scenes().Shutdown();
  Open("02_Lobby");
  Frames(60);
  EXPECT_FALSE(Manager().isFirstDay);
  Manager().OnClickStartBtn();
  EXPECT_EQ(analytics->Events().size(), 3u);
}

TEST_F(Lobby, PauseFocusAndQuitSaveAsTheFocusValueChanges) {
  enum Kind { Pause, Resume, FocusLost, FocusGained, Quit };
  struct Case {
    const char* name;
    std::vector<Kind> events;
    int saves;
  };
  const std::vector<Case> cases = {
      {"two pauses in a row", {Pause, Pause}, 1},
      {"pause, resume, pause", {Pause, Resume, Pause}, 2},
      {"a resume without a pause", {Resume}, 0},
      {"focus lost, then paused", {FocusLost, Pause}, 1},
      {"focus lost, gained, lost", {FocusLost, FocusGained, FocusLost}, 2},
      {"focus gained only", {FocusGained}, 0},
      {"quit", {Quit}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Scenes().Shutdown();
    Open("02_Lobby");
    const int before = store->commits;
    for (Kind kind : c.events) {
      switch (kind) {
        case Pause:
          app->NotifyPause(true);
          break;
        case Resume:
          app->NotifyPause(false);
          break;
        case FocusLost:
          app->NotifyFocus(false);
          break;
        case FocusGained:
          app->NotifyFocus(true);
          break;
        case Quit:
          Manager().OnApplication(E_Application::QUIT);
          break;
      }
      Frames(1);
    }
    EXPECT_EQ(store->commits - before, c.saves);
  }
}

TEST_F(Lobby, BackgroundDragsOfFiftyPixelsTurnThePage) {
  struct Case {
    const char* name;
    float dx;
    bool enableLobbyDrag;
    bool galleryDetail;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"49 px left", -49, true, false, {}},
      {"50 px left", -50, true, false, {"next"}},
      {"49 px right", 49, true, false, {}},
      {"50 px right", 50, true, false, {"prev"}},
      {"dragging switched off", -120, false, false, {}},
      {"gallery detail, left", -50, true, true, {"NextImage"}},
      {"gallery detail, right", 80, false, true, {"PrevImage"}},
      {"gallery detail, 49 px", -49, true, true, {}},
  };
  LobbyProbe& probe = OpenLobby();
  ASSERT_FALSE(Loading::isShow());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    probe.calls.clear();
    Manager().enableLobbyDrag = c.enableLobbyDrag;
    probe.galleryDetail = c.galleryDetail;
    input.Drag({640, 300}, {640 + c.dx, 300}, 0.2);
    Frames(20);
    EXPECT_EQ(probe.calls, c.calls);
  }
}

TEST_F(Lobby, PressShowsTheBalloonAtThePointer) {
  OpenLobby();
  input.Tap({300, 200});
  Frames(1);
  Engine::GameObject* balloon = Find("GlobalManager/aniTouchBalloon");
  ASSERT_NE(balloon, nullptr);
  EXPECT_EQ(Engine::Canvas::CenterOnScreen(balloon->rectTransform()).x, 300.0f);
  EXPECT_EQ(Engine::Canvas::CenterOnScreen(balloon->rectTransform()).y, 200.0f);
  EXPECT_TRUE(Manager().aniTouchBalloon->GetCurrentStateInfo().IsName("Touch"));
}

TEST_F(Lobby, BackKeyActsOnlyOnTheOpenLobby) {
  OpenLobby();
  // The touch block up: nothing happens and the key stays free for others.
  Manager().SetTouchBlock(true);
  input.Back();
  Frames(1);
  EXPECT_FALSE(app->GetInput().backKeyConsumed());
  Manager().SetTouchBlock(false);
  // The overlay up: the same.
  Manager().ShowLoadingNoConnect(true, true, false);
  input.Back();
  Frames(1);
  EXPECT_FALSE(app->GetInput().backKeyConsumed());
  Manager().ShowLoadingNoConnect(false, true, false);
  Frames(60);
  // A menu instead of the lobby's main screen: not the lobby's key.
  Manager().isLobby = false;
  input.Back();
  Frames(1);
  EXPECT_FALSE(app->GetInput().backKeyConsumed());
  // The main screen: the key is taken (for the exit question).
  Manager().isLobby = true;
  input.Back();
  Frames(1);
  EXPECT_TRUE(app->GetInput().backKeyConsumed());
}

TEST_F(Lobby, ConsentGateBeforeTheLobby) {
  struct Case {
    const char* name;
    bool isEU;
    int gdprAgree;
    bool consentAsked;
  };
  for (const Case& c : {Case{"outside the consent region", false, 0, false},
                        Case{"agreed before", true, 1, false}, Case{"not agreed yet", true, 0, true}}) {
    SCOPED_TRACE(c.name);
    Engine::Scenes().Shutdown();
    Open("02_Lobby");
    auto* probe = Find("LobbyUI")->AddComponent<LobbyProbe>();
    Frames(60);
    GameConfig::Instance().isEU = c.isEU;
    Engine::Settings().SetInt("gdprAgree", c.gdprAgree);
    std::function<void()> hideConsent;
    GlobalManager::hooks().showConsentPopup = [&](std::function<void()> onHidden) {
      hideConsent = std::move(onHidden);
    };
    Manager().OnClickStartBtn();
    EXPECT_EQ(static_cast<bool>(hideConsent), c.consentAsked);
    if (hideConsent) {
      EXPECT_TRUE(Active("GlobalManager/TouchBlockPopup"));  // the lobby waits behind the popup
      EXPECT_TRUE(probe->calls.empty() || probe->calls.back() != "PlayInitAni");
      hideConsent();
    }
    EXPECT_FALSE(Active("GlobalManager/TouchBlockPopup"));
    EXPECT_EQ(probe->calls.back(), "PlayInitAni");
    GlobalManager::hooks().showConsentPopup = {};
  }
}

TEST_F(Lobby, ConsentPopupThatIsMissingDoesNotLockTheLobby) {
  OpenLobby();
  GameConfig::Instance().isEU = true;
  Engine::LogCapture log;
  Manager().OnClickStartBtn();
  EXPECT_FALSE(Active("GlobalManager/TouchBlockPopup"));
  EXPECT_TRUE(log.Contains("the consent popup is not available"));
}

TEST_F(Lobby, EnteringTheStageStartsOneChange) {
  LobbyProbe& probe = OpenLobby();
  std::vector<std::string> loaded;
  Engine::Scenes().AddSceneLoadedListener([&](const std::string& name) { loaded.push_back(name); });
  Manager().LoadScene(E_Scene::InGame);
  Frames(10);
  Manager().LoadScene(E_Scene::InGame);  // a second tap while the change runs
  EXPECT_TRUE(Manager().isChangeScene);
  EXPECT_TRUE(Active("GlobalManager/checkObjectPool"));
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"Close", "Close"}));
  Frames(120);
  EXPECT_EQ(loaded, std::vector<std::string>{"03_Ingame"});
}

TEST_F(Lobby, LoadSceneOfTheLobbyItselfStaysAndFadesTheOverlay) {
  OpenLobby();
  Manager().LoadScene(E_Scene::Lobby);
  EXPECT_FALSE(Active("GlobalManager/checkObjectPool"));
  EXPECT_TRUE(Active("GlobalManager/LobbyUI"));
  Frames(60);
  EXPECT_FALSE(Manager().IsLoadingShown() && Active("GlobalManager/LoadingPopup"));
  EXPECT_FALSE(Manager().sceneChangeStarted());
}

TEST_F(Lobby, OneButtonDialogAnswersOnceAndLogsOk) {
  OpenLobby();
  Engine::LogCapture log;
  int pressed = 0;
  Manager().ShowOneButton(
      "메시지", [&] { ++pressed; }, "Fine");
  ASSERT_EQ(dialog->History().size(), 1u);
  EXPECT_EQ(dialog->History()[0].message, "메시지");
  EXPECT_EQ(dialog->History()[0].buttonLabel, "Fine");
  EXPECT_EQ(pressed, 0);
  EXPECT_TRUE(dialog->Press());
  Frames(1);
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(log.Contains("OK"));
  // Without a label the dialog takes the table's confirm word (string 90005).
  Manager().ShowOneButton("x", {});
  const WLData_stringtableRow* confirm = WLDataManager::Instance().GetstringtableRow(90005);
  EXPECT_EQ(dialog->History()[1].buttonLabel, confirm ? confirm->GetLocalString() : std::string{});
}

}  // namespace
}  // namespace WenloSoft
