// The consent popup and the achievements screen with the real lobby, the popup stack and the
// game's own popup screens (content/Resource/popup): the consent rule at the start button,
// acceptance remembered across starts, refusal saving and quitting, the learn-more address,
// the achievements screen's list and the messages its statuses show in the lobby and nowhere
// else.
#include <gtest/gtest.h>

#include "data/GameConfig.h"
#include "data/WLStringIds.h"
#include "frame/GlobalManager.h"
#include "frame/SceneChangeManager.h"
#include "frame/SceneElements.h"
#include "frame/popups/PopupFixture.h"
#include "frame/ui/WLText.h"
#include "platform/device/NativeDialog.h"
#include "platform/device/NetworkProbe.h"
#include "platform/device/WebBrowser.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsManager.h"
#include "services/GameServiceWiring.h"
#include "services/GpgsFixture.h"
#include "services/PopupAchievements.h"
#include "services/PopupGDPR.h"

namespace WenloSoft {
namespace {

// Looks the text up in the loaded string table; an id without a row gives an empty text.
std::string Local(int32_t id) {
  const WLData_stringtableRow* row = WLDataManager::Instance().GetstringtableRow(id);
  return row ? row->GetLocalString() : std::string{};
}

// Joins the popup fixture to a game service on a temporary folder. The recorders for dialogs and
// the browser belong to Engine::Device once installed, and the plain pointers here are good until
// TearDown takes them out again.
struct ServiceScreens : Testing::PopupFixture {
  Engine::Testing::TempFolder serviceFolder;
  std::unique_ptr<Testing::ServiceScope> scope;
  Engine::RecordingNativeDialog* dialog = nullptr;
  Engine::RecordingWebBrowser* browser = nullptr;

  void SetUp() override {
    Testing::LoadGpgsTablesOnce();
    // The two screens are added before the base SetUp runs, so that their templates are in place
    // when it does its work.
    for (const char* name : {"PopupGDPR", "PopupAchievements"})
      extraTemplates.emplace_back(
          name, Testing::ReadSourceFile(std::string("content/Resource/popup/") + name + ".prefab"));
    PopupFixture::SetUp();
    LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::ENG);
    AnalyticsManager::Reset();
    AnalyticsManager::SetSink(std::make_shared<Engine::RecordingAnalytics>());
    // Fixes the answer about the network, so the results do not depend on the machine running the
    // tests.
    Engine::NetworkProbe::SetReachabilityOverride(Engine::NetworkReachability::Reachable);
    auto recorder = std::make_unique<Engine::RecordingNativeDialog>();
    dialog = recorder.get();
    Engine::Device::InstallDialog(std::move(recorder));
    auto web = std::make_unique<Engine::RecordingWebBrowser>();
    browser = web.get();
    Engine::Device::InstallBrowser(std::move(web));
    RegisterSceneFlowComponents();
    RegisterGameServiceComponents();
    Engine::MainThread::Clear();
    scope = std::make_unique<Testing::ServiceScope>(serviceFolder.Path());
    // Level 1 means that no episode is cleared yet.
    MyInfo::Instance().account().highestLevel = 1;
  }
  void TearDown() override {
    // The scenes go first, while the service, dialog and browser their objects may still use are
    // in place.
    Engine::Scenes().Shutdown();
    scope.reset();
    // The configuration is a singleton and would otherwise carry the region into the next test.
    GameConfig::Instance().isEU = false;
    Engine::Device::InstallBrowser(nullptr);
    Engine::Device::InstallDialog(nullptr);
    Engine::NetworkProbe::SetReachabilityOverride(std::nullopt);
    AnalyticsManager::Reset();
    LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::NONE);
    Engine::MainThread::Clear();
    PopupFixture::TearDown();
  }

