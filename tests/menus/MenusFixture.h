// The menus' world: the real lobby scene (content/Resource/lobbyscene with the More frame, the
// story page and the gallery nested in it) entered past its start button, the real popup stack
// with the game's standard popups in a test archive, a "gallery" archive holding the
// picture set "GalleryImages" (its sprites do not resolve here, which only leaves the
// thumbnails empty), the manual clock, an in-memory settings store and recorded analytics.
//
// Tables (once per test binary): episode 1 = levels 1-5, episode 2 = the coming-soon level 6;
// music rows 1-3 (titles 201, 203, 204; tracks "bgm_01" to "bgm_03"); the settings menu's own texts;
// stages 1-5 with picture sets 1-5 whose first pictures are 901-905. Stories: set 1 title 201
// "Title" + text 202 "one\ntwo\nthree"; set 2 no title (-999) + text 203 "solo"; set 3 title 201 +
// text 204 "a\n\nb" (an empty middle page); sets 4 and 5 as set 1.
// Stage objects answer at once from memory: picture 90k is 1250 x 768 with one piece sprite;
// pictures listed in missingPictures answer none.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "app/GameComponents.h"
#include "data/DataFixture.h"
#include "data/WLDataManager.h"
#include "frame/GlobalManager.h"
#include "frame/SceneChangeManager.h"
#include "frame/popups/PopupFixture.h"
#include "menus/GalleryDetailView.h"
#include "menus/MoreGallery.h"
#include "menus/MoreUI.h"
#include "platform/device/NetworkProbe.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/AnalyticsSink.h"
#include "player/LocalizationProperties.h"
#include "player/MyInfo.h"
#include "services/AnalyticsManager.h"
#include "stage/MapDataFile.h"
#include "stage/StageServices.h"

