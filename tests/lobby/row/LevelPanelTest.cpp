// The level panel under the focused episode (EpisodeLevelInfo with its EpisodeLevelNumbers) and
// the lobby's move on after a clear: the selection rule, the open and locked looks, touches,
// the texts in the display language, the numbers' timed appearance with its cancelling, and
// MoveNextLevel inside an episode or after its last level (the episode-complete popup first).
#include <gtest/gtest.h>

#include "frame/popups/PopupDone.h"
#include "lobby/row/LobbyFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace WenloSoft {
namespace {

using Testing::SetRecord;

struct LevelPanel : Testing::LobbyFixture {
  std::vector<bool> OpenLooks() {
    std::vector<bool> open;
    for (EpisodeLevelNumber* number : Panel().numbers()) open.push_back(number->isOpen());
    return open;
  }
  // Frames until every number in use has appeared, recording the frame (from the start) at which
  // each became visible; -1 for one that never did within `frames`.
  std::vector<int> AppearanceFrames(int frames) {
    const auto& numbers = Panel().numbers();
    std::vector<int> seen(numbers.size(), -1);
    for (int f = 1; f <= frames; ++f) {
      Frames(1);
      for (size_t i = 0; i < numbers.size(); ++i)
        if (seen[i] < 0 && numbers[i]->gameObject()->activeInHierarchy() &&
            numbers[i]->_canvasGroup->alpha == 1)
          seen[i] = f;
    }
    return seen;
  }
};

TEST_F(LevelPanel, TheSelectionFollowsTheRecordsSelectedLevel) {
  // Episode 2 holds levels 9 to 16; the player has reached level 12.
  struct Case {
    int selectLevel;
    std::vector<int> selectedPlaces;
    int selectedLevel;
  };
  const Case cases[] = {
      {12, {4}, 12},  // inside the episode
      {20, {8}, 16},  // the episode lies behind the player: its last level
      {5, {}, -1},    // the episode lies ahead: nothing
  };
  SetRecord(12, 12, 2);
  OpenLobby();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selectLevel);
    MyInfo::Instance().account().selectLevel = c.selectLevel;
    Panel().Refresh(2);
    ASSERT_EQ(Panel().numbers().size(), 8u);
    EXPECT_EQ(SelectedPlaces(), c.selectedPlaces);
    EXPECT_EQ(Panel().selectedLevel(), c.selectedLevel);
    EXPECT_EQ(OpenLooks(), (std::vector<bool>{true, true, true, true, false, false, false, false}));
    for (size_t i = 0; i < 8; ++i) {
      EXPECT_EQ(Panel().numbers()[i]->realLevel(), static_cast<int>(9 + i));
      EXPECT_EQ(Panel().numbers()[i]->_txtLevelOpen->text, std::to_string(i + 1));
    }
  }
}

TEST_F(LevelPanel, NumbersAreReusedAcrossRefreshes) {
  SetRecord(20, 20, 3);
  OpenLobby();
  std::set<EpisodeLevelNumber*> made(Panel().numbers().begin(), Panel().numbers().end());
  for (int episode : {1, 2, 5, 3}) Panel().Refresh(episode);
  std::set<EpisodeLevelNumber*> now(Panel().numbers().begin(), Panel().numbers().end());
  EXPECT_EQ(now, made);
  Panel().Refresh(32);  // coming soon: the panel hides and keeps its numbers
  EXPECT_FALSE(Panel().gameObject()->activeSelf());
}

TEST_F(LevelPanel, OnlyOpenNumbersTakeATouchAndTheTouchedOneIsPlayed) {
  SetRecord(12, 12, 2);
  OpenLobby();
  Frames(90);  // every number has appeared
  const auto& numbers = Panel().numbers();
  EXPECT_FALSE(numbers[5]->_btnLevel->Click()) << "level 14 is locked";
  EXPECT_EQ(Panel().selectedLevel(), 12);

  effects.clear();
  ASSERT_TRUE(numbers[1]->_btnLevel->Click());
  EXPECT_TRUE(Played("menu_select"));
  EXPECT_EQ(Panel().selectedLevel(), 10);
  EXPECT_EQ(SelectedPlaces(), std::vector<int>{2});
  ASSERT_TRUE(Item(2)._btnEnter->Click());
  EXPECT_EQ(MyInfo::Instance().account().selectLevel, 10);
  EXPECT_TRUE(Manager().isChangeScene);
}

