// The title's boot on the tiny pack: how long the company card stays, the content chain's order,
// the preload with its progress bar, the languages' pictures and animations, the touch rule,
// the back key, and a boot that cannot go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "TitleFixture.h"
#include "data/WLDataManager.h"
#include "frame/Loading.h"
#include "frame/ObjectPoolManager.h"
#include "frame/popups/PopupOk.h"
#include "frame/popups/PopupSingleton.h"
#include "frame/popups/Popupend.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace WenloSoft::Testing {
namespace {

// The company card stays 1.5 s and until the content chain is done, whichever comes later; the
// loading screen follows at once.
TEST_F(TitleFixture, TheCompanyCardStaysAtLeastOneAndAHalfSecondsAndUntilTheChainIsDone) {
  struct Case {
    double chainSeconds;
    double loadingAt;
  };
  for (const Case c : {Case{0.4, 1.5}, Case{5.0, 5.0}}) {
    SCOPED_TRACE(c.chainSeconds);
    PrepareContent();
    HoldChain(c.chainSeconds);
    InitScreen* title = Open();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->eStep, Step::APPLE_CI);
    EXPECT_TRUE(title->_objAppleCI->activeSelf());
    auto loading = Until(Step::LOADING_SCREEN);
    ASSERT_TRUE(loading);
    // The step comes in the first frame at or after the later of the two (one frame of 1/60 s).
    EXPECT_GE(*loading - started, c.loadingAt - 1e-9);
    EXPECT_LE(*loading - started, c.loadingAt + kFrame + 1e-9);
    EXPECT_EQ(title->_appleWaitCount, 2);
    EXPECT_FALSE(title->_objAppleCI->activeSelf());
    EXPECT_TRUE(title->_objLoadingScreen->activeSelf());
  }
}

// The chain's steps run one after the other with their lines, before the loading screen's.
TEST_F(TitleFixture, TheContentChainWritesItsStepsInOrderBeforeTheLoadingScreen) {
  Engine::LogCapture log;
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(Until(Step::TOUCH_SCREEN));
  const std::vector<std::string> steps = {"제이슨 버전 체크 시작",
                                          "제이슨 에셋번들 다운로드 시작",
                                          "wldata 및 gameconfig 불러오기",
                                          "리소스 번들 설정",
                                          "리소스 버전체크 시작",
                                          "리소스 에셋번들 다운로드",
                                          "Sound 정보 가져오기",
                                          "InitScreen: step 2",
                                          "유저 정보 가져오기",
                                          "InitScreen: step 4"};
  std::vector<std::string> seen;
  for (const std::string& line : log.Texts(Engine::LogLevel::Info))
    if (std::find(steps.begin(), steps.end(), line) != steps.end()) seen.push_back(line);
  EXPECT_EQ(seen, steps);
  EXPECT_TRUE(ContentChain::IsDone());
}

// The bar starts at 0.3 and steps once per episode row to 1.0; each row's lobby item is parked
// under its name, and the touch screen shows after the last.
TEST_F(TitleFixture, TheLoadingScreenParksOneLobbyItemPerEpisodeRowAndStepsItsBar) {
  InitScreen* title = Open();
  ASSERT_NE(title, nullptr);
  struct Seen {
    float value;
    Step step;
  };
  std::vector<Seen> seen;
  title->_sliderProgress->onValueChanged.AddListener([&](float v) { seen.push_back({v, title->eStep}); });
  ASSERT_TRUE(Until(Step::TOUCH_SCREEN));
  const size_t rows = WLDataManager::Instance().GetepisodeDatabase().listepisodeRow().size();
  ASSERT_GE(rows, 2u);
  ASSERT_EQ(seen.size(), rows + 1);
  EXPECT_FLOAT_EQ(seen[0].value, 0.3f);
  for (size_t n = 1; n <= rows; ++n) {
    EXPECT_NEAR(seen[n].value, 0.3 + 0.7 * static_cast<double>(n) / static_cast<double>(rows), 1e-6) << n;
    EXPECT_EQ(seen[n].step, Step::LOADING_SCREEN) << "the bar steps on the loading screen";
    EXPECT_TRUE(ObjectPoolManager::Instance()->Find("LobbyItem_" + std::to_string(n))) << n;
  }
  EXPECT_FLOAT_EQ(seen.back().value, 1.0f);
  EXPECT_TRUE(title->_objTouchScreen->activeSelf());
  EXPECT_FALSE(title->_objLoadingScreen->activeSelf());
}

