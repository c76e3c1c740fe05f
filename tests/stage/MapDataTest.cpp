// The map data of one picture: names, rectangle tables, random piece draws, the image set's
// files and the stage objects as the resource archives give them.
#include <gtest/gtest.h>

#include <set>

#include "content/ResourceManager.h"
#include "content/AssetBundleUtility.h"
#include "data/WLDataRows.h"
#include "stage/MapDataFile.h"
#include "stage/StageObjectLoader.h"
#include "StageFixture.h"

namespace WenloSoft::Testing {
namespace {

TEST(MapDataFile, NamesFollowThePictureIndex) {
  const struct {
    int index;
    const char* map;
    const char* asset;
  } cases[] = {{7, "007", "HideStage_7"}, {123, "123", "HideStage_123"}, {1234, "1234", "HideStage_1234"}};
  for (const auto& c : cases) {
    MapDataFile file(c.index);
    EXPECT_EQ(file.mapString(), c.map);
    EXPECT_EQ(file.assetName(), c.asset);
  }
}

TEST(MapPieceData, ReadsRectanglesByPieceName) {
  auto data = MapPieceData::ConvertJsonToMapPieceData(
      R"({"filename":"007_e","extra":1,"list":[{"w":10,"h":20,"x":1,"y":2},{"w":5,"h":6,"x":7,"y":8,"z":9}]})", "t");
  EXPECT_EQ(data.GetSpriteRectData("H_007_e_1"), (PieceRect{7, 8, 5, 6}));
  EXPECT_EQ(data.GetSpriteRectData("H_007_e_0"), (PieceRect{1, 2, 10, 20}));
  EXPECT_FALSE(data.GetSpriteRectData("H_007_e_2"));
}

TEST(MapPieceData, BadTextsGiveEmptyTablesWithALine) {
  const char* texts[] = {"", "{not json", "[1,2]", R"({"filename":"007_e","list":"no"})"};
  for (const char* text : texts) {
    Engine::LogCapture log;
    auto data = MapPieceData::ConvertJsonToMapPieceData(text, "HideStage_7 easyJson");
    EXPECT_TRUE(data.piecePosData.empty()) << text;
    EXPECT_TRUE(log.Contains("HideStage_7 easyJson")) << text;
  }
  // A piece with no area has no rectangle; the others keep their numbers.
  Engine::LogCapture log;
  auto data = MapPieceData::ConvertJsonToMapPieceData(
      R"({"filename":"007_h","list":[{"w":0,"h":20,"x":1,"y":2},{"w":-5,"h":6,"x":7,"y":8},{"w":3,"h":3,"x":0,"y":0}]})", "t");
  EXPECT_FALSE(data.GetSpriteRectData("H_007_h_0"));
  EXPECT_FALSE(data.GetSpriteRectData("H_007_h_1"));
  EXPECT_TRUE(data.GetSpriteRectData("H_007_h_2"));
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);
}

struct LoadedFile : ::testing::Test {
  Engine::ScopedApp app;
  std::shared_ptr<MapDataFile> file = std::make_shared<MapDataFile>(902);
  void SetUp() override { file->OnStageObjectLoaded(SyntheticBundle(902, Map902())); }
};

TEST_F(LoadedFile, RectangleTableFollowsTheLevelPartOfTheName) {
  ASSERT_TRUE(file->isLoaded());
  EXPECT_EQ(file->GetSpriteRectData("H_902_vh_0"), (PieceRect{0, 0, 500, 500}));
  EXPECT_EQ(file->GetSpriteRectData("H_902_h_3"), (PieceRect{500, 0, 100, 100}));
  EXPECT_FALSE(file->GetSpriteRectData("H_902_e_3"));  // the easy table has no piece 3
  EXPECT_NE(file->GetOrignalSpriteImage(), nullptr);
  EXPECT_EQ(file->GetOrignalSpriteImage()->name, "H_902_o");
}

TEST_F(LoadedFile, LevelDrawsAreDistinctAndBounded) {
  EXPECT_TRUE(file->GetSpriteImageByLevel(E_Level::EASY, 0).empty());
  // Hard: eight sprites exist; all eight come out, each once, in varying orders.
  std::set<std::vector<std::string>> orders;
  for (int run = 0; run < 20; ++run) {
    auto hard = file->GetSpriteImageByLevel(E_Level::HARD, 8);
    std::vector<std::string> names;
    for (auto& s : hard) names.push_back(s->name);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 8u);
    orders.insert(names);
  }
  EXPECT_GT(orders.size(), 1u);
  // Very hard: piece 1 has no sprite, so one of two draws is left out with a line.
  Engine::LogCapture log;
  int total = 0;
  for (int run = 0; run < 10; ++run) total += static_cast<int>(file->GetSpriteImageByLevel(E_Level::VERY_HARD, 2).size());
  EXPECT_EQ(total, 10);
  EXPECT_TRUE(log.Contains("H_902_vh_1 is missing"));
  // More than exist is cut to what exists.
  log.Clear();
  EXPECT_EQ(file->GetSpriteImageByLevel(E_Level::HARD, 11).size(), 8u);
  EXPECT_TRUE(log.Contains("11 pieces of level h were asked for, 8 exist"));
}

