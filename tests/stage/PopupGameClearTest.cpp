// The stage-clear popup through the real stage: its story texts, the layout rule, the close that
// first skips the story animation and then leaves for the lobby once, the story's animation
// events, and the back key.
#include <gtest/gtest.h>

#include <algorithm>

#include "StageFixture.h"
#include "frame/popups/PopupSingleton.h"
#include "frame/ui/WLText.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "player/LocalizationProperties.h"
#include "stage/AnimationEventScript.h"
#include "stage/PopupGameClear.h"
#include "stage/StagePopups.h"

namespace WenloSoft::Testing {
namespace {

struct ClearPopup : StageScene {
  std::unique_ptr<ScopedStageServices> withPopups;
  E_LanguageIndex language = LocalizationProperties::currentLanguage();

  void SetUp() override {
    StageScene::SetUp();
    Engine::RegisterAnimComponents();  // the popup's story animation
    StageServices s = GetStageServices();
    InstallStagePopups(s);
    withPopups = std::make_unique<ScopedStageServices>(std::move(s));
  }
  void TearDown() override {
    LocalizationProperties::SetcurrentLanguage(language);
    withPopups.reset();
    StageScene::TearDown();
  }
  // The stage tests read no archives: the popup is made from its screen and cached in the
  // scene's stack, as the stack does once the archive answers.
  PopupGameClear* CachePopup() {
    PopupSingleton* stack = PopupSingleton::InstanceIfAny();
    if (!stack) return nullptr;
    Engine::GameObject* object =
        Engine::Scenes().prefabs().Instantiate("PopupGameClear", stack->gameObject());
    auto* popup = object ? object->GetComponent<PopupGameClear>() : nullptr;
    if (!popup) return nullptr;
    popup->assetName = "PopupGameClear";
    popup->EnterCachedState();
    // Made for a later show: the touch block its making raised comes down, as in the stack.
    stack->SetTouchBlock(false);
    stack->dicPopups["PopupGameClear"] = popup;
    return popup;
  }
  // Plays the stage to its end and runs until the clear popup shows.
  PopupGameClear* Clear(int level, int highest) {
    IngameManager* m = Open(level, highest);
    if (!m) return nullptr;
    PopupGameClear* popup = CachePopup();
    EXPECT_NE(popup, nullptr) << "the popup's screen could not be made";
    for (int taps = 0; taps < 20 && StageAutomation::RemainWrongCount() > 0; ++taps)
      if (auto point = StageAutomation::PieceScreenPoint(1)) Tap(*point);
    for (int i = 0; i < 400 && !(popup && popup->bNowShow); ++i) Frames(1);
    return popup && popup->bNowShow ? popup : nullptr;
  }
  void Back() {
    Engine::InputEvent back;
    back.type = Engine::InputEvent::Type::BackKey;
    app->GetInput().Push(back);
    Frames(1);
  }
};

TEST_F(ClearPopup, ShowsTheClearedStagesStoryInTheCurrentLanguage) {
  const struct {
    int level, highest;
    E_LanguageIndex language;
    const char *title, *text;
  } cases[] = {
      // The newest stage: the record has moved on to 10 and the popup still tells stage 9.
      {9, 9, E_LanguageIndex::KOR, "숲의 노래", "새들이 노래해요."},
      // A replay of an earlier stage leaves the record as it was.
      {9, 10, E_LanguageIndex::JP, "森の歌", "鳥が歌う。"},
      {9, 9, E_LanguageIndex::ENG, "Forest song", "Birds sing."},
      // An image set without a title: the title stays empty, the text shows.
      {10, 10, E_LanguageIndex::ENG, "", "A story without a title"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level * 100 + c.highest);
    LocalizationProperties::SetcurrentLanguage(c.language);
    PopupGameClear* popup = Clear(c.level, c.highest);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(PopupGameClear::ClearedStageId(MyInfo::Instance().account()), c.level);
    ASSERT_TRUE(popup->_txtTitle && popup->_txtDesc);
    EXPECT_EQ(popup->_txtTitle->text, c.title);
    EXPECT_EQ(popup->_txtDesc->text, c.text);
    EXPECT_EQ(PopupSingleton::Instance()->currentPopup(), popup);
    EXPECT_FALSE(app->GetInput().multiTouchEnabled());
  }
}

TEST_F(ClearPopup, TheTextBlocksFollowThePictureWhenItIsNarrowed) {
  PopupGameClear* popup = Clear(9, 9);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->_rectTitle && popup->_rectContent);
  const float titleY = popup->_rectTitle->rectTransform().anchoredPosition().y;
  const float contentY = popup->_rectContent->rectTransform().anchoredPosition().y;
  // Not narrowed: the layout x is 78 and the heights are the screen's.
  for (Engine::GameObject* block : {popup->_rectTitle, popup->_rectContent}) {
    block->rectTransform().SetAnchoredPosition({300, block->rectTransform().anchoredPosition().y});
  }
  popup->PlaceTextBlocks(false, -500);
  EXPECT_FLOAT_EQ(popup->_rectTitle->rectTransform().anchoredPosition().x, 78);
  EXPECT_FLOAT_EQ(popup->_rectContent->rectTransform().anchoredPosition().x, 78);
  EXPECT_FLOAT_EQ(popup->_rectTitle->rectTransform().anchoredPosition().y, titleY);
  EXPECT_FLOAT_EQ(popup->_rectContent->rectTransform().anchoredPosition().y, contentY);
  // Narrowed: 78 layout units right of the picture's left edge (a scene x), heights kept.
  const float titleWorldY = popup->_rectTitle->rectTransform().position().y;
  popup->PlaceTextBlocks(true, -420);
  for (Engine::GameObject* block : {popup->_rectTitle, popup->_rectContent}) {
    const auto& rect = block->rectTransform();
    const float parentScale = rect.lossyScale().x / rect.localScale().x;  // the block's own scale animates
    EXPECT_NEAR(rect.position().x, -420 + 78 * parentScale, 1e-3);
  }
  EXPECT_NEAR(popup->_rectTitle->rectTransform().position().y, titleWorldY, 1e-3);
}

TEST_F(ClearPopup, TheFirstCloseSkipsTheStoryTheNextLeavesOnce) {
  PopupGameClear* popup = Clear(9, 9);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->_btnClose && popup->_aniDesc);
  Engine::Ref<PopupGameClear> alive = popup;
  EXPECT_FALSE(popup->_isCompleteAni);
  EXPECT_EQ(popup->_aniDesc->GetCurrentStateInfo().name, "show");
  popup->_btnClose->onClick.Invoke();
  EXPECT_TRUE(popup->_isCompleteAni);
  EXPECT_FALSE(popup->_sceneChangeTask) << "the first press only skips the story";
  EXPECT_GE(popup->_aniDesc->GetCurrentStateInfo().normalizedTime, 1);
  Frames(2);
  popup->_btnClose->onClick.Invoke();
  ASSERT_TRUE(popup->_sceneChangeTask);
  const auto task = popup->_sceneChangeTask;
  popup->_btnClose->onClick.Invoke();
  EXPECT_EQ(popup->_sceneChangeTask, task) << "a further press starts no second change";
}