  // A start of the lobby scene (its manager configures the service and reads the region).
  void OpenLobby() {
    // The lobby is built from the game's own prefab, so these tests also depend on the element
    // names and wiring in that content.
    auto source = std::make_shared<Engine::MemoryPrefabSource>();
    source->Add("PopupSingleton", Testing::ReadSourceFile("content/Resource/popup/PopupSingleton.prefab"));
    source->Add("02_Lobby", Testing::ReadSourceFile("content/Resource/lobbyscene/02_Lobby.prefab"));
    Engine::Scenes().SetPrefabSource(source);
    ASSERT_TRUE(Engine::Scenes().LoadScene("02_Lobby"));
    Frames(60);  // the lobby's overlay fades out
    ASSERT_EQ(SceneChangeManager::currentScene(), E_Scene::Lobby);
  }
  // Dereferences the instance without a check, so a scene that has a GlobalManager must be open.
  GlobalManager& Manager() { return *GlobalManager::InstanceIfAny(); }
  // A start of the lobby on a device of the consent region and a press of its start button:
  // the consent popup it shows, or none.
  PopupGDPR* StartInTheConsentRegion() {
    // Set before the lobby opens, because its manager reads the region as it starts.
    Engine::Settings().SetInt(PopupGDPR::KEY_IS_EU, 1);
    OpenLobby();
    Manager().OnClickStartBtn();
    Settle();
    return Current<PopupGDPR>();
  }
  // Also false when the manager has no block object at all.
  bool TouchBlocked() { return Manager().TouchBlockPopup && Manager().TouchBlockPopup->activeInHierarchy(); }
  // The service answers, then the stack settles (popups load from their archive over frames).
  void Settle() {
    // The first round delivers service answers that may open or close a popup, and the frames give
    // it time to load. The second round picks up what was asked of the service meanwhile, and two
    // more frames let the result take effect.
    scope->Settle();
    Frames(40);
    scope->Settle();
    Frames(2);
  }
  template <class P>
  P* Current() {
    // Null means either that no popup is on top or that it is of another type.
    return dynamic_cast<P*>(Stack().currentPopup());
  }
  static void Press(Engine::Button* button) {
    ASSERT_NE(button, nullptr);
    // Raises the click event directly, without a pointer or a hit test, so a button behind a touch
    // block would react as well.
    button->onClick.Invoke();
  }
};

TEST_F(ServiceScreens, TheStartButtonAsksForConsentOnlyInTheRegionUntilItIsGiven) {
  struct Case {
    const char* what;
    std::optional<int> isEU;       // the build's setting; none: the configuration's own value
    std::optional<int> gdprAgree;  // none: never answered
    bool asked;
  };
  // Outside the region the earlier answer does not matter. Inside it, an answer of 1 is the one
  // that stops the question; 0 is treated like no answer at all.
  for (const Case& c : {Case{"outside the region, never answered", 0, std::nullopt, false},
                        Case{"outside the region, declined before", 0, 0, false},
                        Case{"the configuration's own value", std::nullopt, std::nullopt, false},
                        Case{"in the region, accepted before", 1, 1, false},
                        Case{"in the region, never answered", 1, std::nullopt, true},
                        Case{"in the region, declined before", 1, 0, true}}) {
    SCOPED_TRACE(c.what);
    // The configuration and both keys still hold the previous case's values. Without this the
    // third case, which sets neither key, would inherit the 0 answers of the case before it.
    GameConfig::Instance().isEU = false;
    Engine::Settings().DeleteKey(PopupGDPR::KEY_IS_EU);
    Engine::Settings().DeleteKey(PopupGDPR::KEY_GDPR_AGREE);
    if (c.isEU) Engine::Settings().SetInt(PopupGDPR::KEY_IS_EU, *c.isEU);
    if (c.gdprAgree) Engine::Settings().SetInt(PopupGDPR::KEY_GDPR_AGREE, *c.gdprAgree);
    OpenLobby();
    // The rule is checked on its own before the press, then through what the button does, so the
    // two cannot drift apart.
    EXPECT_EQ(PopupGDPR::IsConsentNeeded(), c.asked);
    Manager().OnClickStartBtn();
    Settle();
    PopupGDPR* consent = Current<PopupGDPR>();
    EXPECT_EQ(consent != nullptr, c.asked);
    // Asked: the lobby waits behind the touch block; else it is entered at once.
    EXPECT_EQ(TouchBlocked(), c.asked);
    if (consent) {
      EXPECT_EQ(consent->ePopupShowType(), E_PopupShowType::FULL_HIDE);
      EXPECT_TRUE(consent->inTitleObj && consent->inTitleObj->activeInHierarchy());
      EXPECT_EQ(consent->text_title->text, Local(WLStringIds::CONSENT_TITLE));
      EXPECT_EQ(consent->text_sub_dec->text, Local(WLStringIds::CONSENT_TEXT));
    }
  }
}