namespace WenloSoft::Testing {

inline std::string MenuImageSet(int id, int image, int title, int text) {
  std::string row = "{\"id\":" + std::to_string(id) + ",\"image_1\":" + std::to_string(image);
  for (int i = 2; i <= 15; ++i) row += ",\"image_" + std::to_string(i) + "\":-999";
  return row + ",\"after_text_title\":" + std::to_string(title) + ",\"after_text\":" + std::to_string(text) +
         "}";
}

// The game's own rows of these ids (content/tables/stringtable.json), comma-separated: the settings
// menu's labels, language names and messages.
inline constexpr int kSettingsStringIds[] = {
    12005, 12009, 12010, 12011, 12012, 12013, 12014, 12015, 12016, 12017, 12018, 12080, 12081,
    17006, 17007, 17008, 17009, 17500, 17501, 17502, 17503, 17504, 17505, 17506, 17507, 90001,
    90002, 90005, 90007, 90009, 90025, 90026, 90027, 90028, 90042, 90044, 90071};
template <size_t N>
inline std::string GameStringRows(const int (&ids)[N]) {
  std::istringstream table(ReadSourceFile("content/tables/stringtable.json"));
  std::string line, rows;
  while (std::getline(table, line)) {
    for (int id : ids) {
      if (line.rfind("{\"id\":" + std::to_string(id) + ",", 0) != 0) continue;
      if (!line.empty() && line.back() == ',') line.pop_back();
      rows += (rows.empty() ? "" : ",") + line;
    }
  }
  return rows;
}

inline TableTexts MenuTables() {
  TableTexts t = SmallTables();
  t["episode"] =
      R"({"listepisodeRow":[{"id":1,"start_level":1,"end_level":5,"wallpaper":"wp_ep01"},{"id":2,"start_level":6,"end_level":6}]})";
  t["music"] = R"({"listmusicRow":[{"id":1,"music_title":201,"artist_name":203,"music":"bgm_01"},)"
               R"({"id":2,"music_title":203,"artist_name":201,"music":"bgm_02"},)"
               R"({"id":3,"music_title":204,"artist_name":203,"music":"bgm_03"}]})";
  t["imgsetH"] = "{\"listimgsetHRow\":[" + MenuImageSet(1, 901, 201, 202) + "," +
                 MenuImageSet(2, 902, -999, 203) + "," + MenuImageSet(3, 903, 201, 204) + "," +
                 MenuImageSet(4, 904, 201, 202) + "," + MenuImageSet(5, 905, 201, 202) + "]}";
  std::string stages = "{\"liststageHRow\":[";
  for (int id = 1; id <= 5; ++id)
    stages += (id > 1 ? "," : "") + std::string("{\"id\":") + std::to_string(id) +
              ",\"imgset_id\":" + std::to_string(id) + ",\"diff_count_1\":\"3_300\"}";
  t["stageH"] = stages + "]}";
  t["stringtable"] = R"({"liststringtableRow":[{"id":201,"en":"Title"},{"id":202,"en":"one\ntwo\nthree"},)"
                     R"({"id":203,"en":"solo"},{"id":204,"en":"a\n\nb"},)" +
                     GameStringRows(kSettingsStringIds) + "]}";
  return t;
}

inline void EnsureMenuTables() {
  WLDataManager& data = WLDataManager::Instance();
  if (data.isLoadComplete()) return;
  ScopedTextAssets assets(MenuTables());
  data.LoadAllData(nullptr);
  ASSERT_TRUE(data.isLoadComplete());
}

inline std::shared_ptr<StageDataBundle> MenuPicture(int map) {
  auto bundle = std::make_shared<StageDataBundle>();
  auto plain = std::make_shared<Engine::SpriteAsset>();
  plain->name = "H_" + MapDataFile::MapString(map) + "_o";
  plain->frame.width = 1250;
  plain->frame.height = 768;
  bundle->spriteList.push_back(plain);
  auto color = std::make_shared<Engine::TextureAsset>();
  color->name = "HideStage_" + std::to_string(map) + "_color";
  color->texture = static_cast<Engine::TextureId>(map);
  color->width = 1250;
  color->height = 768;
  bundle->textureColor = color;
  return bundle;
}

// A "memory" archive with the memories' two picture sets for four episodes: "MemoryImages"
// (memory_k) and "MemoryPreviewImages" (three frames memory_preview_k_f and memory_locked_k per
// episode). Like the gallery's, its sprites do not resolve here.
inline ArchiveSpec MemoryArchive() {
  ArchiveSpec memory{"memory", {}, {}, {}};
  std::string list, frames, locked;
  for (int k = 1; k <= 4; ++k) {
    const std::string sep = k > 1 ? "," : "", n = std::to_string(k);
    list += sep + "{\"sprite\":\"memory_" + n + "\"}";
    locked += sep + "{\"sprite\":\"memory_locked_" + n + "\"}";
    frames += sep + "{\"sprites\":[";
    for (int f = 0; f < 3; ++f)
      frames +=
          (f ? "," : "") + std::string("{\"sprite\":\"memory_preview_") + n + "_" + std::to_string(f) + "\"}";
    frames += "]}";
  }
  memory.files["MemoryImages.asset"] = Bytes(R"({"type":"Sprites","sprites":[)" + list + "]}");
  memory.files["MemoryPreviewImages.asset"] = Bytes(R"({"type":"MemoryPreviewSprites","sprites":[)" + frames +
                                                    R"(],"disableSprites":[)" + locked + "]}");
  return memory;
}

struct MenusFixture : PopupFixture {
  Engine::ScriptedInput input;
  std::shared_ptr<Engine::RecordingAnalytics> analytics = std::make_shared<Engine::RecordingAnalytics>();
  std::set<int> missingPictures;
  std::vector<std::string> requestedPictures;
  std::unique_ptr<ScopedStageServices> services;

