// The standard popups from their real screens: the OK message box (OK runs the action, the back
// key and a second use do not), the exit question (No, Yes, the lobby's drag switch), the
// wallpaper popup (its picture, achievement and sound) and the credit line; texts come from
// the string table in the current language.
#include <gtest/gtest.h>

#include <map>

#include "PopupFixture.h"
#include "frame/popups/PopupCI.h"
#include "frame/popups/PopupDone.h"
#include "frame/SceneElements.h"
#include "frame/popups/PopupOk.h"
#include "frame/popups/Popupend.h"
#include "frame/ui/WLText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/LocalizationProperties.h"
#include "player/MyInfo.h"
#include "player/ProgressReporter.h"

namespace WenloSoft::Testing {
namespace {

// The demo pack's eight tables, once per process (the tables are process-wide).
void LoadDemoTablesOnce() { LoadTablesOnce(RepositoryTable); }

std::string Label(Engine::Text* text) {
  return text ? text->text : "<no label>";
}

struct StandardPopups : PopupFixture {
  std::vector<std::string> reports;
  ProgressReporter previousReporter;

  void SetUp() override {
    // The lobby's wallpaper set: two thumbnails in a sheet of their own archive.
    std::string sheet = R"({"texture":"thumbs","sprites":[{"name":"thumbnail_a","x":0,"y":0,"w":4,"h":4},
                                                         {"name":"thumbnail_b","x":4,"y":0,"w":4,"h":4}]})";
    std::string set = R"({"type":"Sprites","sprites":[{"sprite":"thumbnail_a"},{"sprite":"thumbnail_b"}]})";
    extraArchives.push_back(ArchiveSpec{"wallpaperimages",
                                        {},
                                        {{"thumbs.ktx2", Ktx2Picture(8, 4)},
                                         {"thumbs.sheet.json", Bytes(sheet)},
                                         {"WallpaperImages.asset", Bytes(set)}},
                                        {"thumbnail_a", "thumbnail_b"}});
    PopupFixture::SetUp();
    LoadDemoTablesOnce();
    LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::ENG);
    PopupDone::lobbyWallpaperImages.clear();
    previousReporter = SetProgressReporter([this](const std::string& id, ProgressDone ok, ProgressDone) {
      reports.push_back(id);
      if (ok) ok();
    });
  }
  void TearDown() override {
    SetProgressReporter(previousReporter);
    Popupend::lobbyDragSwitch = {};
    PopupDone::lobbyWallpaperImages.clear();
    LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::NONE);
    PopupFixture::TearDown();
  }
  template <class P>
  P* ShowAndSettle() {
    P* popup = nullptr;
    Stack().Show<P>({}, [&](P* p) { popup = p; });
    for (int i = 0; i < 60 && (!popup || Stack().isTouchBlockShow()); ++i) Frames(1);
    return popup;
  }
  int Count(const std::string& effect) {
    return static_cast<int>(std::count(effects.begin(), effects.end(), effect));
  }
};

TEST_F(StandardPopups, OkRunsTheActionTheBackKeyAndTheNextUseDoNot) {
  int first = 0, second = 0;
  Stack().ShowOK("first message", [&] { ++first; });
  Frames(30);
  PopupOk* ok = Stack().Get<PopupOk>();
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(Label(ok->_textMessage), "first message");
  EXPECT_EQ(Label(ok->_textOK), "OK");
  EXPECT_FALSE(ok->destroyAfterUse);
  EXPECT_EQ(ok->ePopupShowType(), E_PopupShowType::NONE_HIDE);

  ok->_butttonOk->onClick.Invoke();
  EXPECT_EQ(first, 1);
  EXPECT_FALSE(ok->gameObject()->activeSelf()) << "OK hides at once";
  EXPECT_EQ(Count("menu_select"), 1);

  // A second use with its own label: the first action is gone.
  Stack().ShowOK("second", "Fine", [&] { ++second; });
  Frames(30);
  EXPECT_EQ(Stack().Get<PopupOk>(), ok) << "reused";
  EXPECT_EQ(Label(ok->_textOK), "Fine");
  ok->_butttonOk->onClick.Invoke();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);

  // The back key (as every scene's manager offers it) closes it without its action.
  Stack().ShowOK("third", [&] { ++second; });
  Frames(30);
  EXPECT_EQ(Label(ok->_textOK), "OK") << "the label is the localized OK again";
  PressBack();
  Frames(1);  // the key is down for this frame; nothing in this scene takes it
  ASSERT_TRUE(Stack().OfferBackButton());
  Frames(30);
  EXPECT_FALSE(ok->gameObject()->activeSelf());
  EXPECT_EQ(second, 1);

  // The title's back key closes it with its action.
  Stack().ShowOK("fourth", [&] { ++second; });
  Frames(30);
  const int sounds = Count("menu_select");
  ok->Close();
  EXPECT_EQ(second, 2);
  EXPECT_FALSE(ok->gameObject()->activeSelf());
  EXPECT_EQ(Count("menu_select"), sounds) << "no sound";
}

