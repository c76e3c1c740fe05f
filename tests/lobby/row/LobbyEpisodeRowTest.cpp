// The lobby's episode row on the game's own lobby scene and item templates: which items show
// and how (open, locked, coming soon, the "text" child), where the items come from (parked,
// from the archive, missing), the arrows and swipes, and what a touch on an item's enter button
// does (focus only, lock feedback, the intro popup, the stage).
#include <gtest/gtest.h>

#include "frame/SceneElements.h"
#include "lobby/row/LobbyFixture.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace WenloSoft {
namespace {

using Testing::SetRecord;

struct LobbyRow : Testing::LobbyFixture {};

TEST_F(LobbyRow, ItemsShowTheirEpisodeOpenLockedOrComingSoon) {
  struct Case {
    const char* what;
    int highestLevel;
    int focus;
    bool lock, balloon, panel, soonWords;
  };
  // At eight levels an episode, level 17 is the first of episode 3, so 3 is open, 2 lies behind
  // and 4 is locked. Episode 32 shows neither lock nor balloon, even at level 249, which is 31 * 8
  // + 1 and so would fall in it.
  const Case cases[] = {
      {"open", 17, 3, false, true, true, false},
      {"the episode just behind the player", 17, 2, false, true, true, false},
      {"locked", 17, 4, true, false, true, false},
      {"coming soon", 17, 32, false, false, false, true},
      {"coming soon with every episode played", 249, 32, false, false, false, true},
  };
  SetRecord(17);
  OpenLobby();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetRecord(c.highestLevel, 0, c.focus);
    Scroll()->SelectItem(c.focus, true, false);
    Frames(30);  // the row's opening (0.3 s), then the balloon
    LobbyEpisodeScrollItem& item = Item(c.focus);
    EXPECT_EQ(Shows(item._goClose), c.lock);
    EXPECT_EQ(Shows(item._goOpen), c.balloon);
    EXPECT_EQ(Shows(Panel().gameObject()), c.panel);
    EXPECT_EQ(item.isOpen(), c.balloon);
    // Without the level panel the coming-soon card says in words what it is.
    Engine::GameObject* soon = FindElement(*item.gameObject(), "_txtSoon");
    EXPECT_EQ(Shows(soon), c.soonWords);
    // The check above does not stop the test when it fails, so the pointer is tested again before
    // it is dereferenced.
    if (c.soonWords && soon) {
      auto* words = FindComponent<Engine::Text>(*soon, "text");
      ASSERT_NE(words, nullptr);
      EXPECT_EQ(words->text, "A new story is coming soon");
    }
  }
}

TEST_F(LobbyRow, ANewPlayerStartsOnEpisodeOneWithTheNextLocked) {
  SetRecord(1);
  OpenLobby();
  EXPECT_EQ(Scroll()->currentEpisode(), 1);
  EXPECT_FALSE(Scroll()->_btnPrev->interactable);
  // The next arrow stays usable although episode 2 is locked: a locked episode can be focused,
  // just not entered.
  EXPECT_TRUE(Scroll()->_btnNext->interactable);
  EXPECT_TRUE(Shows(Item(2)._goClose));
  EXPECT_EQ(SelectedPlaces(), std::vector<int>{1});
}

TEST_F(LobbyRow, FocusShowsTwoItemsOnEitherSideAtTheirScales) {
  SetRecord(249);
  OpenLobby();
  Scroll()->SelectItem(10, true, false);
  Frames(13);  // the 0.2 s moves and scales are over
  for (int n = 1; n <= Testing::kEpisodes; ++n) {
    // The visible window is lopsided: one item before the focus and three after it, so 9 to 13 for
    // a focus on 10.
    const bool shown = n >= 9 && n <= 13;
    EXPECT_EQ(Shows(Item(n).gameObject()), shown) << "item " << n;
    if (shown) {
      EXPECT_FLOAT_EQ(Item(n).rectTransform().localScale().x, n == 10 ? 1.0f : 0.62f) << "item " << n;
    }
  }
  // The row moves by sliding the items' parent. Episode 1 sits at offset 0, so episode 10 needs
  // nine spacings to the left.
  EXPECT_FLOAT_EQ(Scroll()->_transItemParent->rectTransform().anchoredPosition().x, -9 * Scroll()->_space);
  // The focused item shows the animated illustration, its neighbours the still one, faded.
  EXPECT_TRUE(Shows(Item(10)._skeleton));
  EXPECT_FALSE(Shows(Item(10)._goIllust));
  EXPECT_TRUE(Shows(Item(11)._goIllust));
  EXPECT_FLOAT_EQ(Item(11)._cgIllust->alpha, 0.3f);
}

