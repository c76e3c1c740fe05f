// The controller's entry points for the bottom UI and the application: the hint with its
// pulse and cool-down, the back key and the return from the background opening the pause
// popup, and the one-time tutorial flag.
#include <gtest/gtest.h>

#include <algorithm>

#include <fmt/format.h>

#include "platform/ui/Image.h"
#include "stage/ColorManager.h"
#include "stage/CheckItem.h"
#include "stage/PieceItem.h"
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

TEST_F(StageScene, BackKeyAndReturnFromTheBackgroundOpenThePause) {
  std::vector<std::function<void()>> pauses;
  StageServices s = GetStageServices();
  s.showPausePopup = [&](std::function<void()> onHidden) { pauses.push_back(std::move(onHidden)); };
  ScopedStageServices scoped(std::move(s));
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