TEST_F(ClearPopup, TheStoryEndsByItselfAndLoopsFromFiveSeconds) {
  PopupGameClear* popup = Clear(9, 9);
  ASSERT_NE(popup, nullptr);
  const float length = popup->_aniDesc->GetCurrentStateInfo().length;
  ASSERT_GT(length, 0);
  ASSERT_LT(length, PopupGameClear::LOOP_DELAY);
  Frames(static_cast<int>(length * 60) + 3);
  EXPECT_TRUE(popup->_isCompleteAni);
  EXPECT_EQ(popup->_aniDesc->GetCurrentStateInfo().name, "show");
  // "loop" 5 s after the show: not a few frames before, but just after.
  Frames(static_cast<int>((PopupGameClear::LOOP_DELAY - length) * 60) - 10);
  EXPECT_EQ(popup->_aniDesc->GetCurrentStateInfo().name, "show");
  Frames(10);
  EXPECT_EQ(popup->_aniDesc->GetCurrentStateInfo().name, "loop");
}

// Takes every animation event in place of the popup's receiver, with the frame it came in.
class EventRecorder : public Engine::Component, public Engine::IAnimationEventReceiver {
 public:
  std::vector<std::pair<std::string, long long>> got;
  bool OnAnimationEvent(std::string_view function) override {
    got.emplace_back(std::string(function), Engine::App().GetTime().frameCount());
    return true;
  }
  bool Has(std::string_view name) const {
    return std::any_of(got.begin(), got.end(), [&](const auto& g) { return g.first == name; });
  }
};

TEST_F(ClearPopup, TheStoryRaisesTheTouchBlockAsItStartsAndLowersItAsItEndsOrIsSkipped) {
  {
    Engine::LogCapture log;
    PopupGameClear* popup = Clear(9, 9);
    ASSERT_NE(popup, nullptr);
    Frames(90);
    EXPECT_TRUE(popup->_isCompleteAni);
    EXPECT_FALSE(log.Contains("has no receiver")) << "the popup's receiver takes every event of its story";
  }
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skipped" : "played out");
    PopupGameClear* popup = Clear(9, 9);
    ASSERT_NE(popup, nullptr);
    Engine::GameObject* animated = popup->_aniDesc->gameObject();
    animated->GetComponent<AnimationEventScript>()->SetEnabled(false);
    auto* recorder = animated->AddComponent<EventRecorder>();
    const long long shown = app->GetTime().frameCount();
    Frames(1);
    ASSERT_TRUE(recorder->Has("TouchBlock"));
    EXPECT_EQ(recorder->got.front().second, shown + 1);
    EXPECT_FALSE(recorder->Has("TouchAble"));
    if (skip) {
      popup->OnClickClose();
      Frames(1);
      EXPECT_TRUE(recorder->Has("TouchAble")) << "a skip lowers the block at once";
    } else {
      Frames(60);
      EXPECT_FALSE(recorder->Has("TouchAble"));
      Frames(15);
      EXPECT_TRUE(recorder->Has("TouchAble"));
    }
    EXPECT_TRUE(recorder->Has("PopupGameClearCheckStarCount"));
    const size_t count = recorder->got.size();
    Frames(120);
    EXPECT_EQ(recorder->got.size(), count) << "nothing fires twice";
  }
}

TEST_F(ClearPopup, TheBackKeyClosesLikeTheButton) {
  PopupGameClear* popup = Clear(9, 9);
  ASSERT_NE(popup, nullptr);
  Back();
  EXPECT_TRUE(app->GetInput().backKeyConsumed());
  EXPECT_TRUE(popup->_isCompleteAni);
  EXPECT_FALSE(popup->_sceneChangeTask);
  Back();
  EXPECT_TRUE(popup->_sceneChangeTask);
}

}  // namespace
}  // namespace WenloSoft::Testing