TEST_F(LobbyRow, TheTextChildShowsOnlyOnceMoreThanThirtyEpisodesAreCleared) {
  struct Case {
    int highestLevel;  // its episode - 1 episodes are cleared
    bool text;
  };
  SetRecord(1);
  OpenLobby();
  // Level 233 is 29 * 8 + 1, in episode 30 with 29 cleared; 241 gives 30 cleared, which is not yet
  // more than thirty; 249 gives 31 and turns the child on.
  for (const Case& c : {Case{233, false}, Case{241, false}, Case{249, true}}) {
    SCOPED_TRACE(c.highestLevel);
    // Focusing 30 leaves 31 as a neighbour, so one record checks both the animated picture's child
    // and the still picture's.
    SetRecord(c.highestLevel, 0, 30);
    Rebuild();
    EXPECT_EQ(Item(30)._skeleton->FindChild("AnimationRoot/text")->activeSelf(), c.text) << "in focus";
    EXPECT_EQ(Item(31)._goIllust->FindChild("text")->activeSelf(), c.text) << "out of focus";
  }
}

TEST_F(LobbyRow, ArrowsAndSwipesMoveOneEpisodeAndStopAtTheEnds) {
  SetRecord(17);
  OpenLobby();
  Scroll()->SelectItem(1, false, false);
  effects.clear();
  // The argument gives the direction: false goes to the previous episode, true to the next.
  Scroll()->OnDragLobbyScroll(false);  // nothing before the first
  EXPECT_EQ(Scroll()->currentEpisode(), 1);
  EXPECT_FALSE(Played("tf_move_theme"));

  Scroll()->OnDragLobbyScroll(true);
  EXPECT_EQ(Scroll()->currentEpisode(), 2);
  EXPECT_TRUE(Played("tf_move_theme"));
  // A move takes the current event system away until the next frame, so a test that wants a second
  // touch or swipe has to run a frame in between.
  EXPECT_EQ(Engine::EventSystem::current(), nullptr) << "no second move in the same frame";
  Frames(1);
  EXPECT_NE(Engine::EventSystem::current(), nullptr);

  ASSERT_TRUE(Scroll()->_btnPrev->Click());
  EXPECT_EQ(Scroll()->currentEpisode(), 1);
  EXPECT_TRUE(Played("menu_select"));
  Frames(2);
  Scroll()->SelectItem(32, false, false);
  EXPECT_FALSE(Scroll()->_btnNext->interactable);
  Scroll()->OnDragLobbyScroll(true);  // nothing after the last
  EXPECT_EQ(Scroll()->currentEpisode(), 32);
}

TEST_F(LobbyRow, AMoveToAnotherEpisodeStartsItAtTheHighestLevel) {
  // The selected level 3 lies in episode 1, while the highest level 12 lies in episode 2, which is
  // where the focus moves next.
  SetRecord(12, 3, 1);
  OpenLobby();
  EXPECT_EQ(Panel().selectedLevel(), 3);
  Scroll()->SelectItem(2, true, true);
  EXPECT_EQ(MyInfo::Instance().account().selectEpisode, 2);
  EXPECT_EQ(MyInfo::Instance().account().selectLevel, 12);
  EXPECT_EQ(Panel().selectedLevel(), 12);
}

TEST_F(LobbyRow, EnterOnANeighbourOnlyMovesTheFocus) {
  SetRecord(17);
  OpenLobby();
  // The row starts on 3, so the first touch goes to 4 and the second comes back to 3. In both
  // cases the touched item is out of focus, so the lock on 4 must not answer.
  for (int neighbour : {4, 3}) {  // a locked one after, then the open one before
    SCOPED_TRACE(neighbour);
    effects.clear();
    const int from = Scroll()->currentEpisode();
    ASSERT_TRUE(Item(neighbour)._btnEnter->Click());
    EXPECT_EQ(Scroll()->currentEpisode(), neighbour) << "from " << from;
    EXPECT_TRUE(Played("tf_move_theme"));
    EXPECT_FALSE(Played("tf_btn_lock"));
    EXPECT_FALSE(Manager().isChangeScene);
    // Lets the move finish and the event system come back before the next touch.
    Frames(20);
  }
}

TEST_F(LobbyRow, EnterWithoutAPlayableLevelGivesTheLockFeedback) {
  struct Case {
    const char* what;
    int highestLevel, selectLevel, episode;
    bool lockSound;
  };
  // In the second case episode 2 is open, since level 12 lies in it, but the selected level 5
  // belongs to episode 1, so there is no level to play here. The coming-soon episode stays silent
  // instead of playing the lock sound.
  const Case cases[] = {
      {"a locked episode", 17, 17, 4, true},
      {"an episode ahead of the selected level", 12, 5, 2, true},
      {"the coming-soon episode", 17, 17, 32, false},
  };
  SetRecord(1);
  OpenLobby();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetRecord(c.highestLevel, c.selectLevel, c.episode);
    Rebuild();
    effects.clear();
    LobbyEpisodeScrollItem& item = Item(c.episode);
    ASSERT_TRUE(item._btnEnter->Click());
    EXPECT_EQ(Played("tf_btn_lock"), c.lockSound);
    if (c.lockSound) {
      // The state is read straight after the touch with no frame in between, so the animation has
      // to be started inside the click.
      EXPECT_TRUE(
          item._goClose->GetComponent<Engine::Animator>()->GetCurrentStateInfo().IsName("close_show"));
    }
    // Half a second of frames would show a scene change that starts late.
    Frames(30);
    EXPECT_FALSE(Manager().isChangeScene);
    EXPECT_EQ(Scroll()->currentEpisode(), c.episode);
  }
}

