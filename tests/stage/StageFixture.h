// Fixtures of the stage tests: the tables of a few stages (installed once per test binary, as
// the tables are process-wide), stage objects made in memory (synthetic pictures 901-904 with
// rectangles chosen to show the overlap rule) or read from the tiny pack's generated pictures
// (1, 3, 5), and a stage scene built from content/Resource/ingame with a manual clock.
//
// Stages: 1 -> picture 1 "3_300"; 2 -> pictures 1, 3, 5 "6_321"; 3 -> 901 "0_000" (no pieces);
// 4 -> 902 "3_021"; 5 -> 902 and the missing 999 "3_021"; 6 -> only the missing 999;
// 7 -> 903 "4_031" (hard pieces never fit); 8 -> 904 "9_900" (broken pieces, too many asked);
// 9 and 10 -> 902 "3_021" with their own clear stories (10 without a title).
// A mix "goal_EHV" asks for E easy, H hard and V very hard pieces.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frame/MainThreadQueue.h"
#include "frame/ui/FrameUiComponents.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/json/Json.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiAssets.h"
#include "platform/ui/UiComponents.h"
#include "player/MyInfo.h"
#include "services/AnalyticsManager.h"
#include "stage/IngameManager.h"
#include "stage/StageAutomation.h"
#include "stage/StageComponents.h"
#include "stage/StageServices.h"
#include "support/TestTables.h"

