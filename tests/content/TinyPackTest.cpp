// End to end on the tiny content pack (built by the content_tiny target): the boot order of the
// content chain, the data tables through the JSON archives, and resource assets by name.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/AssetBundleUtility.h"
#include "content/ContentWiring.h"
#include "content/ResourceManager.h"
#include "data/DataSeams.h"
#include "data/WLDataManager.h"
#include "frame/MainThreadQueue.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

namespace WenloSoft {
namespace {

struct TinyPackTest : ::testing::Test {
  Engine::ScopedApp app;
  std::string folder = std::string(TUFFLE_BINARY_DIR) + "/data/tiny";
  void SetUp() override {
    if (!std::filesystem::exists(folder + "/AssetBundles/Android/_manifestTotalInfo.json"))
      GTEST_SKIP() << "no tiny pack at " << folder << " (build the content_tiny target)";
    AssetBundleUtility::SetPackagedDataFolder(folder);
    Engine::Scenes();
    app->GetTime().SetFixedDeltaTime(0.2);
  }
  void TearDown() override {
    DisconnectContent();
    AssetBundleUtility::SetPackagedDataFolder("data");
  }
};

TEST_F(TinyPackTest, ContentChainInBootOrder) {
  ResourceManager* rm = ResourceManager::Instance();
  ConnectContent(*rm);
  AssetBundleLoaderJsonData& json = *rm->assetBundleLoaderJsonData;
  AssetBundleLoaderResource& res = *rm->assetBundleLoaderResource;

  bool jsonReady = false;
  json.CheckVersionAssetBundle([&] { json.DownloadAssetBundle([&] { jsonReady = true; }); });
  ASSERT_TRUE(jsonReady);
  EXPECT_NE(json.FindAssetBundleName("episode"), nullptr);
  EXPECT_NE(json.FindAssetBundleName("SoundInfo"), nullptr);

  // The tables load through the text source the wiring installed.
  WLDataManager data;
  bool tablesLoaded = false;
  data.LoadAllData([&] { tablesLoaded = true; });
  for (int i = 0; i < 600 && !tablesLoaded; ++i) app->Tick();
  ASSERT_TRUE(tablesLoaded);
  EXPECT_NE(data.GetepisodeRow(1), nullptr);
  // The texts read in one frame share one opening of their archive and are released together
  // at the start of the next frame.
  app->Tick();
  for (const std::string& name : json.AssetBundleNames())
    EXPECT_FALSE(json.GetAssetBundleData(name)->IsOpen()) << name << ": every table text was released";

  // Resources: the index starts, and without waiting for it the table is read; then the fetch.
  res.SetAssetBundleNameDictionary();
  bool resReady = false;
  res.CheckVersionAssetBundle([&] { res.DownloadAssetBundle([&] { resReady = true; }); });
  for (int i = 0; i < 10 && !resReady; ++i) app->Tick();
  ASSERT_TRUE(resReady);
  EXPECT_GT(res.AssetNameCount(), 50u);

  auto stage = res.GetAssetFromAssetBundle<ObjectAsset>("HideStage_1", true, true);
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->type, "StageDataBundle");
  auto color = Engine::ResolveAsset<Texture>(stage->Reference("textureColor"));
  ASSERT_NE(color, nullptr) << "references resolve through the installed resolver";
  EXPECT_GT(color->width, 0);
  EXPECT_EQ(color->pixels->size(), static_cast<size_t>(color->width) * color->height * 4);
  auto piece = res.GetAssetFromAssetBundle<Sprite>("H_001_e_0", true, true);
  ASSERT_NE(piece, nullptr);
  EXPECT_GT(piece->w, 0);
  auto music = res.GetAssetFromAssetBundle<AudioClipAsset>("bgm_01", true, true);
  ASSERT_NE(music, nullptr);
  EXPECT_GT(music->clip->length(), 0.0);

  // The data module's fixed-step runner is the main-thread queue.
  long long ranAt = -1;
  RunAtNextFixedStep([&] { ranAt = app->GetTime().fixedStepCount(); });
  EXPECT_EQ(MainThreadQueue::Instance()->PendingCount(), 1);
  for (int i = 0; i < 30 && ranAt < 0; ++i) app->Tick();
  EXPECT_GT(ranAt, 0);

  rm->UnloadAll();
  EXPECT_FALSE(res.GetAssetBundleData("hidestage_1")->IsOpen());
}

}  // namespace
}  // namespace WenloSoft