TEST_F(StandardPopups, TextsAreTheCurrentLanguages) {
  struct Case {
    E_LanguageIndex language;
    const char* ok;
    const char* yes;
    const char* question;
  };
  for (const Case c : {Case{E_LanguageIndex::KOR, "확인", "예", "게임을 종료하시겠어요?"},
                       Case{E_LanguageIndex::JP, "確認", "はい", "ゲームを終了しますか？"},
                       Case{E_LanguageIndex::RU, "ОК", "Да", "Выйти из игры?"}}) {
    SCOPED_TRACE(static_cast<int>(c.language));
    LocalizationProperties::SetcurrentLanguage(c.language);
    Stack().ShowOK("-", {});
    Frames(30);
    EXPECT_EQ(Label(Stack().Get<PopupOk>()->_textOK), c.ok);
    EXPECT_EQ(Stack().Get<PopupOk>()->_textOK->font, LocalizationProperties::GetFont(c.language));
    Stack().HideAll();
    Popupend* end = ShowAndSettle<Popupend>();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(Label(end->_yesButtonText), c.yes);
    Engine::Text* question = FindComponent<Engine::Text>(*end->gameObject(), "_textMessage");
    EXPECT_EQ(Label(question), c.question);
    end->HideImmediately();
    Frames(1);
  }
}

TEST_F(StandardPopups, TheExitQuestionStopsTheLobbyDragWhileItShows) {
  std::vector<bool> drag;
  Popupend::lobbyDragSwitch = [&](bool enable) { drag.push_back(enable); };
  // Outside the lobby the switch is left alone.
  Popupend* end = ShowAndSettle<Popupend>();
  ASSERT_NE(end, nullptr);
  end->_buttonNo->onClick.Invoke();
  Frames(30);
  EXPECT_TRUE(drag.empty());
  EXPECT_EQ(Stack().Get<Popupend>(), nullptr) << "made for each show, gone when hidden";

  OpenScene("02_Lobby");
  end = ShowAndSettle<Popupend>();
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(drag, std::vector<bool>{false});
  PressBack();
  Frames(1);
  ASSERT_TRUE(Stack().OfferBackButton());
  EXPECT_EQ(drag, (std::vector<bool>{false, true}));
  Frames(30);
  EXPECT_EQ(Stack().currentPopup(), nullptr);
  EXPECT_FALSE(app->quitRequested());

  end = ShowAndSettle<Popupend>();
  ASSERT_NE(end, nullptr);
  end->_buttonYes->onClick.Invoke();
  EXPECT_TRUE(app->quitRequested());
  EXPECT_EQ(Count("menu_select"), 2) << "No and Yes play it; the back key's hide does not";
}

TEST_F(StandardPopups, TheWallpaperPopupShowsTheFinishedEpisodesPicture) {
  MyInfo::Instance().account().highestLevel =
      13;  // the third episode (six levels each): episode 2 was finished
  ASSERT_EQ(MyInfo::Instance().account().highestEpisode(), 3);
  PopupDone* done = ShowAndSettle<PopupDone>();
  ASSERT_NE(done, nullptr);
  ASSERT_EQ(PopupDone::lobbyWallpaperImages.size(), 2u) << "the set was loaded for the lobby";
  EXPECT_TRUE(done->_imgThumb->gameObject()->activeSelf());
  EXPECT_EQ(done->_imgThumb->GetSprite(), PopupDone::lobbyWallpaperImages[1]);
  EXPECT_EQ(reports, std::vector<std::string>{"TUFFLE_Ep2"});
  EXPECT_EQ(Count("tf_get_wallpaper"), 1);
  EXPECT_FALSE(done->_btnClose->gameObject()->activeSelf());
  EXPECT_EQ(Label(FindComponent<Engine::Text>(*done->_btnGet->gameObject(), "Text")), "Get");
  EXPECT_FALSE(app->GetInput().multiTouchEnabled());

  done->_btnGet->onClick.Invoke();
  Frames(1);
  EXPECT_EQ(Stack().currentPopup(), nullptr);
  EXPECT_EQ(Stack().Get<PopupDone>(), nullptr);
  MyInfo::Instance().account().highestLevel = 1;
}

TEST(PopupCredit, TheLineFollowsTheSystemLanguage) {
  struct Case {
    const char* tag;
    const char* line;
  };
  for (const Case c : {Case{"id-ID", PopupCI::CREDIT_REGIONAL}, Case{"th", PopupCI::CREDIT_REGIONAL},
                       Case{"zh-Hant-TW", PopupCI::CREDIT_REGIONAL},
                       Case{"zh-Hans-CN", PopupCI::CREDIT_DEFAULT}, Case{"ko-KR", PopupCI::CREDIT_KOREA},
                       Case{"en", PopupCI::CREDIT_DEFAULT}, Case{"", PopupCI::CREDIT_DEFAULT}}) {
    EXPECT_EQ(PopupCI::CreditLine(c.tag), c.line) << c.tag;
  }
}

}  // namespace
}  // namespace WenloSoft::Testing