TEST(MapDataFile, ImageSetRequestsEveryPictureAtOnceInOrder) {
  Engine::ScopedApp app;
  std::vector<std::string> asked;
  std::vector<StageObjectCallback> answers;
  StageServices services;
  services.loadStageObject = [&](const std::string& name, StageObjectCallback done) {
    asked.push_back(name);
    answers.push_back(std::move(done));
  };
  ScopedStageServices scoped(std::move(services));
  WLData_imgsetHRow row;
  row.image_list = {12, 40};
  auto files = GetMapDataFiles(row);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(asked, (std::vector<std::string>{"HideStage_12", "HideStage_40"}));
  EXPECT_EQ(files[0]->mapString(), "012");
  EXPECT_FALSE(files[0]->isLoaded());
  // A missing object marks its file failed with a line; a second answer changes nothing.
  Engine::LogCapture log;
  answers[0](nullptr);
  EXPECT_TRUE(files[0]->failed());
  EXPECT_TRUE(log.Contains("HideStage_12 is missing or broken"));
  answers[0](SyntheticBundle(12, {}));
  EXPECT_FALSE(files[0]->isLoaded());
  // A dropped file (the next stage started) is not kept alive by its pending request, and its
  // late answer goes nowhere: not even a missing object is reported for it.
  std::weak_ptr<MapDataFile> dropped = files[1];
  files[1].reset();
  EXPECT_TRUE(dropped.expired());
  log.Clear();
  answers[1](nullptr);
  answers[1](SyntheticBundle(40, {}));
  EXPECT_EQ(log.Lines().size(), 0u);
}

// The stage object as the resource archives of the tiny pack give it.
TEST(StageObjectLoader, ReadsTheTinyPacksStageObject) {
  const std::string data = std::string(TUFFLE_BINARY_DIR) + "/data/tiny";
  if (!std::filesystem::exists(data + "/AssetBundles/Android/Android")) GTEST_SKIP() << "no tiny pack at " << data;
  Engine::ScopedApp app;
  AssetBundleUtility::SetPackagedDataFolder(data);
  Engine::Scenes();
  ResourceManager* manager = ResourceManager::Instance();
  manager->Initialize();
  auto& res = *manager->assetBundleLoaderResource;
  bool checked = false, indexed = false;
  res.CheckVersionAssetBundle([&] { checked = true; });
  ASSERT_TRUE(checked);
  res.DownloadAssetBundle([&] { indexed = true; });
  for (int i = 0; i < 20 && !indexed; ++i) app->RunFrames(1);
  ASSERT_TRUE(indexed);

  std::shared_ptr<const StageDataBundle> bundle;
  bool answered = false;
  LoadStageObjectFromArchives("HideStage_1", [&](std::shared_ptr<const StageDataBundle> b) {
    bundle = std::move(b);
    answered = true;
  });
  for (int i = 0; i < 60 && !answered; ++i) app->RunFrames(1);
  ASSERT_TRUE(bundle);
  MapDataFile file(1);
  file.OnStageObjectLoaded(bundle);
  EXPECT_FALSE(file.failed());
  EXPECT_TRUE(file.GetOrignalSpriteImage());
  EXPECT_TRUE(file.GetSpriteRectData("H_001_e_0"));
  EXPECT_TRUE(file.GetSpriteImageByImageName("H_001_e_0_a"));
  EXPECT_TRUE(file.textureColor);

  Engine::LogCapture log;
  answered = false;
  LoadStageObjectFromArchives("HideStage_999", [&](std::shared_ptr<const StageDataBundle> b) {
    bundle = std::move(b);
    answered = true;
  });
  for (int i = 0; i < 10 && !answered; ++i) app->RunFrames(1);
  EXPECT_TRUE(answered);
  EXPECT_FALSE(bundle);
  EXPECT_TRUE(log.Contains("HideStage_999"));
  ResourceManager::Release();
  AssetBundleUtility::SetPackagedDataFolder("data");
}

}  // namespace
}  // namespace WenloSoft::Testing
