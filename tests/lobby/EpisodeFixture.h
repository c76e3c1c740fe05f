// The episode video's world: the popup fixture's stack and archive with the game's PopupEpisode
// screen, the content tables of a few episodes (installed once per test binary, as the tables
// are process-wide), a packaged-data folder whose "Memory" folder holds the tiny pack's real
// intro video of episode 1 and the faulty files of the other episodes, and the game's sound
// manager (its music player's volume is what the video silences).
//
// Episodes: 1 "movie_ep01" (the tiny pack's 2.5 s video at 12 frames a second); 2 "broken"
// (bytes that are no video); 3 "stalled" (a pipe nobody writes: never prepared); 4 "absent"
// (no file); 5 "../movie_ep01" (not a plain name); 6 "-999" (no video); 7 the coming-soon row.
// Subtitles of episode 1: 1.0-2.0 s "first line", 2.0-2.4 s "second line" (the two touch at
// 2.0 s: table order gives the first).
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "data/WLDataManager.h"
#include "frame/popups/PopupFixture.h"
#include "frame/sound/WLSound.h"
#include "frame/sound/WLSoundPlayerBase.h"
#include "frame/ui/FrameUiComponents.h"
#include "lobby/PopupEpisode.h"
#include "menus/VideoCaption.h"
#include "platform/device/Paths.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiServices.h"
#include "platform/video/VideoPlayerComponent.h"
#include "player/MyInfo.h"
#include "support/TestTables.h"

namespace WenloSoft::Testing {

inline std::map<std::string, std::string> EpisodeTables() {
  auto episode = [](int id, int start, int end, const char* movie) {
    return "{\"id\":" + std::to_string(id) + ",\"start_level\":" + std::to_string(start) +
           ",\"end_level\":" + std::to_string(end) +
           ",\"episode_text_title\":301,\"episode_text\":302,\"episode_text_eng\":303,\"intro_movie\":\"" +
           movie + "\"}";
  };
  std::map<std::string, std::string> t;
  t["common"] = R"({"listcommonRow":[{"id":1,"key":"hint_cooltime","value":10}]})";
  t["episode"] = "{\"listepisodeRow\":[" + episode(1, 1, 2, "movie_ep01") + "," + episode(2, 3, 3, "broken") +
                 "," + episode(3, 4, 4, "stalled") + "," + episode(4, 5, 5, "absent") + "," +
                 episode(5, 6, 6, "../movie_ep01") + "," + episode(6, 7, 7, "-999") + "," +
                 episode(7, 8, 8, "-999") + "]}";
  t["imgsetH"] = R"({"listimgsetHRow":[]})";
  t["stageH"] = R"({"liststageHRow":[]})";
  t["music"] = R"({"listmusicRow":[{"id":1,"music_title":301,"artist_name":302,"music":"bgm_01"}]})";
  t["subtitle"] =
      R"({"listsubtitleRow":[{"id":1,"episode":1,"sub_appear_time":10,"sub_remain_time":10,"sub_string":311},)"
      R"({"id":2,"episode":2,"sub_appear_time":0,"sub_remain_time":99,"sub_string":313},)"
      R"({"id":3,"episode":1,"sub_appear_time":20,"sub_remain_time":4,"sub_string":312}]})";
  t["stringtable"] =
      R"({"liststringtableRow":[{"id":301,"en":"Title","kor":"제목"},{"id":302,"en":"Text","kor":"글"},{"id":303,"en":"Eng"},)"
      R"({"id":311,"en":"first line","kor":"첫째 줄","jp":"一行目"},{"id":312,"en":"second line","kor":"둘째 줄"},)"
      R"({"id":313,"en":"another episode"},{"id":12024,"en":"Skip","kor":"건너뛰기"}]})";
  t["share"] = R"({"listshareRow":[]})";
  return t;
}

// The tables once per process; later calls do nothing.
inline void LoadEpisodeTablesOnce() {
  LoadTablesOnce(TablesFrom(EpisodeTables()));
}

struct EpisodeFixture : PopupFixture {
  std::string memory;
  WLSound* sound = nullptr;
  // Textures are made as a window's renderer makes them (the video's picture is uploaded).
  std::unique_ptr<Engine::Renderer> renderer = Engine::CreateNullRenderer();

  void SetUp() override {
    extraTemplates.emplace_back("PopupEpisode", ReadSourceFile("content/Resource/popup/PopupEpisode.prefab"));
    PopupFixture::SetUp();
    Engine::Ui().renderer = renderer.get();
    RegisterFrameUiComponents();
    RegisterPopupEpisodeComponents();
    LoadEpisodeTablesOnce();
    ASSERT_TRUE(WLDataManager::Instance().isLoadComplete());
    SetCurrentLanguage(E_LanguageIndex::ENG);
    memory = root + "/Memory";
    std::filesystem::create_directories(memory);
    const std::string tiny = std::string(TUFFLE_BINARY_DIR) + "/data/tiny/Memory/movie_ep01.mp4";
    ASSERT_TRUE(std::filesystem::exists(tiny))
        << "the tiny pack's intro video is built with the tests: " << tiny;
    std::filesystem::copy_file(tiny, memory + "/movie_ep01.mp4");
    WriteFile(memory + "/broken.mp4", "this is no video at all");
    ASSERT_EQ(::mkfifo((memory + "/stalled.mp4").c_str(), 0600), 0);
    Engine::Paths::SetDataFolder(root);
    auto& record = MyInfo::Instance().account();
    record.watchEpisodeVideo = 0;
    MyInfo::Instance().option().bgmVolume = 0.6f;
    sound = WLSound::Instance();
    sound->bgm().Setvolume(0.6f);
  }
  void TearDown() override {
    Engine::Paths::SetDataFolder("");
    PopupFixture::TearDown();
    Engine::Ui().renderer = nullptr;
  }
  static void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  PopupEpisode* Popup() { return Stack().Get<PopupEpisode>(); }
  bool Showing() {
    PopupEpisode* popup = Popup();
    return popup && !popup->IsHide();
  }
  // Opens the popup for the episode; completions are counted.
  void Open(int episode) {
    PopupEpisode::Open(episode, [this] { ++completions; });
  }
  // Runs frames until the video plays (at most a second).
  void UntilPlaying() {
    for (int i = 0; i < 60 && !(Popup() && Popup()->isPlaying()); ++i) Frames(1);
  }
  Engine::VideoPlayer& Player() { return Popup()->_videoPlayer->player(); }
  int completions = 0;
};

}  // namespace WenloSoft::Testing
