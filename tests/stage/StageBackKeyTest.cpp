// The stage's back key with the popup stack: a popup on top is offered the key first and the
// stage consumes only what it acted on.
#include <gtest/gtest.h>

#include "StageFixture.h"
#include "frame/popups/PopupOk.h"
#include "frame/popups/PopupSingleton.h"
#include "frame/popups/Popupend.h"
#include "platform/ui/Button.h"

namespace WenloSoft::Testing {
namespace {

struct StageBackKey : StageScene {
  // A popup of the scene's stack made from its screen (the stage tests read no archives).
  template <class P>
  P* Cache(const std::string& cls) {
    PopupSingleton* stack = PopupSingleton::InstanceIfAny();
    if (!stack) return nullptr;
    Engine::GameObject* object = Engine::Scenes().prefabs().Instantiate(cls, stack->gameObject());
    P* popup = object ? object->GetComponent<P>() : nullptr;
    if (!popup) return nullptr;
    popup->assetName = cls;
    stack->dicPopups[cls] = popup;
    return popup;
  }
  void Back() {
    Engine::InputEvent back;
    back.type = Engine::InputEvent::Type::BackKey;
    app->GetInput().Push(back);
    Frames(1);
  }
};

TEST_F(StageBackKey, APopupOnTopTakesTheKeyBeforeThePause) {
  UsePausePopup();
  ASSERT_TRUE(Open(4));
  PopupOk* ok = Cache<PopupOk>("PopupOk");
  ASSERT_NE(ok, nullptr);
  int actions = 0;
  PopupSingleton::Instance()->ShowOK("message", [&] { ++actions; });
  Frames(30);
  ASSERT_EQ(PopupSingleton::Instance()->currentPopup(), ok);

  Back();
  EXPECT_TRUE(app->GetInput().backKeyConsumed());
  EXPECT_FALSE(ok->bNowShow) << "the popup took the key and hides";
  EXPECT_TRUE(pauses.empty()) << "the same press does not open the pause";
  EXPECT_EQ(actions, 0) << "the back key closes the message without its action";
  // While it plays its hide, the stack's touch block is up: a press does nothing at all.
  Back();
  EXPECT_FALSE(app->GetInput().backKeyConsumed());
  EXPECT_TRUE(pauses.empty());
  Frames(30);
  EXPECT_EQ(PopupSingleton::Instance()->currentPopup(), nullptr);

  Back();
  EXPECT_EQ(pauses.size(), 1u) << "with no popup the key opens the pause";
  EXPECT_TRUE(app->GetInput().backKeyConsumed());
}

TEST_F(StageBackKey, TheStageConsumesNothingItDidNotActOn) {
  // No pause popup to open: the key stays unconsumed for whoever comes next.
  ASSERT_TRUE(Open(4));
  Back();
  EXPECT_FALSE(app->GetInput().backKeyConsumed());
  EXPECT_FALSE(AbstractPopup::isBackButtonConsumed());
}

TEST_F(StageBackKey, YesOnTheExitQuestionQuitsAndSavesTheRecord) {
  ASSERT_TRUE(Open(4, 6));
  Popupend* end = Cache<Popupend>("Popupend");
  ASSERT_NE(end, nullptr);
  PopupSingleton::Instance()->Show<Popupend>();
  Frames(30);
  EXPECT_EQ(Engine::Settings().GetInt("clearedHideEpisode_2", -1), -1);
  ASSERT_NE(end->_buttonYes, nullptr);
  end->_buttonYes->onClick.Invoke();
  EXPECT_TRUE(app->quitRequested());
  EXPECT_EQ(Engine::Settings().GetInt("clearedHideEpisode_2", -1), 6);
}

}  // namespace
}  // namespace WenloSoft::Testing
