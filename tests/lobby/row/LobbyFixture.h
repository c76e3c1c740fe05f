// The lobby tests' world: the game's real lobby scene ("02_Lobby" from content/Resource) with its
// popup stack, over a packaged-data folder whose "lobbyitems" archive holds the generator's item
// templates (LobbyEpisodeScrollItem_<n>, as tuffle-contentgen writes them) and whose "popups"
// archive holds the standard popups. The tables have 32 episode rows of eight levels (1-8,
// 9-16, ..., 241-248) with the coming-soon row 32 (level 249). Effects played by the lobby are
// recorded (PopupFixture); the clock is the manual one (60 frames a second).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "contentgen/LobbyArt.h"
#include "data/DataFixture.h"
#include "data/WLDataManager.h"
#include "frame/GlobalManager.h"
#include "frame/ObjectPoolManager.h"
#include "frame/popups/PopupFixture.h"
#include "frame/ui/FrameUiComponents.h"
#include "lobby/EpisodeLevelInfo.h"
#include "lobby/EpisodeLevelNumber.h"
#include "lobby/LobbyEpisodeScroll.h"
#include "lobby/LobbyEpisodeScrollItem.h"
#include "lobby/LobbyUI.h"
#include "lobby/PopupEpisode.h"
#include "platform/device/NetworkProbe.h"
#include "platform/services/AnalyticsSink.h"
#include "player/LocalizationProperties.h"
#include "player/MyInfo.h"
#include "services/AnalyticsManager.h"

namespace WenloSoft::Testing {

inline constexpr int kEpisodes = 32;  // the last one is the coming-soon row
inline constexpr int kLevelsPerEpisode = 8;

inline TableTexts LobbyTables() {
  TableTexts texts = SmallTables();
  std::string episodes = R"({"listepisodeRow":[)";
  for (int id = 1; id <= kEpisodes; ++id) {
    const int start = (id - 1) * kLevelsPerEpisode + 1;
    const int end = id == kEpisodes ? start : start + kLevelsPerEpisode - 1;
    episodes += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) + R"(,"start_level":)" +
                std::to_string(start) + R"(,"end_level":)" + std::to_string(end) +
                R"(,"episode_text_title":101,"episode_text":102})";
  }
  texts["episode"] = episodes + "]}";
  texts["stringtable"] = R"({"liststringtableRow":[
    {"id":101,"kor":"숲","en":"The Forest","jp":"森","zh_hans":"森林","zh_hant":"森林","vi":"rừng","pt":"floresta","idn":"hutan","es":"bosque","ru":"лес","tr":"orman"},
    {"id":102,"kor":"나무들","en":"The trees whisper.","jp":"木","zh_hans":"树","zh_hant":"樹","vi":"cây","pt":"árvores","idn":"pohon","es":"árboles","ru":"деревья","tr":"ağaçlar"},
    {"id":90012,"kor":"새로운 이야기가 곧 찾아와요","en":"A new story is coming soon","jp":"新しい物語がまもなく登場","zh_hans":"新的故事即将到来","zh_hant":"新的故事即將到來","vi":"Câu chuyện mới sắp ra mắt","pt":"Uma nova história chega em breve","idn":"Kisah baru segera hadir","es":"Muy pronto, una nueva historia","ru":"Новая история уже скоро","tr":"Yeni bir hikâye çok yakında"},
    {"id":12008,"kor":"에피소드 {0}","en":"Episode {0}","jp":"エピソード{0}","zh_hans":"第{0}集","zh_hant":"第{0}集","vi":"Tập {0}","pt":"Episódio {0}","idn":"Episode {0}","es":"Episodio {0}","ru":"Эпизод {0}","tr":"Bölüm {0}"}]})";
  return texts;
}

inline void EnsureLobbyTables() {
  WLDataManager& data = WLDataManager::Instance();
  if (data.isLoadComplete()) return;
  ScopedTextAssets assets(LobbyTables());
  data.LoadAllData(nullptr);
  ASSERT_TRUE(data.isLoadComplete());
}

// The record of a player whose highest level is `highest`, looking at `selectLevel` in
// `selectEpisode` (0: the episode of the highest level).
inline void SetRecord(int highest, int selectLevel = 0, int selectEpisode = 0) {
  AccountProperties& record = MyInfo::Instance().account();
  record.highestLevel = highest;
  record.selectLevel = selectLevel > 0 ? selectLevel : highest;
  record.selectEpisode = selectEpisode > 0 ? selectEpisode : record.highestEpisode();
  record.watchEpisodeVideo = kEpisodes;  // no intro video in the way unless a test says so
  record.isClearedNewLevel = false;
}