namespace WenloSoft::Testing {

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string TinyGen() { return std::string(TUFFLE_BINARY_DIR) + "/gen/tiny"; }

inline std::string StageRow(int id, int imageSet, const char* mix) {
  return "{\"id\":" + std::to_string(id) + ",\"mission_id\":1,\"imgset_id\":" + std::to_string(imageSet) +
         ",\"diff_count_1\":\"" + mix + "\"}";
}
inline std::string ImageSetRow(int id, std::vector<int> images, int title = 101, int text = 102) {
  std::string row = "{\"id\":" + std::to_string(id);
  for (int i = 1; i <= 15; ++i)
    row += ",\"image_" + std::to_string(i) + "\":" + std::to_string(i <= static_cast<int>(images.size()) ? images[i - 1] : -999);
  return row + ",\"after_text_title\":" + std::to_string(title) + ",\"after_text\":" + std::to_string(text) + "}";
}

inline std::map<std::string, std::string> StageTables() {
  std::map<std::string, std::string> t;
  t["common"] = R"({"listcommonRow":[{"id":1,"key":"hint_cooltime","value":10}]})";
  t["episode"] = R"({"listepisodeRow":[{"id":1,"start_level":1,"end_level":8,"episode_text_title":101,"episode_text":102,"episode_text_eng":102},{"id":2,"start_level":9,"end_level":9,"episode_text_title":101,"episode_text":-999,"episode_text_eng":-999}]})";
  t["imgsetH"] = "{\"listimgsetHRow\":[" + ImageSetRow(1, {1}) + "," + ImageSetRow(2, {1, 3, 5}) + "," +
                 ImageSetRow(3, {901}) + "," + ImageSetRow(4, {902}) + "," + ImageSetRow(5, {902, 999}) + "," +
                 ImageSetRow(6, {999}) + "," + ImageSetRow(7, {903}) + "," + ImageSetRow(8, {904}) + "," +
                 ImageSetRow(9, {902}, 201, 202) + "," + ImageSetRow(10, {902}, -999, 203) + "]}";
  t["stageH"] = "{\"liststageHRow\":[" + StageRow(1, 1, "3_300") + "," + StageRow(2, 2, "6_321") + "," +
                StageRow(3, 3, "0_000") + "," + StageRow(4, 4, "3_021") + "," + StageRow(5, 5, "3_021") + "," +
                StageRow(6, 6, "3_021") + "," + StageRow(7, 7, "4_031") + "," + StageRow(8, 8, "9_900") + "," +
                StageRow(9, 9, "3_021") + "," + StageRow(10, 10, "3_021") + "]}";
  t["music"] = R"({"listmusicRow":[{"id":1,"music_title":101,"artist_name":102,"music":"bgm_01"}]})";
  t["subtitle"] = R"({"listsubtitleRow":[]})";
  // 90033: the start banner's label; 90005: OK; 201-203: the clear popup's stories of stages 9 and 10.
  t["stringtable"] =
      R"({"liststringtableRow":[{"id":101,"kor":"a","en":"a"},{"id":102,"kor":"b","en":"b"},{"id":90033,"kor":"c","en":"c"},)"
      R"({"id":90005,"kor":"확인","en":"OK"},)"
      R"({"id":201,"kor":"숲의 노래","en":"Forest song","jp":"森の歌"},{"id":202,"kor":"새들이 노래해요.","en":"Birds sing.","jp":"鳥が歌う。"},)"
      R"({"id":203,"kor":"제목 없는 이야기","en":"A story without a title"}]})";
  t["share"] = R"({"listshareRow":[]})";
  return t;
}

// The tables once per process; later calls do nothing.
inline void LoadStageTablesOnce() { LoadTablesOnce(TablesFrom(StageTables())); }

inline std::shared_ptr<Engine::SpriteAsset> MakeSprite(const std::string& name, float w, float h) {
  auto sprite = std::make_shared<Engine::SpriteAsset>();
  sprite->name = name;
  sprite->frame.width = w;
  sprite->frame.height = h;
  return sprite;
}

struct PieceSpec {
  const char* level;  // "e", "h", "vh"
  int number;
  int x, y, w, h;
  bool sprite = true;
  bool icon = true;
};

// A synthetic stage object: the picture, the given pieces (and icons) and their rectangles;
// levels without a spec get rectangles of size 0 (no playable piece).
inline std::shared_ptr<StageDataBundle> SyntheticBundle(int map, const std::vector<PieceSpec>& pieces) {
  auto bundle = std::make_shared<StageDataBundle>();
  const std::string m = MapDataFile::MapString(map);
  bundle->spriteList.push_back(MakeSprite("H_" + m + "_o", 1250, 768));
  auto color = std::make_shared<Engine::TextureAsset>();
  color->name = "HideStage_" + std::to_string(map) + "_color";
  color->texture = 77;
  bundle->textureColor = color;
  std::map<std::string, std::vector<std::string>> entries;
  // A level with pieces lists every number (unspecified ones as a 1 x 1 corner without a
  // sprite); a level without any has an empty list.
  for (const auto& p : pieces)
    if (entries[p.level].empty())
      entries[p.level].assign(std::string(p.level) == "vh" ? 2 : 8, "{\"w\":1,\"h\":1,\"x\":1249,\"y\":767}");
  for (const auto& p : pieces) {
    const std::string name = "H_" + m + "_" + p.level + "_" + std::to_string(p.number);
    if (p.sprite) bundle->spriteList.push_back(MakeSprite(name, static_cast<float>(p.w), static_cast<float>(p.h)));
    if (p.icon) bundle->spriteList.push_back(MakeSprite(name + "_a", 40, 40));
    entries[p.level][p.number] = "{\"w\":" + std::to_string(p.w) + ",\"h\":" + std::to_string(p.h) +
                                 ",\"x\":" + std::to_string(p.x) + ",\"y\":" + std::to_string(p.y) + "}";
  }
  auto text = [&](const char* level) {
    std::string out = "{\"filename\":\"" + m + "_" + level + "\",\"list\":[";
    for (size_t i = 0; i < entries[level].size(); ++i) out += (i ? "," : "") + entries[level][i];
    return out + "]}";
  };
  bundle->easyJson = text("e");
  bundle->hardJson = text("h");
  bundle->veryHardJson = text("vh");
  return bundle;
}

// A stage object read from the tiny pack's generated authoring folder (sprite sizes from the
// sheet, the three rectangle texts as they are); none when the picture is not there.
inline std::shared_ptr<StageDataBundle> TinyBundle(int map) {
  const std::string folder = TinyGen() + "/Resource/hidestage_" + std::to_string(map);
  const std::string base = folder + "/HideStage_" + std::to_string(map);
  if (!std::filesystem::exists(base + ".asset")) return nullptr;
  auto sheet = Engine::Json::Parse(ReadText(base + "_sprites.sheet.json"));
  if (!sheet) return nullptr;
  auto bundle = std::make_shared<StageDataBundle>();
  for (const auto& s : (*sheet)["sprites"])
    bundle->spriteList.push_back(MakeSprite(s["name"].get<std::string>(), s["w"].get<float>(), s["h"].get<float>()));
  auto color = std::make_shared<Engine::TextureAsset>();
  color->texture = 5;
  bundle->textureColor = color;
  bundle->easyJson = ReadText(base + "_easy.json");
  bundle->hardJson = ReadText(base + "_hard.json");
  bundle->veryHardJson = ReadText(base + "_veryhard.json");
  return bundle;
}

// Picture 902: the very hard piece 0 covers the top-left 500 x 500 (piece 1 has no sprite);
// hard pieces 0-2 lie inside it, hard 3 only touches its right edge, hard 4 is small and far.
inline std::vector<PieceSpec> Map902() {
  return {{"vh", 0, 0, 0, 500, 500},          {"vh", 1, 900, 0, 100, 100, false},
          {"h", 0, 10, 10, 100, 100},         {"h", 1, 200, 200, 100, 100},
          {"h", 2, 400, 400, 150, 150},       {"h", 3, 500, 0, 100, 100},
          {"h", 4, 1000, 600, 40, 30},        {"h", 5, 0, 450, 100, 100},
          {"h", 6, 450, 0, 100, 100},         {"h", 7, 100, 100, 10, 10}};
}
// Picture 903: both very hard pieces cover the whole picture, so no hard piece ever fits.
inline std::vector<PieceSpec> Map903() {
  std::vector<PieceSpec> p{{"vh", 0, 0, 0, 1250, 768}, {"vh", 1, 0, 0, 1250, 768}};
  for (int i = 0; i < 8; ++i) p.push_back({"h", i, i * 150, 100, 100, 100});
  return p;
}
// Picture 904: easy 0 has no rectangle, easy 1 no icon, easy 2-7 are fine.
inline std::vector<PieceSpec> Map904() {
  std::vector<PieceSpec> p{{"e", 1, 0, 0, 100, 100, true, false}};
  for (int i = 2; i < 8; ++i) p.push_back({"e", i, i * 150, 300, 100, 100});
  PieceSpec noRect{"e", 0, 0, 0, 0, 0};
  p.push_back(noRect);
  return p;
}

// Sprites of the screen skin: any name resolves to a 64 x 64 sprite (there are no textures).
class SkinResolver final : public Engine::AssetResolver {
 public:
  std::shared_ptr<Engine::Asset> Resolve(const Engine::AssetRef& ref) override {
    if (ref.kind != Engine::AssetRef::Kind::Sprite) return nullptr;
    return MakeSprite(ref.name, 64, 64);
  }
};

// The stage scene's documents: its own folder, then the popup folder (the scene nests the popup
// stack).
class StagePrefabSource final : public Engine::PrefabSource {
 public:
  std::optional<Text> Read(std::string_view name) override {
    for (auto& folder : _folders)
      if (auto text = folder.Read(name)) return text;
    return std::nullopt;
  }

