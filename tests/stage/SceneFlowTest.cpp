// The scene flow the stage relies on: the stage scene's loading overlay as the touch block
// (shown at once, faded out over 0.7 s), and the scene change with its waits.
#include <gtest/gtest.h>

#include "frame/Loading.h"
#include "frame/LoadingManager.h"
#include "frame/SceneChangeManager.h"
#include "StageFixture.h"

namespace WenloSoft::Testing {
namespace {

TEST(SceneChangeManager, NamesMapBothWays) {
  Engine::ScopedApp app;
  EXPECT_STREQ(SceneChangeManager::SceneName(E_Scene::InGame), "03_Ingame");
  EXPECT_STREQ(SceneChangeManager::SceneName(E_Scene::NONE), "");
  EXPECT_EQ(SceneChangeManager::currentScene(), E_Scene::Title);  // "" reads as the title
  Engine::Scenes().RegisterScene("02_Lobby", [] { Engine::GameObject::Create("LobbyRoot"); });
  Engine::Scenes().LoadScene("02_Lobby");
  app->RunFrames(1);
  EXPECT_EQ(SceneChangeManager::currentScene(), E_Scene::Lobby);
}

TEST_F(StageScene, TheOverlayBlocksTouchesAndFadesOut) {
  IngameManager* m = Open(4);
  ASSERT_TRUE(m);
  EXPECT_FALSE(Loading::isShow());  // hidden when the scene was made, lowered on the first frame
  Loading::SetTouchBlock(true);
  EXPECT_TRUE(Loading::isShow());
  // The back key does nothing while the overlay is up.
  UsePausePopup();
  Engine::InputEvent back;
  back.type = Engine::InputEvent::Type::BackKey;
  app->GetInput().Push(back);
  Frames(1);
  EXPECT_TRUE(pauses.empty());
  Loading::SetTouchBlock(false);
  Frames(41);
  EXPECT_TRUE(Loading::isShow());
  Frames(1);
  EXPECT_FALSE(Loading::isShow());
}

TEST_F(StageScene, ASceneChangeWaitsForTheLoadAndOneSecond) {
  IngameManager* m = Open(4);
  ASSERT_TRUE(m);
  Engine::Scenes().RegisterScene("02_Lobby", [] { Engine::GameObject::Create("LobbyRoot"); });
  int called = 0;
  const auto handle = SceneChangeManager::ChangeScene(E_Scene::Lobby, [&] { ++called; });
  EXPECT_TRUE(handle);
  EXPECT_TRUE(Loading::isShow());  // the stage's overlay is the touch block
  // One frame, the load to 0.9 (at the end of the next frame), one second, the activation.
  int frames = 0;
  while (SceneChangeManager::currentScene() != E_Scene::Lobby && frames < 200) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(called, 1);
  EXPECT_GE(frames, 60);
  EXPECT_LE(frames, 64);
  Frames(5);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(IngameManager::InstanceIfAny());
}

}  // namespace
}  // namespace WenloSoft::Testing
