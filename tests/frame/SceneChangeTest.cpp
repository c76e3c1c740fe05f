// The scene change under the manual clock (touch block, one frame, the held-back load, one
// second, activation), scene names, a scene that cannot be loaded, and the Loading front of the
// title and stage scenes: the touch block, the immediate answer of a hide while the overlay
// still fades, and a request without network.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "frame/SceneFlowFixture.h"

namespace WenloSoft {
namespace {

using Testing::SceneFlowFixture;
using SceneChange = SceneFlowFixture;

TEST_F(SceneChange, NamesAndTheCurrentScene) {
  EXPECT_STREQ(SceneChangeManager::SceneName(E_Scene::Title), "01_Title");
  EXPECT_STREQ(SceneChangeManager::SceneName(E_Scene::Lobby), "02_Lobby");
  EXPECT_STREQ(SceneChangeManager::SceneName(E_Scene::InGame), "03_Ingame");
  EXPECT_STREQ(SceneChangeManager::SceneName(E_Scene::NONE), "");
  EXPECT_STREQ(SceneChangeManager::SceneName(static_cast<E_Scene>(7)), "");
  // Before any scene, and in a scene of another name, the game reads the title.
  EXPECT_EQ(SceneChangeManager::currentScene(), E_Scene::Title);
  Engine::Scenes().RegisterScene("99_Other", [] {});
  Open("99_Other");
  EXPECT_EQ(SceneChangeManager::currentScene(), E_Scene::Title);
  Open("02_Lobby");
  EXPECT_EQ(SceneChangeManager::currentScene(), E_Scene::Lobby);
  Open("03_Ingame");
  EXPECT_EQ(SceneChangeManager::currentScene(), E_Scene::InGame);
}

TEST_F(SceneChange, WaitsOneFrameTheLoadAndOneSecondThenActivates) {
  Open("01_Title");
  std::vector<std::string> loaded;
  Engine::Scenes().AddSceneLoadedListener([&](const std::string& name) { loaded.push_back(name); });
  std::optional<long long> callbackFrame;
  std::string sceneAtCallback;
  const long long start = Frame();
  auto handle = SceneChangeManager::ChangeScene(E_Scene::Lobby, [&] {
    callbackFrame = Frame();
    sceneAtCallback = Engine::Scenes().activeSceneName();
  });
  EXPECT_TRUE(handle);
  // The touch block goes up at once in the scene being left.
  EXPECT_TRUE(Loading::isShow());
  EXPECT_TRUE(Active("LoadingManager/loadingPopup/_loadingPopupBG"));
  EXPECT_FALSE(Active("LoadingManager/loadingPopup/_loadingPopupIcon"));

  // Frame start+1: the routine's one frame; the load is asked for. Its progress reaches 0.9 at
  // the end of start+2 and is seen at start+3; one second (60 frames of 1/60 s) later, at
  // start+63, activation is allowed and the lobby replaces the title at that frame's end.
  while (Frame() < start + 62) {
    Frames(1);
    ASSERT_EQ(Engine::Scenes().activeSceneName(), "01_Title") << "frame " << Frame() - start;
    ASSERT_FALSE(callbackFrame.has_value()) << "frame " << Frame() - start;
  }
  Frames(1);
  ASSERT_TRUE(callbackFrame.has_value());
  EXPECT_EQ(*callbackFrame, start + 63);
  EXPECT_EQ(sceneAtCallback, "01_Title");  // the callback runs as activation is allowed
  EXPECT_EQ(Engine::Scenes().activeSceneName(), "02_Lobby");
  EXPECT_EQ(loaded, std::vector<std::string>{"02_Lobby"});
  EXPECT_EQ(SceneChangeManager::currentScene(), E_Scene::Lobby);
}

TEST_F(SceneChange, TheChangeOutlivesTheSceneThatStartedIt) {
  // The change runs on the persistent host: a scene object that started it may go first.
  Open("01_Title");
  int called = 0;
  SceneChangeManager::ChangeScene(E_Scene::InGame, [&] { ++called; });
  Frames(120);
  EXPECT_EQ(Engine::Scenes().activeSceneName(), "03_Ingame");
  SceneChangeManager::ChangeScene(E_Scene::Title, [&] { ++called; });
  Frames(120);
  EXPECT_EQ(Engine::Scenes().activeSceneName(), "01_Title");
  EXPECT_EQ(called, 2);
}

TEST_F(SceneChange, LaterChangeReplacesOneThatHasNotActivated) {
  Open("01_Title");
  std::vector<std::string> loaded, called;
  Engine::Scenes().AddSceneLoadedListener([&](const std::string& name) { loaded.push_back(name); });
  Engine::LogCapture log;
  for (int wait : {0, 1, 30}) {  // before the load is asked for, while it loads, while it is held
    SCOPED_TRACE(wait);
    loaded.clear();
    called.clear();
    SceneChangeManager::ChangeScene(E_Scene::Lobby, [&] { called.push_back("lobby"); });
    Frames(wait);
    SceneChangeManager::ChangeScene(E_Scene::InGame, [&] { called.push_back("stage"); });
    Frames(120);
    EXPECT_EQ(loaded, std::vector<std::string>{"03_Ingame"});
    EXPECT_EQ(called, std::vector<std::string>{"stage"});
    Open("01_Title");
  }
  EXPECT_FALSE(log.Contains("cannot be loaded"));
}

TEST_F(SceneChange, ValueWithoutASceneStartsNothing) {
  Open("01_Title");
  Engine::LogCapture log;
  EXPECT_FALSE(SceneChangeManager::ChangeScene(E_Scene::NONE));
  EXPECT_FALSE(SceneChangeManager::ChangeScene(static_cast<E_Scene>(9)));
  EXPECT_FALSE(Loading::isShow());
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);
  Frames(90);
  EXPECT_EQ(Engine::Scenes().activeSceneName(), "01_Title");
}

TEST_F(SceneChange, SceneThatCannotBeLoadedLeavesTheCurrentOneUsable) {
  Open("01_Title");
  auto empty = std::make_shared<Engine::MemoryPrefabSource>();  // no "02_Lobby" any more
  Engine::Scenes().SetPrefabSource(empty);
  Engine::LogCapture log;
  int called = 0;
  SceneChangeManager::ChangeScene(E_Scene::Lobby, [&] { ++called; });
  EXPECT_TRUE(Loading::isShow());
  Frames(120);
  EXPECT_EQ(Engine::Scenes().activeSceneName(), "01_Title");
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(Loading::isShow());  // the touch block came down again
  EXPECT_TRUE(log.Contains("cannot be loaded; the current scene stays"));
}

TEST_F(SceneChange, HidingAnswersAtOnceWhileTheOverlayFades) {
  Open("03_Ingame");
  std::vector<bool> answers;
  Loading::SetTouchBlock(true);
  ASSERT_TRUE(Loading::isShow());
  Loading::ShowLoading(false, [&](bool answer) { answers.push_back(answer); });
  EXPECT_EQ(answers, std::vector<bool>{false});  // at once, not after the fade
  Frames(36);                                    // 0.6 s of the 0.7 s fade
  EXPECT_TRUE(Loading::isShow());
  Frames(12);
  EXPECT_FALSE(Loading::isShow());
  // Hiding what is not shown still answers.
  Loading::ShowLoading(false, [&](bool answer) { answers.push_back(answer); });
  EXPECT_EQ(answers.size(), 2u);
}

TEST_F(SceneChange, WithoutNetworkAndWithoutThePopupNothingShows) {
  Open("01_Title");
  Engine::NetworkProbe::SetReachabilityOverride(Engine::NetworkReachability::NotReachable);
  std::vector<bool> answers;
  Loading::ShowLoading(true, true, true, false, [&](bool answer) { answers.push_back(answer); });
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(Loading::isShow());
  EXPECT_EQ(noConnectionPopups, 0);
}

TEST_F(SceneChange, SceneWithoutItsManagerAnswersFalse) {
  Engine::Scenes().RegisterScene("03_Ingame", [] {});  // a stage scene without an overlay
  Open("03_Ingame");
  Engine::LogCapture log;
  std::vector<bool> answers;
  Loading::ShowLoading(true, [&](bool answer) { answers.push_back(answer); });
  Loading::ConnectCheck(true, true, [&](bool answer) { answers.push_back(answer); });
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_FALSE(Loading::isShow());
  EXPECT_TRUE(log.Contains("has no loading overlay"));
}

}  // namespace
}  // namespace WenloSoft
