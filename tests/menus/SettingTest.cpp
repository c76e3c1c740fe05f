// The settings menu in the lobby: every opening starts on the language page and each section
// button shows its own page; choosing a language relabels the screen at once and moves the mark;
// the sliders store the options and the music warning follows the music volume; the track list
// marks the stored choice, plays and stores a new one; the achievements and cloud buttons sign in
// first, and a failed sign-in or an offline device leaves the menu where it was.
#include <gtest/gtest.h>

#include <set>

#include "SettingFixture.h"
#include "frame/sound/WLBGMPlayer.h"
#include "frame/sound/WLSound.h"
#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace WenloSoft {
namespace {

using Testing::SettingFixture;

struct Setting : SettingFixture {
  void SetUp() override {
    SettingFixture::SetUp();
    OpenLobby(3);
  }
  // The live cells of a list, by row.
  template <class Item>
  std::map<int, Item*> Cells(SettingScrollView* view) {
    std::map<int, Item*> cells;
    view->list()->ForEachLiveCell(
        [&](Engine::GameObject& cell, int row) { cells[row] = cell.GetComponent<Item>(); });
    return cells;
  }
  std::map<int, SettingLanguageScrollItem*> LanguageCells() {
    return Cells<SettingLanguageScrollItem>(Menu().GetLanguageMenu()->scrollView);
  }
  std::map<int, SettingBGMScrollItem*> TrackCells() {
    return Cells<SettingBGMScrollItem>(Menu().GetSettingsBGMMenu()->scrollView);
  }
  // The rows whose cell shows the selected mark (and not the unselected one).
  template <class Item>
  static std::vector<int> Marked(const std::map<int, Item*>& cells) {
    std::vector<int> rows;
    for (auto& [row, cell] : cells) {
      EXPECT_NE(cell->goOn->activeSelf(), cell->goOff->activeSelf()) << "row " << row << " shows one mark";
      if (cell->goOn->activeSelf()) rows.push_back(row);
    }
    return rows;
  }
  std::string Label(const char* path) {
    Engine::GameObject* element = Menu().gameObject()->FindChild(path);
    return element ? element->GetComponent<Engine::Text>()->text : "<none>";
  }
};

TEST_F(Setting, EveryOpeningStartsOnTheLanguagePageAndEachButtonShowsItsOwn) {
  const struct {
    Engine::Button* MoreSetting::*button;
    int page;
    bool sound;
  } cases[] = {{&MoreSetting::btnAudio, MoreSetting::AUDIO, true},
               {&MoreSetting::btnBGM, MoreSetting::BGM, false},
               {&MoreSetting::btnLanguage, MoreSetting::LANGUAGE, true}};
  OpenSettings();
  EXPECT_EQ(ShownPages(), std::vector<int>{MoreSetting::LANGUAGE});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    const int sounds = Count("menu_select");
    ASSERT_TRUE((Menu().*c.button)->Click());
    EXPECT_EQ(ShownPages(), std::vector<int>{c.page});
    EXPECT_EQ(Menu().selectedContents, Page(c.page));
    for (Engine::Button* section : {Menu().btnLanguage, Menu().btnAudio, Menu().btnBGM})
      EXPECT_EQ(section->gameObject()->FindChild("goSelected")->activeSelf(), section == Menu().*c.button);
    EXPECT_EQ(Count("menu_select"), sounds + (c.sound ? 1 : 0));
  }
  // A page left open does not survive closing the menu.
  ASSERT_TRUE(Menu().btnAudio->Click());
  ASSERT_TRUE(Menu().btnBack->Click());
  EXPECT_FALSE(Menu().IsShowSelf());
  EXPECT_TRUE(Manager().isLobby);
  OpenSettings();
  EXPECT_EQ(ShownPages(), std::vector<int>{MoreSetting::LANGUAGE});
}