 private:
  std::vector<Engine::FolderPrefabSource> _folders{
      Engine::FolderPrefabSource(std::string(TUFFLE_SOURCE_DIR) + "/content/Resource/ingame"),
      Engine::FolderPrefabSource(std::string(TUFFLE_SOURCE_DIR) + "/content/Resource/popup")};
};

struct StageScene : ::testing::Test {
  Engine::ScopedApp app;
  std::vector<std::string> requested;       // stage objects asked for, in order
  std::vector<long long> requestFrames;     // the frame of each request
  std::vector<std::string> effects;         // sound effects played
  int clearPopups = 0;
  std::shared_ptr<Engine::RecordingAnalytics> analytics = std::make_shared<Engine::RecordingAnalytics>();
  std::unique_ptr<ScopedStageServices> services;
  std::vector<std::function<void()>> pauses;  // the pause popups asked for: their on-hide actions
  std::unique_ptr<ScopedStageServices> withPause;

  // The pause popup is recorded in `pauses` instead of shown.
  void UsePausePopup() {
    StageServices s = GetStageServices();
    s.showPausePopup = [this](std::function<void()> onHidden) { pauses.push_back(std::move(onHidden)); };
    withPause = std::make_unique<ScopedStageServices>(std::move(s));
  }

  void SetUp() override {
    Engine::InstallSettings(std::make_unique<Engine::MemorySettingsStore>());
    Engine::Settings().SetInt("tutorial_normal", 1);
    LoadStageTablesOnce();
    Engine::RegisterUiComponents();
    RegisterFrameUiComponents();  // the stage screen's localized labels
    RegisterStageComponents();
    Engine::Scenes().SetPrefabSource(std::make_shared<StagePrefabSource>());
    Engine::Scenes().SetAssetResolver(std::make_shared<SkinResolver>());
    StageServices s;
    s.loadStageObject = [this](const std::string& name, StageObjectCallback done) {
      requested.push_back(name);
      requestFrames.push_back(Engine::App().GetTime().frameCount());
      const int map = std::stoi(name.substr(std::string("HideStage_").size()));
      std::shared_ptr<const StageDataBundle> bundle;
      if (map == 902) bundle = SyntheticBundle(902, Map902());
      else if (map == 901) bundle = SyntheticBundle(901, {});
      else if (map == 903) bundle = SyntheticBundle(903, Map903());
      else if (map == 904) bundle = SyntheticBundle(904, Map904());
      else if (map != 999) bundle = TinyBundle(map);
      // The archives answer on a later frame.
      Engine::MainThread::Post([done, bundle] { done(bundle); });
    };
    s.playEffect = [this](const std::string& name) { effects.push_back(name); };
    s.showClearPopup = [this] { ++clearPopups; };
    services = std::make_unique<ScopedStageServices>(std::move(s));
    AnalyticsManager::Reset();
    AnalyticsManager::SetSink(analytics);
    AnalyticsManager::Init({});
    Engine::MainThread::Drain();
  }
  void TearDown() override {
    withPause.reset();
    services.reset();
    AnalyticsManager::Reset();
    Engine::MainThread::Clear();
  }

