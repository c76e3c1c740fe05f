// The direct start on the tiny pack: the game's fixed step, the content chain, the stage scene
// from the resource archives, a stage played to its clear by tapping its pieces, the progress
// in the store.
#include <gtest/gtest.h>
#include <unistd.h>

#include "content/AssetBundleUtility.h"
#include "content/ContentWiring.h"
#include "content/ResourceManager.h"
#include "StageFixture.h"

namespace WenloSoft::Testing {
namespace {

TEST_F(StageScene, DirectStartClearsLevelOneOfTheTinyPack) {
  const std::string data = std::string(TUFFLE_BINARY_DIR) + "/data/tiny";
  if (!std::filesystem::exists(data + "/AssetBundles/Android/ingame")) GTEST_SKIP() << "no tiny pack at " << data;
  // The archives' own loader, not the fixture's.
  services.reset();
  StageServices s;
  s.playEffect = [this](const std::string& name) { effects.push_back(name); };
  s.showClearPopup = [this] { ++clearPopups; };
  ScopedStageServices scoped(std::move(s));
  AssetBundleUtility::SetPackagedDataFolder(data);

  std::optional<bool> started;
  StageAutomation::DirectStart(1, [&](bool ok, const std::string&) { started = ok; });
  for (int i = 0; i < 600 && StageAutomation::State() != StageAutomation::StageState::Playing; ++i) Frames(1);
  ASSERT_TRUE(started.value_or(false));
  ASSERT_EQ(StageAutomation::State(), StageAutomation::StageState::Playing) << StageAutomation::SetupError();
  EXPECT_EQ(Engine::Scenes().activeSceneName(), "03_Ingame");
  const int pieces = StageAutomation::PiecesOnPicture();
  EXPECT_EQ(pieces, 3);  // level 1 asks for three easy pieces
  EXPECT_EQ(StageAutomation::RemainWrongCount(), pieces);

  // The started game runs at its own fixed step: the main-thread queue runs one action per
  // 0.2 s, twelve frames of 1/60 s apart (nothing in this test set the step).
  EXPECT_DOUBLE_EQ(app->GetTime().fixedDeltaTime(), 0.2);
  std::vector<long long> ranAt;
  for (int i = 0; i < 3; ++i)
    MainThreadQueue::Instance()->AddThread([&] { ranAt.push_back(app->GetTime().frameCount()); });
  for (int i = 0; i < 60 && ranAt.size() < 3; ++i) Frames(1);
  ASSERT_EQ(ranAt.size(), 3u);
  EXPECT_EQ(ranAt[1] - ranAt[0], 12);
  EXPECT_EQ(ranAt[2] - ranAt[1], 12);

  const auto miss = StageAutomation::MissScreenPoint();
  ASSERT_TRUE(miss);
  Tap(*miss);
  EXPECT_EQ(StageAutomation::RemainWrongCount(), pieces);
  for (int k = pieces; k >= 1; --k) {
    Tap(*StageAutomation::PieceScreenPoint(1));
    EXPECT_EQ(StageAutomation::RemainWrongCount(), k - 1);
  }
  Frames(180);
  EXPECT_EQ(StageAutomation::State(), StageAutomation::StageState::Cleared);
  EXPECT_EQ(clearPopups, 1);
  EXPECT_EQ(Engine::Settings().GetInt("clearedHideEpisode_2", -1), 2);

  Frames(1);
  DisconnectContent();
  ResourceManager::Release();
  Frames(1);
  AssetBundleUtility::SetPackagedDataFolder("data");
}

// A stage whose picture archive cannot be opened ends its set-up with the reason (it once
// waited for ever, the request for the stage object never answering).
TEST_F(StageScene, DirectStartWithAPictureArchiveThatCannotBeOpenedEndsItsSetUp) {
  const std::string tiny = std::string(TUFFLE_BINARY_DIR) + "/data/tiny";
  if (!std::filesystem::exists(tiny + "/AssetBundles/Android/hidestage_1")) GTEST_SKIP() << "no tiny pack at " << tiny;
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("tuffle-broken-picture-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::copy(tiny, data, std::filesystem::copy_options::recursive);
  std::filesystem::resize_file(data / "AssetBundles/Android/hidestage_1", 100);  // level 1's only picture
  services.reset();
  ScopedStageServices scoped(StageServices{});
  AssetBundleUtility::SetPackagedDataFolder(data.string());

  Engine::LogCapture log;
  std::optional<bool> started;
  StageAutomation::DirectStart(1, [&](bool ok, const std::string&) { started = ok; });
  using StageAutomation::StageState;
  for (int i = 0; i < 600 && StageAutomation::State() != StageState::Failed && StageAutomation::State() != StageState::Playing;
       ++i)
    Frames(1);
  EXPECT_EQ(StageAutomation::State(), StageAutomation::StageState::Failed);
  EXPECT_EQ(StageAutomation::SetupError(), "Stage 1: no picture of image set 1 could be loaded; the stage cannot be played");
  EXPECT_TRUE(log.Contains("Asset \"HideStage_1\" of archive \"hidestage_1\": the archive cannot be opened"));

  Frames(1);
  DisconnectContent();
  ResourceManager::Release();
  Frames(1);
  AssetBundleUtility::SetPackagedDataFolder("data");
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace WenloSoft::Testing