TEST_F(ServiceScreens, AcceptingEntersTheLobbyAndIsNotAskedAgain) {
  PopupGDPR* consent = StartInTheConsentRegion();
  ASSERT_NE(consent, nullptr);
  // The back key is no answer.
  PressBack();
  // Gives the back key time to act before the test checks that the same popup is still on top.
  Settle();
  ASSERT_EQ(Current<PopupGDPR>(), consent);
  Press(consent->btnAgree);
  Settle();
  // The default of -1 keeps "never answered" apart from a stored refusal, which is 0.
  EXPECT_EQ(Engine::Settings().GetInt(PopupGDPR::KEY_GDPR_AGREE, -1), 1);
  EXPECT_EQ(Current<PopupGDPR>(), nullptr);
  EXPECT_FALSE(TouchBlocked());
  EXPECT_FALSE(app->quitRequested());
  EXPECT_EQ(effects.back(), "menu_select");
  // The next start (the lobby made again).
  OpenLobby();
  // The settings store is the same as before, so the stored answer alone lets this press go
  // straight on.
  Manager().OnClickStartBtn();
  Settle();
  EXPECT_EQ(Current<PopupGDPR>(), nullptr);
  EXPECT_FALSE(TouchBlocked());
}

TEST_F(ServiceScreens, DecliningSavesTheRecordAndQuitsAndTheNextStartAsksAgain) {
  // The key must be absent at first, or finding it after the refusal would not prove that the
  // record was saved then.
  ASSERT_FALSE(Engine::Settings().HasKey("clearedHideEpisode_2"));
  PopupGDPR* consent = StartInTheConsentRegion();
  ASSERT_NE(consent, nullptr);
  Press(consent->btnClose);
  // Has to be checked before Settle: the press starts closing the popup, and the quit request
  // follows once the frames have run.
  EXPECT_FALSE(app->quitRequested());  // first the popup goes
  Settle();
  EXPECT_EQ(Engine::Settings().GetInt(PopupGDPR::KEY_GDPR_AGREE, -1), 0);
  EXPECT_TRUE(app->quitRequested());
  EXPECT_TRUE(Engine::Settings().HasKey("clearedHideEpisode_2"));  // the record was saved
  EXPECT_TRUE(TouchBlocked());                                     // the lobby was not entered
  OpenLobby();
  Manager().OnClickStartBtn();
  Settle();
  // The refusal was stored, yet the popup is back: a stored 0 does not settle the question.
  EXPECT_NE(Current<PopupGDPR>(), nullptr);
}

TEST_F(ServiceScreens, LearnMoreOpensThePrivacyPolicyFromItsSetting) {
  PopupGDPR* consent = StartInTheConsentRegion();
  ASSERT_NE(consent, nullptr);
  Press(consent->btnLearnMore);
  // Changed while the popup is open. The second press must use the new address, so the setting is
  // read at the press and not when the popup is made.
  Engine::Settings().SetString(PopupGDPR::KEY_PRIVACY_POLICY_URL, "http://127.0.0.1:8/policy");
  Press(consent->btnLearnMore);
  EXPECT_EQ(browser->History(),
            (std::vector<std::string>{PopupGDPR::DEFAULT_PRIVACY_POLICY_URL, "http://127.0.0.1:8/policy"}));
  EXPECT_EQ(Current<PopupGDPR>(), consent);  // still waiting for the answer
}

TEST_F(ServiceScreens, TheAchievementsScreenListsEveryAchievementAndAnswersWhenClosed) {
  OpenLobby();
  WLGpgs::Instance()->GpgsLogin();
  Settle();
  ASSERT_TRUE(WLGpgs::Instance()->IsLogin());
  // Being on level 3 means levels 1 and 2 are cleared, so the check unlocks two of the 31
  // achievements and the count reads "2 / 31".
  MyInfo::Instance().account().highestLevel = 3;  // two episodes cleared
  WLGpgs::Instance()->CheckAchievements();
  Settle();
  // Switched before the screen opens, so that its texts are made in Korean.
  LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::KOR);
  int closed = 0;
  WLGpgs::Instance()->ShowAchievementsUI([&] { ++closed; });
  Settle();
  PopupAchievements* screen = Current<PopupAchievements>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->_txtCount->text, "2 / 31 달성");
  // The items are numbered from 1, like the episodes, so the unlocked ones are item_1 and item_2.
  for (int n = 1; n <= 31; ++n) {
    SCOPED_TRACE(n);
    Engine::GameObject* item = FindElement(*screen->_content, "item_" + std::to_string(n));
    ASSERT_NE(item, nullptr);
    const bool unlocked = n <= 2;
    EXPECT_EQ(FindElement(*item, "icon_on")->activeSelf(), unlocked);
    EXPECT_EQ(FindElement(*item, "icon_off")->activeSelf(), !unlocked);
    // An unlocked item's text depends on the date of the unlock, so just its fixed word is looked
    // for; a locked item has one constant text.
    const std::string date = FindComponent<Engine::Text>(*item, "_txtDate")->text;
    if (unlocked)
      EXPECT_NE(date.find("달성"), std::string::npos) << date;
    else
      EXPECT_EQ(date, "미달성");
  }
  // Item 1 shows a name of its own, item 5 the general form made with its number.
  EXPECT_EQ(FindComponent<Engine::Text>(*FindElement(*screen->_content, "item_1"), "_txtName")->text,
            "빛바랜 마을");
  EXPECT_EQ(FindComponent<Engine::Text>(*FindElement(*screen->_content, "item_5"), "_txtName")->text,
            "에피소드 5");
  // The callback belongs to the closing of the screen, not its opening: the count is 0 while the
  // list is showing and 1 after the close button.
  EXPECT_EQ(closed, 0);
  Press(FindComponent<Engine::Button>(*screen->gameObject(), "_btnClose"));
  Settle();
  EXPECT_EQ(Current<PopupAchievements>(), nullptr);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(dialog->History().empty());
}

