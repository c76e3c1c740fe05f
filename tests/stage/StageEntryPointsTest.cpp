// The controller's entry points for the bottom UI and the application: the hint with its
// pulse and cool-down, the pinch block, the back key and the return from the background
// opening the pause popup, and the one-time tutorial flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/ui/Image.h"
#include "stage/ColorManager.h"
#include "stage/CheckItem.h"
#include "stage/PieceItem.h"
#include "stage/PinchableScrollRect.h"
#include "StageFixture.h"

namespace WenloSoft::Testing {
namespace {

TEST_F(StageScene, HintPulsesTheFirstPieceOnceAndCoolsDown) {
  IngameManager* m = Open(4);
  ASSERT_TRUE(m);
  CheckItem* mark = m->orignalPieceItems.front()->_checkItem;
  m->OnClickHintBtn();
  m->OnClickHintBtn();
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "menu_select"), 2);
  EXPECT_TRUE(m->isHintAni);
  EXPECT_TRUE(m->_isHintCooltime);
  Frames(12);  // 0.2 s, then the pulse
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "tf_hint"), 1);
  EXPECT_TRUE(mark->isHintRunning());
  EXPECT_TRUE(mark->hintElement()->activeSelf());
  EXPECT_FALSE(MyInfo::Instance().account().hintFlag());
  // The pulse ends after 3.5 s; the cool-down (10 s) still blocks a new hint.
  Frames(211);
  EXPECT_FALSE(m->isHintAni);
  EXPECT_FALSE(mark->hintElement()->activeSelf());
  EXPECT_GT(m->_imgHintCooltime->fillAmount, 0);
  m->OnClickHintBtn();
  Frames(13);
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "tf_hint"), 1);
  Frames(600);
  EXPECT_FALSE(m->_isHintCooltime);
  EXPECT_FLOAT_EQ(m->_imgHintCooltime->fillAmount, 0);
  m->OnClickHintBtn();
  Frames(13);
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "tf_hint"), 2);
  // Finding the hinted piece ends its pulse.
  Tap(*StageAutomation::PieceScreenPoint(1));
  EXPECT_FALSE(m->isHintAni);
  EXPECT_FALSE(mark->isHintRunning());
}

TEST_F(StageScene, APinchNotificationBlocksTapsForSixTenthsOfASecondOfFrameTime) {
  IngameManager* m = Open(4);
  ASSERT_TRUE(m);
  ASSERT_FALSE(m->IsTapBlocked());
  const int pieces = m->RemainWrongCount();
  m->OnPinch();
  EXPECT_TRUE(m->isTouchBlock);  // at once
  // 0.6 s is 36 frames at 60 fps: a tap within them finds nothing.
  Frames(33);
  Tap(*StageAutomation::PieceScreenPoint(1));
  EXPECT_EQ(m->RemainWrongCount(), pieces);
  EXPECT_TRUE(m->isTouchBlock);
  Frames(2);  // 37 frames after the notification
  EXPECT_FALSE(m->isTouchBlock);
  EXPECT_EQ(m->_nFingerTotalTime, 0);
  EXPECT_EQ(m->_nFingerAccrueTime, 0);
  Tap(*StageAutomation::PieceScreenPoint(1));
  EXPECT_EQ(m->RemainWrongCount(), pieces - 1);
}

TEST_F(StageScene, APinchGestureBlocksTapsUntilShortlyAfterItsZoomSettles) {
  IngameManager* m = Open(4);
  ASSERT_TRUE(m && m->_pinchable);
  auto fingers = [&](Engine::InputEvent::Type type, float half) {
    app->GetInput().Push(Engine::InputEvent::Touch(type, 0, {640 - half, 360}));
    app->GetInput().Push(Engine::InputEvent::Touch(type, 1, {640 + half, 360}));
    Frames(1);
  };
  fingers(Engine::InputEvent::Type::TouchDown, 100);
  for (int i = 1; i <= 10; ++i) {
    fingers(Engine::InputEvent::Type::TouchMove, 100 + 10.0f * i);
    EXPECT_TRUE(m->isTouchBlock);
  }
  fingers(Engine::InputEvent::Type::TouchUp, 200);
  // Each frame of the pinch and of the easing notified; the block holds while they come and a
  // little after, far less than 0.6 s per notification.
  const long notifications = std::lround(m->_nFingerTotalTime / IngameManager::PINCH_BLOCK);
  EXPECT_GE(notifications, 10);
  int frames = 0;
  for (; frames < 600 && m->isTouchBlock; ++frames) Frames(1);
  EXPECT_FALSE(m->isTouchBlock);
  EXPECT_GT(frames, 20);   // the zoom eases on after the fingers lift
  EXPECT_LT(frames, 120);  // not notifications x 0.6 s
  EXPECT_FALSE(m->IsTapBlocked());
}