TEST_F(Setting, ChoosingALanguageRelabelsTheScreenAtOnceAndMovesTheMark) {
  OpenSettings();
  auto cells = LanguageCells();
  ASSERT_EQ(cells.size(), 5u) << "the rows that fit the view";
  EXPECT_EQ(cells[0]->txtLang->text, "English");
  EXPECT_EQ(cells[3]->txtLang->text, "한국어");
  EXPECT_EQ(Marked(cells), std::vector<int>{0});
  EXPECT_EQ(Label("Title"), "Settings");

  ASSERT_TRUE(cells[3]->btnSelect->Click());
  EXPECT_EQ(LocalizationProperties::currentLanguage(), E_LanguageIndex::KOR);
  EXPECT_EQ(Engine::Settings().GetInt(LocalizationProperties::PREF_KEY, -1), 1);
  EXPECT_EQ(Count("menu_select"), 1);
  EXPECT_EQ(Marked(LanguageCells()), std::vector<int>{3});
  EXPECT_EQ(Label("Title"), "설정") << "a label on screen";
  EXPECT_EQ(Label("btnAudio/Text"), "소리");
  // The track list, bound while English was current, shows its names in Korean when it opens.
  ASSERT_TRUE(Menu().btnBGM->Click());
  Frames(1);
  EXPECT_EQ(TrackCells()[0]->txtName->text, "랜덤 재생");

  // The language already current changes nothing but redraws the marks.
  ASSERT_TRUE(Menu().btnLanguage->Click());
  cells = LanguageCells();
  cells[0]->goOn->SetActive(true);
  cells[0]->goOff->SetActive(false);
  ASSERT_TRUE(cells[3]->btnSelect->Click());
  EXPECT_EQ(LocalizationProperties::currentLanguage(), E_LanguageIndex::KOR);
  EXPECT_EQ(Marked(LanguageCells()), std::vector<int>{3});
}

TEST_F(Setting, TheSlidersStoreTheOptionsAndTheWarningFollowsTheMusicVolume) {
  OptionProperties& option = MyInfo::Instance().option();
  option.bgmVolume = 0.6f;
  option.effectVolume = 0.3f;
  OpenSettings();
  ASSERT_TRUE(Menu().btnAudio->Click());
  auto* audio = dynamic_cast<SettingsAudio*>(Page(MoreSetting::AUDIO));
  ASSERT_NE(audio, nullptr);
  EXPECT_FLOAT_EQ(audio->sliderBGM->GetValue(), 0.6f);
  EXPECT_FLOAT_EQ(audio->sliderEffect->GetValue(), 0.3f);
  EXPECT_FLOAT_EQ(Engine::Settings().GetFloat(OptionProperties::KEY_BGM_VOLUME, -1), 0.6f)
      << "stored on opening";
  EXPECT_FLOAT_EQ(Engine::Settings().GetFloat(OptionProperties::KEY_EFFECT_VOLUME, -1), 0.3f);
  EXPECT_FALSE(audio->goWarning->activeSelf());

  const struct {
    Engine::Slider* SettingsAudio::*slider;
    float value;
    bool warning;
  } moves[] = {{&SettingsAudio::sliderBGM, 0, true},
               {&SettingsAudio::sliderEffect, 0.25f, true},
               {&SettingsAudio::sliderBGM, 0.5f, false},
               {&SettingsAudio::sliderEffect, 0, false}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.value);
    (audio->*m.slider)->SetValue(m.value);
    const bool music = m.slider == &SettingsAudio::sliderBGM;
    EXPECT_FLOAT_EQ(music ? option.bgmVolume : option.effectVolume, m.value);
    EXPECT_FLOAT_EQ(Engine::Settings().GetFloat(
                        music ? OptionProperties::KEY_BGM_VOLUME : OptionProperties::KEY_EFFECT_VOLUME, -1),
                    m.value);
    EXPECT_EQ(audio->goWarning->activeSelf(), m.warning);
  }
  // A music volume of 0 stored before shows the warning on opening.
  ASSERT_TRUE(Menu().btnBGM->Click());
  audio->sliderBGM->SetValue(0);
  ASSERT_TRUE(Menu().btnAudio->Click());
  EXPECT_TRUE(audio->goWarning->activeSelf());
}