// A lobby item whose archive is gone: one line names it, the others are parked, the bar still
// reaches 1.0 and the touch screen shows.
TEST_F(TitleFixture, AMissingLobbyItemIsLoggedAndThePreloadGoesOn) {
  const std::string copy = ::testing::TempDir() + "title_missing_item";
  std::filesystem::remove_all(copy);
  std::filesystem::copy(data, copy, std::filesystem::copy_options::recursive);
  std::filesystem::remove(copy + "/AssetBundles/Android/lobbyitem_2");
  UseData(copy);
  Engine::LogCapture log;
  InitScreen* title = Open();
  ASSERT_NE(title, nullptr);
  ASSERT_TRUE(Until(Step::TOUCH_SCREEN));
  size_t missing = 0;
  for (const std::string& line : log.Texts(Engine::LogLevel::Error))
    if (line.find("InitScreen: the lobby item") != std::string::npos) {
      ++missing;
      EXPECT_NE(line.find("\"LobbyEpisodeScrollItem_2\""), std::string::npos) << line;
    }
  EXPECT_EQ(missing, 1u);
  EXPECT_TRUE(ObjectPoolManager::Instance()->Find("LobbyItem_1"));
  EXPECT_FALSE(ObjectPoolManager::Instance()->Find("LobbyItem_2"));
  EXPECT_TRUE(ObjectPoolManager::Instance()->Find("LobbyItem_3"));
  EXPECT_FLOAT_EQ(title->_sliderProgress->GetValue(), 1.0f);
}

// The display language, stored or (at the first start) from the system, picks the pictures and
// both animations before the loading screen shows.
TEST_F(TitleFixture, TheLanguageChoosesThePicturesAndBothAnimations) {
  struct Case {
    std::optional<E_LanguageIndex> stored;
    std::vector<std::string> system;
    E_LanguageIndex language;
    const char* loading;
    const char* touch;
    int slot;
  };
  const Case cases[] = {
      {E_LanguageIndex::RU, {"ko-KR"}, E_LanguageIndex::RU, "showEN", "show2_EN", 0},
      {E_LanguageIndex::KOR, {}, E_LanguageIndex::KOR, "show_KR", "show2_KR", 1},
      {E_LanguageIndex::ZH_HANT, {}, E_LanguageIndex::ZH_HANT, "show_Cn_2", "show2_Cn_2", 4},
      {std::nullopt, {"ja-JP"}, E_LanguageIndex::JP, "show_JP", "show2_JP", 2},
      {std::nullopt, {"zh-Hans-CN"}, E_LanguageIndex::ZH_HANS, "show_Cn_1", "show2_Cn_1", 3},
      {std::nullopt, {"tr-TR"}, E_LanguageIndex::TR, "showEN", "show2_EN", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.language));
    Engine::InstallSettings(std::make_unique<Engine::MemorySettingsStore>());
    if (c.stored) Engine::Settings().SetInt(LocalizationProperties::PREF_KEY, static_cast<int>(*c.stored));
    Engine::SystemLanguage::SetOverride(c.system);
    LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::NONE);
    InitScreen* title = Open();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(Until(Step::LOADING_SCREEN));
    EXPECT_EQ(CurrentLanguage(), c.language) << "set before the first picture";
    EXPECT_EQ(title->_aniDesc->GetCurrentStateInfo().name, c.loading);
    ASSERT_NE(title->_imgDesc->GetSprite(), nullptr);
    EXPECT_EQ(title->_imgDesc->GetSprite()->name, "title_desc_" + std::to_string(c.slot));
    EXPECT_EQ(title->_imgLogo->GetSprite()->name, "title_bi_" + std::to_string(c.slot));
    ASSERT_TRUE(Until(Step::TOUCH_SCREEN));
    EXPECT_EQ(title->_playTouchScreenAniName, c.touch);
    EXPECT_EQ(title->_aniTouchScreen->GetCurrentStateInfo().name, c.touch);
    EXPECT_EQ(title->_imgTapToStart->GetSprite()->name, "title_tap_" + std::to_string(c.slot));
    if (!c.stored) {
      EXPECT_EQ(Engine::Settings().GetInt(LocalizationProperties::PREF_KEY, -1), static_cast<int>(c.language))
          << "the language from the system is stored";
    }
  }
}