TEST_F(ServiceScreens, TheScreensFailuresShowTheirMessageInTheLobbyOnly) {
  struct Case {
    const char* what;
    std::optional<int> status;  // injected; none: the screen opens and is closed
    bool signedIn;
    int32_t message;  // 0: none, onSuccess runs
  };
  // Statuses -2 and -5 lead to the network message, -3 and -6 to the connection message. Being
  // signed out needs no injected status and gives the connection message too.
  for (const Case& c : {Case{"closed by the player", std::nullopt, true, 0},
                        Case{"internal error", -2, true, WLStringIds::NETWORK_ERROR},
                        Case{"time-out", -5, true, WLStringIds::NETWORK_ERROR},
                        Case{"not authorised", -3, true, WLStringIds::GPGS_CONNECT_FAIL},
                        Case{"closed with another status", -6, true, WLStringIds::GPGS_CONNECT_FAIL},
                        Case{"signed out", std::nullopt, false, WLStringIds::GPGS_CONNECT_FAIL}}) {
    SCOPED_TRACE(c.what);
    // Each case runs twice, with the same outcome for the callback but a dialog in the lobby
    // alone.
    for (bool inLobby : {true, false}) {
      SCOPED_TRACE(inLobby ? "lobby" : "another scene");
      // Released before the new one is made: a plain assignment would build the second scope while
      // the first still exists, with both on the same folder.
      scope.reset();
      scope = std::make_unique<Testing::ServiceScope>(serviceFolder.Path());
      if (inLobby)
        OpenLobby();
      else
        OpenScene("03_Ingame");
      WLGpgs::Instance()->initialize();
      // The lobby signs in silently after the earlier cases' sign-ins.
      Settle();
      // Set explicitly either way, because the sign-in state left by earlier cases lasts in the
      // shared folder.
      if (c.signedIn)
        WLGpgs::Instance()->GpgsLogin();
      else
        WLGpgs::Instance()->SignOut();
      Settle();
      ASSERT_EQ(WLGpgs::Instance()->IsLogin(), c.signedIn);
      // Injected after signing in has settled, right before the call it is meant for.
      if (c.status) scope->service->FailNext(Engine::GameServiceCall::ShowAchievements, *c.status);
      // The recorder keeps the dialogs of all earlier cases, so a new one shows as growth beyond
      // this size.
      const size_t before = dialog->History().size();
      int succeeded = 0;
      WLGpgs::Instance()->ShowAchievementsUI([&] { ++succeeded; });
      Settle();
      // The screen appears when the service allows it, and closing it completes the operation. In
      // the failing cases there is nothing to close.
      if (PopupAchievements* screen = Current<PopupAchievements>()) {
        screen->OnClickClose();
        Settle();
      }
      while (dialog->Press()) Frames(1);
      // Success and a message exclude each other. Outside the lobby a failure gives neither: a
      // time-out there leaves the count at 0 and shows no dialog.
      EXPECT_EQ(succeeded, c.message == 0 ? 1 : 0);
      const bool shown = dialog->History().size() > before;
      EXPECT_EQ(shown, c.message != 0 && inLobby);
      if (shown) {
        // Compared with the table's text in the current language, so a rewording in the table does
        // not break the test.
        EXPECT_EQ(dialog->History().back().message, Local(c.message));
        EXPECT_EQ(dialog->History().back().buttonLabel, Local(WLStringIds::CONFIRM));
      }
    }
  }
}

}  // namespace
}  // namespace WenloSoft
