// The pause popup through the real stage: the volumes follow the sliders and reach storage only
// when the popup has gone, the music notice, the quit confirmation with the back key, and the
// quit that logs the failed stage and leaves for the lobby once without writing anything.
#include <gtest/gtest.h>

#include "StageFixture.h"
#include "frame/popups/PopupSingleton.h"
#include "platform/anim/AnimComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "stage/PinchableScrollRect.h"
#include "stage/PopupPause.h"
#include "stage/StagePopups.h"

namespace WenloSoft::Testing {
namespace {

struct PausePopup : StageScene {
  std::unique_ptr<ScopedStageServices> withPopups;
  IngameManager* m = nullptr;
  PopupPause* pause = nullptr;

  void SetUp() override {
    StageScene::SetUp();
    Engine::RegisterAnimComponents();
    StageServices s = GetStageServices();
    InstallStagePopups(s);
    withPopups = std::make_unique<ScopedStageServices>(std::move(s));
    auto& option = MyInfo::Instance().option();
    option.bgmVolume = 0.5f;
    option.effectVolume = 0.75f;
    m = Open(4);
    ASSERT_TRUE(m);
    // The stage tests read no archives: the popup is made from its screen and cached in the
    // scene's stack as the stack does once the archive answers.
    PopupSingleton* stack = PopupSingleton::InstanceIfAny();
    ASSERT_TRUE(stack);
    Engine::GameObject* object = Engine::Scenes().prefabs().Instantiate("PopupPause", stack->gameObject());
    pause = object ? object->GetComponent<PopupPause>() : nullptr;
    ASSERT_TRUE(pause);
    pause->assetName = "PopupPause";
    pause->EnterCachedState();
    stack->dicPopups["PopupPause"] = pause;
    stack->SetTouchBlock(false);
  }
  void TearDown() override {
    withPopups.reset();
    StageScene::TearDown();
  }
  void Back() {
    Engine::InputEvent back;
    back.type = Engine::InputEvent::Type::BackKey;
    app->GetInput().Push(back);
    Frames(1);
  }
  // Opens the pause with the pause button and runs until its show has passed 75 %.
  void OpenPause() {
    ASSERT_TRUE(m->OnClickPauseBtn(false));
    for (int i = 0; i < 60 && (pause->isPlayAni || !pause->bNowShow); ++i) Frames(1);
    ASSERT_TRUE(pause->bNowShow);
    ASSERT_FALSE(pause->isPlayAni);
  }
};

TEST_F(PausePopup, VolumesFollowTheSlidersAndAreWrittenWhenThePopupHasGone) {
  Engine::Settings().SetFloat("bgmVolume", 1);
  Engine::Settings().SetFloat("effectVolume", 1);
  OpenPause();
  EXPECT_TRUE(m->isPause);
  ASSERT_TRUE(pause->_sliderBGM && pause->_sliderEffect && pause->_goWarning);
  EXPECT_FLOAT_EQ(pause->_sliderBGM->GetValue(), 0.5f);
  EXPECT_FLOAT_EQ(pause->_sliderEffect->GetValue(), 0.75f);
  EXPECT_FALSE(pause->_goWarning->activeSelf());
  EXPECT_FALSE(app->GetInput().multiTouchEnabled());

  pause->_sliderBGM->SetValue(0);
  EXPECT_FLOAT_EQ(MyInfo::Instance().option().bgmVolume, 0);
  EXPECT_TRUE(pause->_goWarning->activeSelf()) << "the music at 0 shows the notice";
  pause->_sliderBGM->SetValue(0.25f);
  EXPECT_FALSE(pause->_goWarning->activeSelf());
  pause->_sliderEffect->SetValue(0.1f);
  EXPECT_FLOAT_EQ(MyInfo::Instance().option().effectVolume, 0.1f);
  EXPECT_FLOAT_EQ(Engine::Settings().GetFloat("bgmVolume", -1), 1)
      << "nothing is written while the popup is open";

  ASSERT_TRUE(pause->_btnApply);
  pause->_btnApply->onClick.Invoke();
  EXPECT_TRUE(m->isPause);
  for (int i = 0; i < 60 && m->isPause; ++i) Frames(1);
  EXPECT_FALSE(m->isPause) << "the popup's going runs the stage's on-hide action";
  EXPECT_FALSE(pause->gameObject()->activeSelf());
  EXPECT_TRUE(app->GetInput().multiTouchEnabled());
  EXPECT_FLOAT_EQ(Engine::Settings().GetFloat("bgmVolume", -1), 0.25f);
  EXPECT_FLOAT_EQ(Engine::Settings().GetFloat("effectVolume", -1), 0.1f);
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "menu_select"), 1) << "the stage's pause sound";
}