// A touch while the touch animation runs only takes it to its end; the next starts the change
// to the lobby; later touches start nothing more.
TEST_F(TitleFixture, TheFirstTouchFinishesTheAnimationAndTheSecondEntersTheLobbyOnce) {
  PrepareContent();
  HoldChain(0);
  InitScreen* title = Open();
  ASSERT_NE(title, nullptr);
  ASSERT_TRUE(Until(Step::TOUCH_SCREEN));
  Frames(3);
  ASSERT_FALSE(title->_isPlayTouchScreenAni) << "the touch animation is still running";
  TapTouchScreen();
  EXPECT_TRUE(title->_isPlayTouchScreenAni);
  EXPECT_GE(title->_aniTouchScreen->GetCurrentStateInfo().normalizedTime, 0.99f);
  EXPECT_FALSE(title->_isWaitStartAD);
  Frames(120);
  EXPECT_EQ(Engine::Scenes().activeSceneName(), "01_Title") << "the first touch does not leave";
  EXPECT_FALSE(Loading::isShow());

  TapTouchScreen();
  EXPECT_TRUE(title->_isWaitStartAD);
  EXPECT_TRUE(Loading::isShow()) << "the scene change's touch block is up";
  const double entered = Now();
  title->OnClickTouchScreen();  // a third touch, as the button would pass it
  Frames(30);
  title->OnClickTouchScreen();
  for (int i = 0; i < 180 && Engine::Scenes().activeSceneName() != "02_Lobby"; ++i) Frames(1);
  ASSERT_EQ(Engine::Scenes().activeSceneName(), "02_Lobby");
  // One change: a frame, the load, one second; a restarted change would come later.
  EXPECT_LE(Now() - entered, 1.0 + 4 * kFrame);
}

// The back key: on the touch screen it asks the exit question and takes it away again; on the
// company card it only closes an OK popup; while the loading overlay shows it does nothing.
TEST_F(TitleFixture, TheBackKeyOnTheTitle) {
  PrepareContent();
  HoldChain(0.2);
  InitScreen* title = Open();
  ASSERT_NE(title, nullptr);
  PopupSingleton& popups = *PopupSingleton::Instance();
  auto showing = [&popups]() -> std::string {
    AbstractPopup* popup = popups.currentPopup();
    if (!popup || popup->IsHide()) return "none";
    return dynamic_cast<Popupend*>(popup) ? "Popupend" : dynamic_cast<PopupOk*>(popup) ? "PopupOk" : "other";
  };
  Frames(2);
  Back();
  Frames(30);
  EXPECT_EQ(showing(), "none") << "no exit question on the company card";
  popups.ShowOK("a message", {});
  Frames(60);
  ASSERT_EQ(showing(), "PopupOk");
  Back();
  Frames(60);
  EXPECT_EQ(showing(), "none") << "the OK popup closes";

  ASSERT_TRUE(Until(Step::TOUCH_SCREEN));
  Back();
  Frames(60);
  EXPECT_EQ(showing(), "Popupend");
  Back();
  Frames(60);
  EXPECT_EQ(showing(), "none");

  Loading::SetTouchBlock(true);
  Frames(2);
  Back();
  Frames(60);
  EXPECT_EQ(showing(), "none") << "ignored while the loading overlay shows";
}

// A content step that fails would hold the title on its card for ever: the reason goes to the
// boot-failure handler once, and the title stays where it is.
TEST_F(TitleFixture, ABootThatCannotGoOnReportsItsReasonOnce) {
  std::vector<std::string> reasons;
  InitScreen::SetBootFailureHandler([&](const std::string& reason) { reasons.push_back(reason); });
  HoldChain(0.3, false, "the data table \"common\" cannot be loaded");
  InitScreen* title = Open();
  ASSERT_NE(title, nullptr);
  Frames(60 * 3);
  ASSERT_EQ(reasons.size(), 1u);
  EXPECT_EQ(reasons[0], "the data table \"common\" cannot be loaded");
  EXPECT_EQ(title->eStep, Step::APPLE_CI);
  EXPECT_EQ(title->_appleWaitCount, 1) << "only the card's timer counted";
}

}  // namespace
}  // namespace WenloSoft::Testing