TEST_F(Setting, TheTrackListMarksTheStoredChoiceAndAClickPlaysAndStoresIt) {
  struct Case {
    int stored;
    std::vector<int> marked;
  };
  for (const Case& c : {Case{-1, {}}, Case{0, {0}}, Case{2, {2}}}) {
    SCOPED_TRACE(c.stored);
    MyInfo::Instance().option().selectedBGMIndex = c.stored;
    OpenSettings();
    ASSERT_TRUE(Menu().btnBGM->Click());
    Frames(1);
    auto cells = TrackCells();
    ASSERT_EQ(cells.size(), 4u) << "the random row and the three music rows";
    EXPECT_EQ(cells[0]->txtName->text, "Random");
    EXPECT_EQ(cells[2]->txtName->text, "solo") << "music row 2's title";
    EXPECT_EQ(Marked(cells), c.marked);
    for (auto& [row, cell] : cells) {
      EXPECT_TRUE(cell->goStereo->activeSelf());
      EXPECT_FALSE(cell->goLock->activeSelf());
    }
    Menu().Hide();
  }
  OpenSettings();
  ASSERT_TRUE(Menu().btnBGM->Click());
  Frames(1);
  WLBGMPlayer* music = WLSound::Instance()->bgmPlayer();
  ASSERT_NE(music, nullptr);
  // A music row plays its own track; the random row draws one of the three, anew on every click.
  const std::set<std::string> tracks{"bgm_01", "bgm_02", "bgm_03"};
  Engine::App().GetRandom().SetSeed(7);
  std::set<std::string> drawn;
  for (int row : {3, 0, 0, 0, 0, 0, 0, 0, 0}) {
    SCOPED_TRACE(row);
    music->nowBGMName.clear();
    ASSERT_TRUE(TrackCells()[row]->btnSelect->Click());
    if (row == 3) {
      EXPECT_EQ(music->nowBGMName, "bgm_03");
    }
    EXPECT_EQ(tracks.count(music->nowBGMName), 1u) << "a track plays at once";
    if (row == 0) drawn.insert(music->nowBGMName);
    EXPECT_EQ(MyInfo::Instance().option().selectedBGMIndex, row);
    EXPECT_EQ(Engine::Settings().GetInt(OptionProperties::KEY_SELECTED_BGM_INDEX, -5), row);
    EXPECT_EQ(Marked(TrackCells()), std::vector<int>{row});
  }
  EXPECT_GT(drawn.size(), 1u) << "eight random draws among three tracks were all the same";
}

// The achievements and cloud buttons: signed in or not, a sign-in that fails, an offline device.
TEST_F(Setting, TheAchievementsAndCloudButtonsSignInFirstAndFailuresLeaveTheMenuAsItWas) {
  using C = Engine::GameServiceCall;
  struct Case {
    const char* what;
    bool cloud;     // the cloud button, else the achievements button
    bool signedIn;  // before the press
    bool online;
    bool signInFails;
    // What follows.
    bool screenShown;  // the achievements screen asked for / the cloud page shown
    const char* message;
  };
  const std::string connect = "Could not connect to Google Play Games.";
  const std::string network = "Please check your network connection.";
  for (const Case& c : {Case{"achievements, signed in", false, true, true, false, true, ""},
                        Case{"achievements, signs in", false, false, true, false, true, ""},
                        Case{"achievements, sign-in fails", false, false, true, true, false, connect.c_str()},
                        Case{"achievements, offline", false, true, false, false, false, network.c_str()},
                        Case{"cloud, signed in", true, true, true, false, true, ""},
                        Case{"cloud, signs in", true, false, true, false, true, ""},
                        Case{"cloud, sign-in fails", true, false, true, true, false, connect.c_str()},
                        Case{"cloud, offline", true, false, false, false, false, network.c_str()}}) {
    SCOPED_TRACE(c.what);
    WLGpgs::Instance()->Reset();
    UseService(std::make_unique<Engine::TestGameService>(folder.File(std::string("s-") + c.what)));
    if (c.signedIn) SignIn();
    if (c.signInFails) testService->FailNext(C::SignIn, 1, "no account");
    Online(c.online);
    OpenSettings();
    ASSERT_TRUE(Menu().btnAudio->Click());
    const int sounds = Count("menu_select");
    const int signIns = testService->CallCount(C::SignIn);
    ASSERT_TRUE((c.cloud ? Menu().btnReset : Menu().btnAchievements)->Click());
    EXPECT_EQ(Count("menu_select"), sounds + 1);
    Settle();
    EXPECT_FALSE(Manager().IsLoadingShown());
    EXPECT_EQ(WLGpgs::Instance()->IsLogin(), c.signedIn || (c.online && !c.signInFails));
    EXPECT_EQ(testService->CallCount(C::SignIn), signIns + (!c.signedIn && c.online ? 1 : 0));
    if (c.cloud) {
      EXPECT_EQ(ShownPages(), std::vector<int>{c.screenShown ? MoreSetting::RESET : MoreSetting::AUDIO});
    } else {
      EXPECT_EQ(testService->CallCount(C::ShowAchievements), c.screenShown ? 1 : 0);
      EXPECT_EQ(ShownPages(), std::vector<int>{MoreSetting::AUDIO});
    }
    EXPECT_EQ(OkText(), c.message);
    if (auto* ok = dynamic_cast<PopupOk*>(Stack().currentPopup())) ok->Hide();
    Frames(30);
    Menu().Hide();
  }
}

}  // namespace
}  // namespace WenloSoft