  // Opens the stage of `level` with the record at `highest`, and runs until its set-up is done
  // (or has failed). Answers the controller.
  IngameManager* Open(int level, int highest = -1) {
    auto& record = MyInfo::Instance().account();
    record.highestLevel = highest < 0 ? level : highest;
    record.selectLevel = level;
    record.isClearedNewLevel = false;
    EXPECT_TRUE(Engine::Scenes().LoadScene("03_Ingame"));
    for (int i = 0; i < 600; ++i) {
      app->RunFrames(1);
      auto state = StageAutomation::State();
      if (state != StageAutomation::StageState::SettingUp && state != StageAutomation::StageState::NoStage) break;
    }
    return IngameManager::InstanceIfAny();
  }
  void Frames(int n) { app->RunFrames(n); }
  // A tap at a screen point: down and up are seen in two frames; the click lands in the second.
  void Tap(Engine::Vector2 at) {
    app->GetInput().Push(Engine::InputEvent::Touch(Engine::InputEvent::Type::TouchDown, 0, at));
    app->GetInput().Push(Engine::InputEvent::Touch(Engine::InputEvent::Type::TouchUp, 0, at));
    app->RunFrames(2);
  }
  std::vector<std::string> PieceNames(const IngameManager& m) {
    std::vector<std::string> names;
    for (const auto& s : m.pieceSpriteList()) names.push_back(s->name);
    return names;
  }
};

}  // namespace WenloSoft::Testing
