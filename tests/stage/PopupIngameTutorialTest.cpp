// The one-time tutorial popup through the real stage: it shows 1.8 s after the first stage's
// set-up with the pointer on the first piece, the first tap anywhere closes it without counting
// as a find, and taps count again once it has gone.
#include <gtest/gtest.h>

#include "StageFixture.h"
#include "frame/popups/PopupSingleton.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "stage/PieceItem.h"
#include "stage/PopupIngameTutorial.h"
#include "stage/PopupPause.h"
#include "stage/StagePopups.h"

namespace WenloSoft::Testing {
namespace {

struct TutorialPopup : StageScene {
  std::unique_ptr<ScopedStageServices> withPopups;

  void SetUp() override {
    StageScene::SetUp();
    Engine::RegisterAnimComponents();
    StageServices s = GetStageServices();
    InstallStagePopups(s);
    withPopups = std::make_unique<ScopedStageServices>(std::move(s));
  }
  void TearDown() override {
    withPopups.reset();
    StageScene::TearDown();
  }
  // The stage tests read no archives: a popup is made from its screen and cached in the stack.
  template <class P = PopupIngameTutorial>
  P* Cache(const std::string& name = "PopupIngameTutorial") {
    PopupSingleton* stack = PopupSingleton::InstanceIfAny();
    if (!stack) return nullptr;
    Engine::GameObject* object = Engine::Scenes().prefabs().Instantiate(name, stack->gameObject());
    auto* popup = object ? object->GetComponent<P>() : nullptr;
    if (!popup) return nullptr;
    popup->assetName = name;
    popup->EnterCachedState();
    stack->dicPopups[name] = popup;
    stack->SetTouchBlock(false);
    return popup;
  }
};

TEST_F(TutorialPopup, ShowsOnThePieceAndTheFirstTapClosesItWithoutAFind) {
  Engine::Settings().SetInt("tutorial_normal", 0);
  IngameManager* m = Open(4);
  ASSERT_TRUE(m);
  Engine::Ref<PopupIngameTutorial> popup = Cache();
  ASSERT_TRUE(popup);
  EXPECT_EQ(Engine::Settings().GetInt("tutorial_normal", 0), 1);
  EXPECT_TRUE(m->isTouchBlock);
  // 1.8 s after the set-up.
  Frames(106);
  EXPECT_FALSE(popup->bNowShow);
  Frames(3);
  ASSERT_TRUE(popup->bNowShow);
  ASSERT_TRUE(popup->backgroundBG && popup->normalObj && popup->ani);
  EXPECT_FALSE(popup->backgroundBG->raycastTarget);
  EXPECT_FLOAT_EQ(popup->backgroundBG->color.a, 0);
  const Engine::Vector3 piece = m->orignalPieceItems.front()->GetRotationImgPos();
  EXPECT_NEAR(popup->normalObj->rectTransform().position().x, piece.x, 1e-3);
  EXPECT_NEAR(popup->normalObj->rectTransform().position().y, piece.y, 1e-3);
  Frames(2);
  EXPECT_EQ(popup->ani->GetCurrentStateInfo().name, "normal");

  // The first tap, on the piece itself, only closes the tutorial.
  const int before = m->RemainWrongCount();
  Tap(*StageAutomation::PieceScreenPoint(1));
  Frames(2);
  EXPECT_EQ(m->RemainWrongCount(), before);
  EXPECT_TRUE(!popup || !popup->bNowShow);
  EXPECT_FALSE(m->isTouchBlock) << "the popup's going runs the tutorial check, which lifts the block";
  Tap(*StageAutomation::PieceScreenPoint(1));
  EXPECT_EQ(m->RemainWrongCount(), before - 1);
}

TEST_F(TutorialPopup, AKeyOrControllerButtonClosesItAsATapDoes) {
  for (Engine::Key key : {Engine::Key::Enter, Engine::Key::PadA, Engine::Key::Right}) {
    SCOPED_TRACE(Engine::KeyName(key));
    Engine::Settings().SetInt("tutorial_normal", 0);
    IngameManager* m = Open(4);
    ASSERT_TRUE(m);
    Engine::Ref<PopupIngameTutorial> popup = Cache();
    ASSERT_TRUE(popup);
    Frames(112);
    ASSERT_TRUE(popup->bNowShow);
    const int before = m->RemainWrongCount();
    app->GetInput().Push(Engine::InputEvent::KeyEvent(Engine::InputEvent::Type::KeyDown, key));
    Frames(1);
    EXPECT_TRUE(popup && popup->bNowShow) << "it goes once the key is let go";
    app->GetInput().Push(Engine::InputEvent::KeyEvent(Engine::InputEvent::Type::KeyUp, key));
    Frames(3);
    EXPECT_TRUE(!popup || !popup->bNowShow);
    EXPECT_FALSE(m->isTouchBlock);
    EXPECT_EQ(m->RemainWrongCount(), before);
  }
}

TEST_F(TutorialPopup, AnOpenPauseHoldsTheTutorialBackUntilItCloses) {
  Engine::Settings().SetInt("tutorial_normal", 0);
  IngameManager* m = Open(4);
  ASSERT_TRUE(m);
  Engine::Ref<PopupIngameTutorial> tutorial = Cache();
  PopupPause* pause = Cache<PopupPause>("PopupPause");
  ASSERT_TRUE(tutorial && pause);
  // Back from the background before the tutorial is due: the pause opens (taps are blocked, but
  // the return from the background only needs a stage still in play).
  Frames(30);
  app->NotifyPause(true);
  app->NotifyPause(false);
  ASSERT_TRUE(m->isPause);
  Frames(150);  // well past 1.8 s
  EXPECT_FALSE(tutorial->bNowShow) << "the tutorial waits while the pause is open";
  pause->OnClickClose();
  int frames = 0;
  while (m->isPause && frames < 60) {
    Frames(1);
    ++frames;
  }
  ASSERT_FALSE(m->isPause);
  frames = 0;
  while (!tutorial->bNowShow && frames < 60) {
    Frames(1);
    ++frames;
  }
  EXPECT_TRUE(tutorial->bNowShow);
  EXPECT_LE(frames, 7) << "within 0.1 s of the pause's going";
}

}  // namespace
}  // namespace WenloSoft::Testing
