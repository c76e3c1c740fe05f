// The gallery: unlock rules by cleared stages (item lock marks, the carousel's start, what a tap
// on the centred item opens), the picture set loaded once, the viewer's opening sequence (stage
// buttons, the snapshot background, the carousel held still), story pages and the marker, the
// previous/next stage by buttons and by the lobby's swipe, and the back key closing the viewer
// before the menu.
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "menus/GalleryScrollItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/ScreenSnapshot.h"
#include "platform/ui/Text.h"

namespace WenloSoft {
namespace {

using Testing::MenusFixture;

struct GalleryFixture : MenusFixture {
  std::vector<bool> Locks() {
    std::vector<bool> out;
    for (GalleryScrollItem* item : Gallery().listScrollItem) out.push_back(item->goLock->activeSelf());
    return out;
  }
  int Selected() {
    int found = -1;
    for (size_t i = 0; i < Gallery().listScrollItem.size(); ++i)
      if (Gallery().listScrollItem[i]->goSelect->activeSelf()) found = static_cast<int>(i);
    return found;
  }
  std::string Page() { return Viewer().textDesc->text; }
};

TEST_F(GalleryFixture, UnlockRulesFollowTheClearedStages) {
  const struct {
    int cleared;
    std::vector<bool> locks;
    int position;   // the menu's currentIndex
    int selected;   // the selected item, -1 none
    bool tapOpens;  // a tap on the centred item opens the viewer
  } cases[] = {
      {0, {true, true, true, true, true}, -1, -1, false},
      {1, {false, true, true, true, true}, 0, 0, true},
      {3, {false, false, false, true, true}, 2, 2, true},
      {5, {false, false, false, false, false}, 4, 4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cleared);
    OpenLobby(c.cleared);
    OpenGallery();
    EXPECT_EQ(Gallery().listScrollItem.size(), 5u) << "one item per stage row";
    EXPECT_EQ(Locks(), c.locks);
    EXPECT_EQ(Gallery().currentIndex, c.position);
    EXPECT_EQ(Gallery().totalIndex, c.cleared);
    EXPECT_EQ(Selected(), c.selected);
    const float alpha = Gallery().listScrollItem[4]->imgThumb->color.a;
    EXPECT_FLOAT_EQ(alpha, c.cleared >= 5 ? 1.0f : GalleryBaseScrollItem::LOCKED_ALPHA);
    OpenViewer(std::max(0, c.position));
    EXPECT_EQ(Viewer().IsShowInHierachy(), c.tapOpens);
  }
}

TEST_F(GalleryFixture, TapOnALockedCentredItemOrASideItemOpensNothing) {
  OpenLobby(2);
  OpenGallery();
  Engine::SnapScroll& carousel = *Gallery().scrollManager;
  carousel.ScrollTo(3, false);
  EXPECT_EQ(Selected(), 3);
  OpenViewer(3);
  EXPECT_FALSE(Viewer().IsShowInHierachy()) << "stage 4 is not cleared";
  Gallery().OnItemsClickedEvent(0, false);
  Frames(16);
  EXPECT_FALSE(Viewer().IsShowInHierachy()) << "a side item only scrolls";
}

TEST_F(GalleryFixture, ThePictureSetIsRequestedOnceAndTheMenuOpensOnlyWhenItHasArrived) {
  OpenLobby(2);
  Frame().Show();
  Frames(12);
  Frame().OnClickButton(3);
  EXPECT_FALSE(Gallery().IsShowSelf()) << "closed until the set arrives";
  for (int i = 0; i < 30 && !Gallery().IsShowSelf(); ++i) Frames(1);
  EXPECT_TRUE(Gallery().IsShowSelf());
  EXPECT_NE(Frame().pictureSets().spritesGallery, nullptr);
  EXPECT_EQ(Frame().pictureSets().spritesGallery->count(), 5);
  ASSERT_TRUE(Gallery().btnBack->Click());
  Frame().Show();
  Frames(12);
  Frame().OnClickButton(3);
  EXPECT_TRUE(Gallery().IsShowSelf()) << "opens at once the second time";
  EXPECT_EQ(Frame().pictureSets().requestCount(), 1);
}

TEST_F(GalleryFixture, ViewerOpeningSequenceHoldsTheCarouselAndEnablesTheStageButtonsLast) {
  OpenLobby(3);
  OpenGallery();
  Gallery().scrollManager->ScrollTo(1, false);
  Gallery().OnItemsClickedEvent(1, true);
  EXPECT_FALSE(Gallery().scrollManager->scrollable);
  EXPECT_EQ(requestedPictures.back(), "HideStage_902");
  EXPECT_TRUE(Viewer().IsShowInHierachy()) << "the picture answered at once";
  EXPECT_TRUE(Viewer().capturedBG->enabled());
  EXPECT_TRUE(Viewer().capturedBG->hasCapture());
  EXPECT_FALSE(Viewer().btnPrevImage->interactable);
  EXPECT_FALSE(Viewer().btnNextImage->interactable);
  // The capture's frame k, then one frame, then 0.2 s: the copy has faded and the buttons
  // are enabled in frame k + 13.
  Frames(12);
  EXPECT_TRUE(Viewer().imgImageForCapture->gameObject()->activeSelf());
  EXPECT_FALSE(Viewer().btnNextImage->interactable);
  Frames(1);
  EXPECT_FALSE(Viewer().imgImageForCapture->gameObject()->activeSelf());
  EXPECT_TRUE(Viewer().btnPrevImage->interactable);
  EXPECT_TRUE(Viewer().btnNextImage->interactable);
  ASSERT_TRUE(Viewer().btnX->Click());
  EXPECT_FALSE(Viewer().IsShowSelf());
  EXPECT_FALSE(Viewer().capturedBG->enabled());
  EXPECT_FALSE(Viewer().capturedBG->hasCapture());
  EXPECT_TRUE(Gallery().scrollManager->scrollable);
  EXPECT_TRUE(Gallery().IsShowSelf());
}

TEST_F(GalleryFixture, StoryPagesAndTheMarker) {
  const struct {
    int position;
    std::vector<std::string> pages;
  } cases[] = {
      {0, {"Title", "one", "two", "three"}},
      {1, {"solo"}},                 // no title
      {2, {"Title", "a", "", "b"}},  // an empty line is a page
  };
  OpenLobby(3);
  OpenGallery();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    Gallery().scrollManager->ScrollTo(c.position, false);
    OpenViewer(c.position);
    ASSERT_TRUE(Viewer().IsShowInHierachy());
    EXPECT_EQ(Viewer().descriptions, c.pages);
    EXPECT_EQ(Viewer().totalIndex, static_cast<int>(c.pages.size()));
    for (size_t page = 0; page < c.pages.size(); ++page) {
      EXPECT_EQ(Page(), c.pages[page]);
      EXPECT_EQ(Viewer().aniUnderbar->activeSelf(), page + 1 < c.pages.size()) << page;
      ASSERT_TRUE(Viewer().btnNextDesc->Click());
    }
    EXPECT_EQ(Page(), c.pages[0]) << "the last page's next returns to the first";
    EXPECT_EQ(Viewer().currentIndex, 0);
    Viewer().OnClickX();
  }
}

TEST_F(GalleryFixture, PreviousAndNextStopAtTheEndsByButtonAndBySwipe) {
  OpenLobby(2);
  OpenGallery();
  OpenViewer(1);  // the last cleared stage
  EXPECT_TRUE(Viewer().btnPrevImage->interactable);
  EXPECT_FALSE(Viewer().btnNextImage->interactable);
  // A swipe to the left asks for the next stage: there is none.
  Swipe({700, 300}, {500, 300});
  EXPECT_EQ(Gallery().currentIndex, 1);
  EXPECT_EQ(Viewer().index, 2);
  // 49 px to the right is not a swipe; 50 px is.
  Swipe({500, 300}, {549, 300});
  EXPECT_EQ(Viewer().index, 2);
  Swipe({500, 300}, {550, 300});
  EXPECT_EQ(Gallery().currentIndex, 0);
  EXPECT_EQ(Viewer().index, 1);
  EXPECT_EQ(requestedPictures.back(), "HideStage_901");
  EXPECT_EQ(Gallery().scrollManager->currentIndex(), 0) << "the carousel follows at once";
  Frames(16);
  EXPECT_FALSE(Viewer().btnPrevImage->interactable);
  EXPECT_TRUE(Viewer().btnNextImage->interactable);
  ASSERT_TRUE(Viewer().btnNextImage->Click());
  EXPECT_EQ(Viewer().index, 2);
  EXPECT_FALSE(Gallery().scrollManager->scrollable) << "still held while the viewer shows";
}

TEST_F(GalleryFixture, BackKeyClosesTheViewerFirstThenTheMenu) {
  OpenLobby(2);
  OpenGallery();
  OpenViewer(1);
  BackKey();
  EXPECT_FALSE(Viewer().IsShowSelf());
  EXPECT_TRUE(Gallery().IsShowSelf());
  EXPECT_TRUE(Gallery().scrollManager->scrollable);
  EXPECT_FALSE(Manager().isLobby);
  BackKey();
  EXPECT_FALSE(Gallery().IsShowSelf());
  EXPECT_TRUE(Manager().isLobby);
  EXPECT_EQ(Frame().currentMenu, nullptr);
}

TEST_F(GalleryFixture, AStageWhosePictureCannotBeLoadedLeavesTheCarouselScrollable) {
  missingPictures.insert(902);
  OpenLobby(3);
  OpenGallery();
  Gallery().scrollManager->ScrollTo(1, false);
  OpenViewer(1);
  EXPECT_FALSE(Viewer().IsShowSelf());
  EXPECT_TRUE(Gallery().scrollManager->scrollable);
  EXPECT_TRUE(log->Contains("the picture 902 cannot be loaded"));
}

}  // namespace
}  // namespace WenloSoft