TEST_F(LevelPanel, TextsFollowTheDisplayLanguage) {
  SetRecord(12, 12, 2);
  OpenLobby();
  struct Case {
    E_LanguageIndex language;
    const char* number;
    const char* title;
    bool largeTitleFrame;
  };
  const Case cases[] = {
      {E_LanguageIndex::ENG, "Episode 2", "The Forest", false},
      {E_LanguageIndex::KOR, "에피소드 2", "숲", false},
      {E_LanguageIndex::JP, "エピソード2", "森", true},
      {E_LanguageIndex::ZH_HANT, "第2集", "森林", true},
      {E_LanguageIndex::RU, "Эпизод 2", "лес", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    LocalizationProperties::SetcurrentLanguage(c.language);
    Lobby()->RefreshLanguage();
    EXPECT_EQ(Panel()._txtEpisode->text, c.number);
    EXPECT_EQ(Panel()._txtEpisodeTitle->text, c.title);
    EXPECT_EQ(Shows(Lobby()->_imgTitleDescLarge->gameObject()), c.largeTitleFrame);
    EXPECT_EQ(Shows(Lobby()->_imgTitleDesc->gameObject()), !c.largeTitleFrame);
  }
}

TEST_F(LevelPanel, AnImpossibleEpisodeIsLoggedAndLeavesTheTexts) {
  SetRecord(12, 12, 2);
  OpenLobby();
  Panel()._episode = 0;
  Panel().RefreshLanguage();
  EXPECT_TRUE(log->Contains("episode 0 is impossible"));
  EXPECT_EQ(Panel()._txtEpisode->text, "Episode 2");
}

TEST_F(LevelPanel, NumbersAppearAFifthOfASecondApartAndAStopCancelsTheRest) {
  SetRecord(12, 12, 2);
  OpenLobby();
  Panel().Refresh(2);
  EXPECT_EQ(Panel().ShowNumberBySequence(), 8);
  // In frames of 1/60 s: the first at the next frame, then every 12 frames; the eighth 1.4 s in.
  EXPECT_EQ(AppearanceFrames(100), (std::vector<int>{1, 12, 24, 36, 48, 60, 72, 84}));

  // A stopped number stays invisible; the others keep their times.
  Panel().Refresh(2);
  Panel().ShowNumberBySequence();
  Panel().numbers()[6]->StopAni();
  EXPECT_EQ(AppearanceFrames(100), (std::vector<int>{1, 12, 24, 36, 48, 60, -1, 84}));

  // A refresh half a second in stops the whole sequence.
  Panel().Refresh(2);
  Panel().ShowNumberBySequence();
  std::vector<int> seen = AppearanceFrames(30);
  Panel().Refresh(2);
  std::vector<int> later = AppearanceFrames(90);
  EXPECT_EQ(seen, (std::vector<int>{1, 12, 24, -1, -1, -1, -1, -1}));
  EXPECT_EQ(later, std::vector<int>(8, -1)) << "no timer of the stopped sequence fires";
}

TEST_F(LevelPanel, TheLobbysOpeningHidesTheNumbersAndTheyComeBackOneByOne) {
  SetRecord(12, 12, 2);
  OpenLobby();
  Lobby()->PlayInitAni();
  for (EpisodeLevelNumber* number : Panel().numbers()) EXPECT_FALSE(number->gameObject()->activeSelf());
  EXPECT_EQ(AppearanceFrames(100), (std::vector<int>{1, 12, 24, 36, 48, 60, 72, 84}));
  EXPECT_FALSE(Shows(Lobby()->gameObject()->FindChild("StartBtn")));
}

TEST_F(LevelPanel, AClearInsideAnEpisodeSelectsTheNextLevelWithoutAPopup) {
  SetRecord(3, 3, 1);  // level 2 was just cleared
  MyInfo::Instance().account().isClearedNewLevel = true;
  OpenLobby();
  EXPECT_FALSE(MyInfo::Instance().account().isClearedNewLevel);
  EXPECT_EQ(Stack().currentPopup(), nullptr);
  EXPECT_EQ(Scroll()->currentEpisode(), 1);
  EXPECT_EQ(SelectedPlaces(), std::vector<int>{3});
  EXPECT_EQ(Panel().selectedLevel(), 3);
  EXPECT_TRUE(Panel().numbers()[2]->isOpen());
  EXPECT_FALSE(Played("tf_move_theme"));
}

TEST_F(LevelPanel, AClearOfAnEpisodesLastLevelShowsTheEpisodePopupThenMovesOn) {
  SetRecord(9, 9, 1);  // level 8, the last of episode 1, was just cleared
  MyInfo::Instance().account().isClearedNewLevel = true;
  OpenLobby();
  auto* done = dynamic_cast<PopupDone*>(Stack().currentPopup());
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(Scroll()->currentEpisode(), 1) << "the focus waits for the popup";
  EXPECT_EQ(SelectedPlaces(), std::vector<int>{8});
  effects.clear();
  ASSERT_TRUE(done->_btnGet->Click());
  Frames(60);
  EXPECT_EQ(Scroll()->currentEpisode(), 2);
  EXPECT_TRUE(Played("tf_move_theme"));
  EXPECT_EQ(MyInfo::Instance().account().selectLevel, 9);
  EXPECT_EQ(SelectedPlaces(), std::vector<int>{1});
}

TEST_F(LevelPanel, TheBottomBarOpensTheMenusThatAreInstalled) {
  SetRecord(12);
  OpenLobby();
  effects.clear();
  ASSERT_TRUE(Lobby()->_btnSetting->Click());
  ASSERT_TRUE(Lobby()->_btnMusic->Click());
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "menu_select"), 2);
  EXPECT_TRUE(log->Contains("the More menu is not available"));
  EXPECT_TRUE(log->Contains("the music menu is not available"));
  EXPECT_TRUE(Shows(Lobby()->_goBottomBar));

  int frames = 0;
  std::vector<E_LobbyMenu> menus;
  LobbyMenus::Instance().openMoreUI = [&] { ++frames; };
  LobbyMenus::Instance().openMenu = [&](E_LobbyMenu menu) { menus.push_back(menu); };
  ASSERT_TRUE(Lobby()->_btnWallpaper->Click());
  ASSERT_TRUE(Lobby()->_btnMusic->Click());
  EXPECT_EQ(menus, (std::vector<E_LobbyMenu>{E_LobbyMenu::WALLPAPER, E_LobbyMenu::MUSIC}));
  ASSERT_TRUE(Lobby()->_btnSetting->Click());
  EXPECT_EQ(frames, 1);
  EXPECT_FALSE(Shows(Lobby()->_goBottomBar));
  LobbyMenus::Instance().showBottomBar(true);  // what the frame does when it closes
  EXPECT_TRUE(Shows(Lobby()->_goBottomBar));
}

}  // namespace
}  // namespace WenloSoft