struct EnterCase {
  const char* what;
  int highestLevel, selectLevel, watched;
  bool introPopup;
};
struct LobbyEnter : Testing::LobbyFixture, ::testing::WithParamInterface<EnterCase> {};

// The video needs two things at once: the selected level is the first of its episode, here 17 for
// episode 3, and the last watched episode is below it. Either way the stage starts with the
// selected level unchanged.
TEST_P(LobbyEnter, TheSelectedLevelIsPlayedThroughTheIntroVideoOnlyBeforeTheFirstLevel) {
  const EnterCase& c = GetParam();
  SetRecord(c.highestLevel, c.selectLevel, 3);
  MyInfo::Instance().account().watchEpisodeVideo = c.watched;
  OpenLobby();
  // Lines logged while the lobby opened are dropped, so that a match below can only come from the
  // touch.
  log->Clear();
  ASSERT_TRUE(Item(3)._btnEnter->Click());
  Frames(30);  // the popup's archive answers over frames; its missing video leads on
  // The popup's own log line is the sign that the intro was tried; the cases that go straight to
  // the stage must not have it.
  EXPECT_EQ(log->Contains("PopupEpisode: episode 3"), c.introPopup);
  EXPECT_TRUE(Manager().isChangeScene);
  EXPECT_FALSE(Manager().enableLobbyDrag);
  EXPECT_EQ(MyInfo::Instance().account().selectLevel, c.selectLevel);
  // Asserted rather than expected, because back() on an empty list is undefined.
  ASSERT_FALSE(analytics->Events().empty());
  EXPECT_EQ(analytics->Events().back().name, "menu");
}

INSTANTIATE_TEST_SUITE_P(Cases, LobbyEnter,
                         ::testing::Values(EnterCase{"first level, video never seen", 20, 17, 2, true},
                                           EnterCase{"first level, video seen", 20, 17, 3, false},
                                           EnterCase{"a later level, video never seen", 20, 18, 2, false}));

TEST_F(LobbyRow, ParkedItemsAreTakenAndCloseParksThemAgain) {
  SetRecord(17);
  ObjectPoolManager* pool = ObjectPoolManager::Instance();
  Contentgen::EpisodePlan plan;
  plan.id = 1;
  Engine::GameObject* parked = Engine::Scenes().prefabs().InstantiateText(
      Engine::Json::Write(Contentgen::LobbyItemPrefab(plan, true)), "test item", pool->parent());
  ASSERT_NE(parked, nullptr);
  parked->SetName("LobbyItem_1");
  // The pool finds items by this key, so it has to follow the LobbyItem_ and episode number
  // pattern that Close uses when it parks them.
  pool->AddObject("LobbyItem_1", parked);
  OpenLobby();
  // The same pointer proves that the parked object was taken over and not replaced by a fresh one
  // from the archive.
  EXPECT_EQ(Item(1).gameObject(), parked);
  EXPECT_EQ(parked->parent(), Scroll()->_transItemParent);

  Lobby()->Close();
  for (int n = 1; n <= Testing::kEpisodes; ++n)
    EXPECT_TRUE(pool->Find("LobbyItem_" + std::to_string(n))) << n;
  // The next lobby takes the same objects back.
  Scroll()->Initialize();
  EXPECT_EQ(Item(1).gameObject(), parked);
  // An empty pool shows that each parked item was taken out, not merely looked up.
  EXPECT_EQ(pool->Count(), 0u);
}

struct LobbyRowWithGap : Testing::LobbyFixture {
  void SetUp() override {
    // Set before the base set-up runs, so that it already knows episode 2 has no item.
    missingItems = {2};
    LobbyFixture::SetUp();
  }
};

TEST_F(LobbyRowWithGap, AMissingItemIsLoggedAndLeavesAGap) {
  SetRecord(17, 0, 1);
  OpenLobby();
  EXPECT_TRUE(log->Contains("LobbyEpisodeScrollItem_2 cannot be loaded; episode 2 has no item"));
  EXPECT_EQ(Scroll()->ItemOf(2), nullptr);
  // The list closes up over the gap, so past it a place in the list no longer equals the episode
  // number minus one; look items up with ItemOf, which answers null for the missing one.
  EXPECT_EQ(Scroll()->_listScrollItem.size(), static_cast<size_t>(Testing::kEpisodes - 1));
  // The focus can rest on the gap: the first swipe goes from 1 to the empty place 2, the second on
  // to 3.
  Scroll()->OnDragLobbyScroll(true);
  Frames(2);
  Scroll()->OnDragLobbyScroll(true);
  EXPECT_EQ(Scroll()->currentEpisode(), 3);
  // The others keep their places: around the focus on 3 the items 3 to 6 show (2 would).
  for (int n : {3, 4, 5, 6}) EXPECT_TRUE(Shows(Item(n).gameObject())) << n;
  // With the focus on 3 the window is 2 to 6, so 1 and 7 lie just outside it.
  for (int n : {1, 7}) EXPECT_FALSE(Shows(Item(n).gameObject())) << n;
}

}  // namespace
}  // namespace WenloSoft
