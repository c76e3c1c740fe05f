// The More frame in the lobby under the manual clock: the column's slide times, the lobby flags
// and the close button through opening and closing, the analytics of each slot, the direct
// opening without the column, and the back key's rules (lobby in front, overlays, popups, a key
// already consumed, a menu open, a viewer open).
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "frame/popups/Popupend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace WenloSoft {
namespace {

using Testing::MenusFixture;
using Event = Engine::AnalyticsEvent;

// Each test opens a lobby in SetUp and then moves the clock only by counted frames, so positions
// and flags are exact at each check. Show, Hide and the menu calls act on the frame at once, while
// the column needs frames to travel between HIDE_X and 0. The tests therefore read isLobby
// straight after a call and ColumnX only after enough frames.
struct MoreFrame : MenusFixture {
  void SetUp() override {
    MenusFixture::SetUp();
    OpenLobby(3);
  }
};

TEST_F(MoreFrame, ColumnSlidesInOverAFifthAndOutOverATenthOfASecond) {
  EXPECT_FLOAT_EQ(ColumnX(), MoreUI::HIDE_X);
  EXPECT_FALSE(Frame().btnClose->gameObject()->activeSelf());
  Frame().Show();
  EXPECT_FALSE(Manager().isLobby);
  EXPECT_TRUE(Frame().btnClose->gameObject()->activeInHierarchy());
  // At 60 frames a second 0.2 s is 12 frames. Checking after 11 and again after 12 pins the
  // duration from both sides: a quicker slide fails the first check, a slower one the second.
  Frames(11);
  EXPECT_GT(ColumnX(), 0) << "still sliding after 11 frames";
  EXPECT_LT(ColumnX(), MoreUI::HIDE_X);
  Frames(1);
  EXPECT_FLOAT_EQ(ColumnX(), 0) << "in place after 0.2 s";
  Frame().Hide();
  EXPECT_TRUE(Manager().isLobby);
  EXPECT_FALSE(Frame().btnClose->gameObject()->activeSelf());
  // The way out takes 6 frames, so after 5 the column must still be short of HIDE_X.
  Frames(5);
  EXPECT_LT(ColumnX(), MoreUI::HIDE_X);
  Frames(1);
  EXPECT_FLOAT_EQ(ColumnX(), MoreUI::HIDE_X) << "slid out after 0.1 s";
  EXPECT_TRUE(Frame().gameObject()->activeSelf()) << "the frame object stays active";
}

TEST_F(MoreFrame, CloseButtonAndLabels) {
  Frame().Show();
  Frames(12);
  for (Engine::Button* button : Frame().btns) {
    // The assertion ends the test before a null button could be dereferenced below.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->gameObject()->FindChild("Text")->GetComponent<Engine::Text>()->fontSize, 20);
  }
  ASSERT_TRUE(Frame().btnClose->Click());
  EXPECT_TRUE(Manager().isLobby);
  Frames(6);
  EXPECT_FLOAT_EQ(ColumnX(), MoreUI::HIDE_X);
}

TEST_F(MoreFrame, EachSlotLogsItsNameOnceFromTheColumnAndNoneWhenOpenedDirectly) {
  const struct {
    int slot;
    const char* name;  // none: no event
  } cases[] = {{0, nullptr}, {1, "Wallpaper"}, {2, "Music"}, {3, "Gallary"}, {4, "Memory"}, {5, "Option"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    // Events pile up over the whole test, so each pass compares only those logged from this index
    // on.
    const size_t before = analytics->Events().size();
    Frame().Show();
    Frames(12);
    Frame().OnClickButton(c.slot);
    Frames(20);
    std::vector<Event> expected;
    // For slot 0 the expected list stays empty, so a stray event fails the comparison just as a
    // doubled one does for the other slots.
    if (c.name) expected.push_back({"menu", "name", c.name});
    EXPECT_EQ(std::vector<Event>(analytics->Events().begin() + static_cast<long>(before),
                                 analytics->Events().end()),
              expected);
    EXPECT_EQ(Frame().currentMenu, Frame().moreMenus[static_cast<size_t>(c.slot)]);
    // A slot's entry in moreMenus may be null. currentMenu is then null too, and the lobby must be
    // back without a Hide.
    if (AbstractMoreMenu* menu = Frame().currentMenu) {
      EXPECT_TRUE(menu->IsShowInHierachy());
      EXPECT_FALSE(Manager().isLobby);
      EXPECT_FALSE(Manager().enableLobbyDrag);
      menu->Hide();
    }
    EXPECT_EQ(Frame().currentMenu, nullptr);
    EXPECT_TRUE(Manager().isLobby);
    EXPECT_TRUE(Manager().enableLobbyDrag);
  }
  // The lobby's own buttons open a menu without the column and log nothing.
  const size_t before = analytics->Events().size();
  ASSERT_TRUE(Frame().OpenMenuDirectly(Frame().moreMenus[0]));
  EXPECT_FALSE(Frame().gameObject()->FindChild("Buttons")->activeSelf());
  EXPECT_FALSE(Frame().btnClose->gameObject()->activeSelf());
  EXPECT_TRUE(Frame().moreMenus[0]->IsShowInHierachy());
  EXPECT_EQ(analytics->Events().size(), before);
  EXPECT_FALSE(Frame().OpenMenuDirectly(nullptr));
}

TEST_F(MoreFrame, MenuBackButtonReturnsToTheLobbyNotTheColumn) {
  Frame().Show();
  Frames(12);
  Frame().OnClickButton(0);
  // Six frames let the column slide out, and the seventh is a margin.
  Frames(7);
  EXPECT_FLOAT_EQ(ColumnX(), MoreUI::HIDE_X) << "the column went away when the menu opened";
  AbstractMoreMenu* story = Frame().moreMenus[0];
  ASSERT_TRUE(story->btnBack->Click());
  EXPECT_FALSE(story->IsShowSelf());
  EXPECT_EQ(Frame().currentMenu, nullptr);
  EXPECT_TRUE(Manager().isLobby);
  EXPECT_FLOAT_EQ(ColumnX(), MoreUI::HIDE_X);
}

// Where the frame stands when the back key goes down, and what the key does there.
enum class Before { LobbyInFront, Column, Menu, ColumnUnderLoading, ColumnUnderPopup, ColumnKeyConsumed };

TEST_F(MoreFrame, BackKeyRules) {
  const struct {
    Before before;
    bool frameCloses;  // isLobby goes back to true
    bool menuCloses;
  } cases[] = {
      {Before::LobbyInFront, false, false},
      {Before::Column, true, false},
      {Before::Menu, true, true},
      {Before::ColumnUnderLoading, false, false},
      {Before::ColumnUnderPopup, false, false},
      {Before::ColumnKeyConsumed, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.before));
    // The cases share one lobby, so each starts from a closed frame; 10 frames outlast the 6 of
    // the slide out.
    Frame().Hide();
    Frames(10);
    if (c.before != Before::LobbyInFront) {
      Frame().Show();
      Frames(12);
    }
    if (c.before == Before::Menu) {
      Frame().OnClickButton(0);
      Frames(7);
    }
    if (c.before == Before::ColumnUnderLoading) Manager().SetTouchBlock(true);
    PopupSingleton* popups = PopupSingleton::InstanceIfAny();
    ASSERT_NE(popups, nullptr);
    if (c.before == Before::ColumnUnderPopup) {
      popups->Show<Popupend>();
      // A popup takes some frames to count as showing. The loop gives it at most 30, and the
      // assertion after it catches one that never opens.
      for (int i = 0; i < 30 && !popups->IsCurrentPopupShowing(); ++i) Frames(1);
      ASSERT_TRUE(popups->IsCurrentPopupShowing());
    }
    int consumedBefore = 0;
    if (c.before == Before::ColumnKeyConsumed) {
      // Another handler of the same frame takes the key first.
      consumedBefore = 1;
      Engine::GameObject* taker = Engine::GameObject::Create("KeyTaker");
      struct Taker : Engine::Component {
        void Update() override {
          if (Engine::App().GetInput().backKeyDown()) AbstractPopup::ConsumeBackButton();
        }
      };
      taker->AddComponent<Taker>();
      // The taker gets a frame of its own before the key goes down, so that it is already running
      // when the press comes.
      Frames(1);
    }
    // Read before the key: if the set-up had not left the lobby, isLobby would be true already and
    // a case expecting the frame to close would pass without the key doing anything.
    const bool lobbyBefore = Manager().isLobby;
    BackKey();
    Frames(1);
    if (c.before == Before::LobbyInFront) {
      EXPECT_TRUE(Manager().isLobby);
      EXPECT_TRUE(popups->IsCurrentPopupShowing()) << "the lobby's own key asks the exit question";
      // Left open, this popup would take the back key meant for the next case.
      popups->currentPopup()->Hide();
      Frames(30);
      continue;
    }
    EXPECT_FALSE(lobbyBefore);
    EXPECT_EQ(Manager().isLobby, c.frameCloses);
    if (c.before == Before::Menu) {
      // One press closes the menu and also brings the lobby back, with no stop at the column.
      EXPECT_EQ(!Frame().moreMenus[0]->IsShowSelf(), c.menuCloses);
    }
    if (c.before == Before::ColumnUnderPopup) {
      EXPECT_FALSE(popups->IsCurrentPopupShowing()) << "the popup took the key and hid";
      Frames(30);
    }
    if (c.before == Before::ColumnUnderLoading) Manager().SetTouchBlock(false);
    // The taker consumes the back key in each frame it sees it pressed, so it must not outlive its
    // case.
    if (consumedBefore) Engine::GameObject::Destroy(Engine::GameObject::Find("KeyTaker"));
    Frame().Hide();
    // After the Menu case the key has already hidden this menu, hence the guard.
    if (Frame().moreMenus[0]->IsShowSelf()) Frame().moreMenus[0]->Hide();
    Frames(10);
  }
}

}  // namespace
}  // namespace WenloSoft