struct LobbyFixture : PopupFixture {
  std::shared_ptr<Engine::RecordingAnalytics> analytics = std::make_shared<Engine::RecordingAnalytics>();
  // Episodes whose item the archive leaves out; set before SetUp.
  std::set<int> missingItems;

  void SetUp() override {
    EnsureLobbyTables();
    ArchiveSpec items{"lobbyitems", {}, {}, {}};
    for (int n = 1; n <= kEpisodes; ++n) {
      if (missingItems.count(n)) continue;
      Contentgen::EpisodePlan plan;
      plan.id = n;
      plan.comingSoon = n == kEpisodes;
      items.files["LobbyEpisodeScrollItem_" + std::to_string(n) + ".prefab"] =
          Bytes(Engine::Json::Write(Contentgen::LobbyItemPrefab(plan, true)));
    }
    extraArchives.push_back(items);
    extraTemplates.emplace_back("PopupEpisode", ReadSourceFile("content/Resource/popup/PopupEpisode.prefab"));
    PopupFixture::SetUp();
    AnalyticsManager::Reset();
    AnalyticsManager::SetSink(analytics);
    Engine::NetworkProbe::SetReachabilityOverride(Engine::NetworkReachability::Reachable);
    RegisterSceneFlowComponents();
    RegisterFrameUiComponents();
    RegisterLobbyComponents();
    RegisterPopupEpisodeComponents();
    LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::ENG);
  }
  void TearDown() override {
    Engine::Scenes().Shutdown();
    LobbyMenus::Instance().openMoreUI = {};
    LobbyMenus::Instance().openMenu = {};
    Engine::NetworkProbe::SetReachabilityOverride(std::nullopt);
    AnalyticsManager::Reset();
    LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::NONE);
    PopupFixture::TearDown();
  }

  // Opens the lobby scene, lets its overlay fade and its row open, and enters it.
  void OpenLobby() {
    auto source = std::make_shared<Engine::MemoryPrefabSource>();
    source->Add("PopupSingleton", ReadSourceFile("content/Resource/popup/PopupSingleton.prefab"));
    source->Add("02_Lobby", ReadSourceFile("content/Resource/lobbyscene/02_Lobby.prefab"));
    Engine::Scenes().SetPrefabSource(source);
    ASSERT_TRUE(Engine::Scenes().LoadScene("02_Lobby"));
    Frames(60);
    ASSERT_NE(GlobalManager::InstanceIfAny(), nullptr);
    ASSERT_NE(Scroll(), nullptr);
  }

  // The next lobby on the same scene: the items parked, then the row built again.
  void Rebuild() {
    Lobby()->Close();
    Lobby()->Initilize();
    Frames(30);
  }

  GlobalManager& Manager() { return *GlobalManager::InstanceIfAny(); }
  LobbyUI* Lobby() {
    Engine::GameObject* o = Engine::Scenes().FindPath("LobbyUI");
    return o ? o->GetComponent<LobbyUI>() : nullptr;
  }
  LobbyEpisodeScroll* Scroll() {
    LobbyUI* lobby = Lobby();
    return lobby ? lobby->gameObject()->GetComponentInChildren<LobbyEpisodeScroll>(true) : nullptr;
  }
  EpisodeLevelInfo& Panel() { return *Scroll()->_levelInfo; }
  LobbyEpisodeScrollItem& Item(int episode) {
    LobbyEpisodeScrollItem* item = Scroll()->ItemOf(episode);
    EXPECT_NE(item, nullptr) << "episode " << episode;
    return *item;
  }
  static bool Shows(Engine::GameObject* o) { return o && o->activeInHierarchy(); }
  bool Played(const std::string& effect) const {
    return std::count(effects.begin(), effects.end(), effect) > 0;
  }
  // The places (from 1) of the selected numbers.
  std::vector<int> SelectedPlaces() {
    std::vector<int> places;
    const auto& numbers = Panel().numbers();
    for (size_t i = 0; i < numbers.size(); ++i)
      if (numbers[i]->isSelected()) places.push_back(static_cast<int>(i) + 1);
    return places;
  }
};

}  // namespace WenloSoft::Testing