  void SetUp() override {
    ArchiveSpec gallery{"gallery", {}, {}, {}};
    std::string sprites;
    for (int k = 1; k <= 5; ++k)
      sprites += (k > 1 ? "," : "") + std::string("{\"sprite\":\"gallery_") + std::to_string(k) + "\"}";
    gallery.files["GalleryImages.asset"] = Bytes(R"({"type":"Sprites","sprites":[)" + sprites + "]}");
    extraArchives.push_back(gallery);
    // The wallpaper thumbnails and the music covers with their tracks' clip names.
    ArchiveSpec wallpapers{"wallpaperimages", {}, {}, {}};
    wallpapers.files["WallpaperImages.asset"] = Bytes(
        R"({"type":"Sprites","sprites":[{"sprite":"thumbnail_wp_ep01"},{"sprite":"thumbnail_wp_dlc_001"},)"
        R"({"sprite":"thumbnail_wp_dlc_002"},{"sprite":"thumbnail_wp_dlc_003"}]})");
    extraArchives.push_back(wallpapers);
    ArchiveSpec music{"musicimages", {}, {}, {}};
    music.files["MusicImages.asset"] = Bytes(
        R"({"type":"MusicImages","sprites":[{"sprite":"music_cover_1"},{"sprite":"music_cover_2"},)"
        R"({"sprite":"music_cover_3"}],"audioClips":[{"asset":"track_1"},{"asset":"track_2"},{"asset":"track_3"}]})");
    extraArchives.push_back(music);
    extraArchives.push_back(MemoryArchive());
    PopupFixture::SetUp();
    EnsureMenuTables();
    LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::ENG);
    AnalyticsManager::Reset();
    AnalyticsManager::SetSink(analytics);
    Engine::NetworkProbe::SetReachabilityOverride(Engine::NetworkReachability::Reachable);
    RegisterGameComponents();
    StageServices s;
    s.loadStageObject = [this](const std::string& name, StageObjectCallback done) {
      requestedPictures.push_back(name);
      const int map = std::stoi(name.substr(name.find('_') + 1));
      done(missingPictures.count(map) ? nullptr : MenuPicture(map));
    };
    services = std::make_unique<ScopedStageServices>(std::move(s));
    auto source = std::make_shared<Engine::MemoryPrefabSource>();
    source->Add("PopupSingleton", ReadSourceFile("content/Resource/popup/PopupSingleton.prefab"));
    for (const char* name : {"02_Lobby", "MoreUI", "MoreStory", "MoreGallery", "MoreWallpaper", "MoreMusic",
                             "MoreMemory", "MemoryDetailView", "MoreSetting"})
      source->Add(name, ReadSourceFile(std::string("content/Resource/lobbyscene/") + name + ".prefab"));
    Engine::Scenes().SetPrefabSource(source);
    app->GetInput().AddSource(&input);
  }
  void TearDown() override {
    app->GetInput().RemoveSource(&input);
    Engine::Scenes().Shutdown();
    services.reset();
    Engine::NetworkProbe::SetReachabilityOverride(std::nullopt);
    AnalyticsManager::Reset();
    LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::NONE);
    PopupFixture::TearDown();
  }

  // The lobby with `cleared` stages cleared, entered past its start button.
  // A second call loads the lobby again (a new frame, its picture sets empty).
  void OpenLobby(int cleared) {
    MyInfo::Instance().account().highestLevel = cleared + 1;
    MyInfo::Instance().account().selectLevel = cleared + 1;
    ASSERT_TRUE(Engine::Scenes().LoadScene("02_Lobby"));
    Frames(60);  // the lobby's overlay fades out
    Manager().OnClickStartBtn();
    ASSERT_FALSE(Manager().IsLoadingShown());
    ASSERT_NE(MoreUI::InstanceIfAny(), nullptr);
  }
  GlobalManager& Manager() { return *GlobalManager::InstanceIfAny(); }
  MoreUI& Frame() { return *MoreUI::InstanceIfAny(); }
  MoreGallery& Gallery() { return *Frame().GetGallery(); }
  GalleryDetailView& Viewer() { return *Gallery().detailView; }
  float ColumnX() { return Frame().transButtons->rectTransform().anchoredPosition().x; }
  // Opens the gallery from the column and runs frames until its picture set has arrived.
  void OpenGallery() {
    Frame().Show();
    Frames(13);
    Frame().OnClickButton(3);
    for (int i = 0; i < 30 && !Gallery().IsShowInHierachy(); ++i) Frames(1);
    ASSERT_TRUE(Gallery().IsShowInHierachy());
  }
  // Opens the viewer on carousel position `index` and runs its opening sequence to the end.
  void OpenViewer(int index) {
    Gallery().OnItemsClickedEvent(index, true);
    Frames(16);
  }
  // The back key goes down in the next frame, which then runs.
  void BackKey() {
    PressBack();
    Frames(1);
  }
  // Plays scripted input to its end (pixels, origin top-left).
  void Play() {
    for (int i = 0; i < 600 && input.Busy(); ++i) Frames(1);
    Frames(1);
  }
  void Swipe(Engine::Vector2 from, Engine::Vector2 to) {
    input.Drag(from, to, 0.2);
    Play();
  }
};

}  // namespace WenloSoft::Testing