TEST_F(StageScene, APlayersZoomHidesTheHintPulseButTheHintsOwnZoomBackDoesNot) {
  IngameManager* m = Open(4);
  ASSERT_TRUE(m && m->_pinchable);
  CheckItem* mark = m->orignalPieceItems.front()->_checkItem;
  // Zoomed in by the wheel, the hint zooms back and its pulse shows while the zoom still eases.
  Engine::InputEvent wheel = Engine::InputEvent::Mouse(Engine::InputEvent::Type::Wheel, Engine::PointerButton::Left,
                                                       {640, 360});
  wheel.wheel = 3;
  app->GetInput().Push(wheel);
  Frames(60);
  ASSERT_GT(m->_pinchable->contentScale(), 1.1f);
  Frames(40);  // the wheel's own block has ended
  ASSERT_FALSE(m->IsTapBlocked());
  m->OnClickHintBtn();
  Frames(13);
  ASSERT_TRUE(mark->isHintRunning());
  EXPECT_GT(std::fabs(m->_pinchable->contentScale() - 1), 0.001f);  // still easing
  Frames(30);
  EXPECT_TRUE(mark->hintElement()->activeSelf());
  // A wheel turn during the pulse hides its image; the pulse's timer still ends the hint.
  app->GetInput().Push(wheel);
  Frames(1);
  EXPECT_FALSE(mark->hintElement()->activeSelf());
  EXPECT_TRUE(m->isHintAni);
  Frames(200);
  EXPECT_FALSE(m->isHintAni);
}

TEST_F(StageScene, BackKeyAndReturnFromTheBackgroundOpenThePause) {
  UsePausePopup();
  IngameManager* m = Open(4);
  ASSERT_TRUE(m);
  Engine::InputEvent back;
  back.type = Engine::InputEvent::Type::BackKey;
  app->GetInput().Push(back);
  Frames(1);
  ASSERT_EQ(pauses.size(), 1u);
  EXPECT_TRUE(m->isPause);
  EXPECT_TRUE(app->GetInput().backKeyConsumed());
  // While it is open neither the key nor a return opens a second one.
  app->NotifyPause(true);
  app->NotifyPause(false);
  EXPECT_EQ(pauses.size(), 1u);
  pauses[0]();
  EXPECT_FALSE(m->isPause);
  app->NotifyPause(true);
  app->NotifyPause(false);
  EXPECT_EQ(pauses.size(), 2u);
  pauses[1]();
  // After the last find a return opens nothing.
  while (StageAutomation::PiecesOnPicture() > 0) Tap(*StageAutomation::PieceScreenPoint(1));
  app->NotifyPause(false);
  EXPECT_EQ(pauses.size(), 2u);
}

TEST_F(StageScene, TheTutorialIsDecidedOnceAndStored) {
  int shown = 0;
  std::function<void()> close;
  StageServices s = GetStageServices();
  s.showTutorialPopup = [&](std::function<void()> onHidden) {
    ++shown;
    close = std::move(onHidden);
  };
  ScopedStageServices scoped(std::move(s));
  Engine::Settings().SetInt("tutorial_normal", 0);
  IngameManager* m = Open(4);
  ASSERT_TRUE(m);
  EXPECT_EQ(Engine::Settings().GetInt("tutorial_normal", 0), 1);  // written when decided
  EXPECT_TRUE(m->isTouchBlock);
  Frames(107);
  EXPECT_EQ(shown, 0);
  Frames(2);
  EXPECT_EQ(shown, 1);
  close();
  EXPECT_FALSE(m->isTouchBlock);
  // The next stage does not show it again.
  Open(4);
  Frames(200);
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace WenloSoft::Testing

namespace WenloSoft::Testing {
namespace {

TEST_F(StageScene, QuittingDuringAStageSavesTheRecord) {
  IngameManager* m = Open(4, 6);
  ASSERT_TRUE(m);
  EXPECT_EQ(Engine::Settings().GetInt("clearedHideEpisode_2", -1), -1);
  app->Quit();
  EXPECT_EQ(Engine::Settings().GetInt("clearedHideEpisode_2", -1), 6);
}

}  // namespace
}  // namespace WenloSoft::Testing

namespace WenloSoft::Testing {
namespace {

// What a play looks like after its set-up and three finds: the picture, the pieces and their
// places, and every splash's place, size and turn.
std::string PlayTrace(StageScene& t, uint64_t seed) {
  t.app->GetRandom().SetSeed(seed);
  IngameManager* m = t.Open(2);
  if (!m) return {};
  std::string trace = std::to_string(m->currentMapFile()->mapIndex());
  for (const auto& name : t.PieceNames(*m)) trace += " " + name;
  for (int i = 0; i < 3; ++i) t.Tap(*StageAutomation::PieceScreenPoint(1));
  t.Frames(30);
  for (auto& splash : m->colorManager->batched_masks) {
    const auto& r = splash->rectTransform();
    trace += fmt::format(" [{:.3f} {:.3f} {:.4f} {:.2f}]", r.localPosition().x, r.localPosition().y, r.localScale().x,
                         r.localRotation());
  }
  return trace;
}

TEST_F(StageScene, ASeedRepeatsThePlayExactly) {
  const std::string first = PlayTrace(*this, 42);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(PlayTrace(*this, 42), first);
  EXPECT_NE(PlayTrace(*this, 43), first);
}

}  // namespace
}  // namespace WenloSoft::Testing