TEST_F(PausePopup, ACloseDuringTheShowDoesNothing) {
  ASSERT_TRUE(m->OnClickPauseBtn(false));
  Frames(2);
  ASSERT_TRUE(pause->isPlayAni);
  pause->Hide();
  EXPECT_TRUE(pause->bNowShow);
  // "show" lasts 0.3 s: it counts as done from 75 %, 0.225 s in.
  int frames = 2;
  while (pause->isPlayAni && frames < 60) {
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0, 0.225, 2.5 / 60);
  pause->Hide();
  for (int i = 0; i < 60 && m->isPause; ++i) Frames(1);
  EXPECT_FALSE(m->isPause);
}

TEST_F(PausePopup, TheBackKeyClosesTheConfirmationFirstThenThePopup) {
  OpenPause();
  ASSERT_TRUE(pause->_btnQuit && pause->_goQuitPopup);
  pause->_btnQuit->onClick.Invoke();
  EXPECT_TRUE(pause->_goQuitPopup->activeSelf());
  Back();
  EXPECT_TRUE(app->GetInput().backKeyConsumed());
  EXPECT_FALSE(pause->_goQuitPopup->activeSelf());
  EXPECT_TRUE(pause->bNowShow) << "the first press closes only the confirmation";
  Frames(1);
  Back();
  EXPECT_TRUE(pause->isPlayAni) << "the second press closes the popup";
  for (int i = 0; i < 60 && m->isPause; ++i) Frames(1);
  EXPECT_FALSE(m->isPause);
  // Closed: the next press opens the pause again (the stage's own key).
  Back();
  EXPECT_TRUE(m->isPause);
}

TEST_F(PausePopup, QuitLogsTheFailedStageAndLeavesOnceWithoutWriting) {
  Engine::Settings().SetFloat("bgmVolume", 1);
  OpenPause();
  pause->_sliderBGM->SetValue(0.3f);
  pause->_btnQuit->onClick.Invoke();
  ASSERT_TRUE(pause->_btnQuitYes);
  pause->_btnQuitYes->onClick.Invoke();
  ASSERT_TRUE(pause->_sceneChangeTask);
  const auto task = pause->_sceneChangeTask;
  pause->_btnQuitYes->onClick.Invoke();
  EXPECT_EQ(pause->_sceneChangeTask, task) << "a further tap starts no second change";
  EXPECT_FALSE(app->GetInput().multiTouchEnabled());
  ASSERT_EQ(analytics->Events().size(), 1u);
  EXPECT_EQ(analytics->Events()[0], (Engine::AnalyticsEvent{"h_stage_fail", "stage_id", "4"}));
  // The new volume stays in the running game but is not written.
  EXPECT_FLOAT_EQ(MyInfo::Instance().option().bgmVolume, 0.3f);
  EXPECT_FLOAT_EQ(Engine::Settings().GetFloat("bgmVolume", -1), 1);
}

TEST_F(PausePopup, TheWheelDoesNotZoomThePictureBehindThePopup) {
  ASSERT_TRUE(m->_pinchable);
  PinchableScrollRect& view = *m->_pinchable;
  auto turnWheel = [&] {
    Engine::InputEvent wheel =
        Engine::InputEvent::Mouse(Engine::InputEvent::Type::Wheel, Engine::PointerButton::Left, {640, 360});
    wheel.wheel = 2;
    app->GetInput().Push(wheel);
    Frames(1);
  };
  OpenPause();
  turnWheel();
  EXPECT_FLOAT_EQ(view._currentZoom, 1) << "the picture zoomed behind the pause";
  pause->Hide();
  Frames(60);
  ASSERT_FALSE(pause->bNowShow);
  turnWheel();
  EXPECT_GT(view._currentZoom, 1) << "the wheel stays off after the pause has gone";
}

// A stage whose pause screen cannot be had: the pause button opens nothing, and the stage goes
// on rather than staying paused with its taps blocked.
TEST_F(StageScene, APauseWithoutItsScreenLeavesTheStagePlayable) {
  StageServices s = GetStageServices();
  InstallStagePopups(s);
  ScopedStageServices withPopups(std::move(s));
  IngameManager* stage = Open(4);
  ASSERT_TRUE(stage);
  ASSERT_TRUE(PopupSingleton::InstanceIfAny());
  EXPECT_TRUE(stage->OnClickPauseBtn(false));
  Frames(5);
  EXPECT_FALSE(stage->isPause);
  EXPECT_FALSE(PopupSingleton::InstanceIfAny()->isTouchBlockShow());
  EXPECT_TRUE(stage->OnClickPauseBtn(false))
      << "a second press is refused: the stage still thinks it is paused";
}

}  // namespace
}  // namespace WenloSoft::Testing
