// The cloud page's confirmation from its real screen: each button closes it and then runs its
// own action once; the back key closes it without either; a new show forgets the last actions.
#include <gtest/gtest.h>

#include "PopupFixture.h"
#include "frame/popups/PopupSave.h"
#include "frame/ui/WLText.h"
#include "platform/ui/Button.h"

namespace WenloSoft::Testing {
namespace {

struct PopupSaveTest : PopupFixture {
  PopupSave* ShowWith(std::function<void()> left, std::function<void()> right, const std::string& message) {
    PopupSave* shown = nullptr;
    Stack().Show<PopupSave>({}, [&](PopupSave* popup) {
      popup->Set(left, right)->SetMessage(message);
      shown = popup;
    });
    Frames(30);
    return shown;
  }
  int Count(const std::string& effect) const { return static_cast<int>(std::count(effects.begin(), effects.end(), effect)); }
};

TEST_F(PopupSaveTest, EachButtonClosesThenRunsItsOwnActionAndTheBackKeyRunsNone) {
  struct Case {
    const char* what;
    bool left;  // which button; none pressed: the back key
    bool back;
    int lefts, rights;
  };
  for (const Case& c : {Case{"confirm", true, false, 1, 0}, Case{"cancel", false, false, 0, 1},
                        Case{"back key", false, true, 0, 0}}) {
    SCOPED_TRACE(c.what);
    int lefts = 0, rights = 0;
    bool shownWhenRun = true;
    PopupSave* popup = nullptr;
    popup = ShowWith([&] { ++lefts, shownWhenRun = popup->gameObject()->activeSelf(); },
                     [&] { ++rights, shownWhenRun = popup->gameObject()->activeSelf(); }, c.what);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_textMessage->text, c.what);
    EXPECT_FALSE(popup->destroyAfterUse);
    const int sounds = Count("menu_select");
    if (c.back) {
      PressBack();
      Frames(1);
      ASSERT_TRUE(Stack().OfferBackButton());
      Frames(30);
    } else {
      (c.left ? popup->_btnLeft : popup->_btnRight)->onClick.Invoke();
      EXPECT_FALSE(shownWhenRun) << "the popup closes before its action runs";
      // A second press while it has gone runs nothing more.
      (c.left ? popup->_btnLeft : popup->_btnRight)->onClick.Invoke();
    }
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(lefts, c.lefts);
    EXPECT_EQ(rights, c.rights);
    EXPECT_EQ(Count("menu_select"), sounds + 1);
  }
}

TEST_F(PopupSaveTest, ANewShowForgetsTheActionsOfTheLastOne) {
  int first = 0;
  PopupSave* popup = ShowWith([&] { ++first; }, [&] { ++first; }, "first");
  ASSERT_NE(popup, nullptr);
  PressBack();
  Frames(1);
  Stack().OfferBackButton();
  Frames(30);
  // Shown again without actions: both buttons only close it.
  PopupSave* again = nullptr;
  Stack().Show<PopupSave>({}, [&](PopupSave* p) { again = p; });
  Frames(30);
  ASSERT_EQ(again, popup) << "reused";
  again->_btnLeft->onClick.Invoke();
  EXPECT_FALSE(again->gameObject()->activeSelf());
  EXPECT_EQ(first, 0);
}

}  // namespace
}  // namespace WenloSoft::Testing
