// Scroll view dragging, clamping, inertia and normalized position; the list controls.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace Engine::UiTest {
namespace {

// A 400 × 200 view over a 1000 × 200 content whose left edge starts at the view's left edge.
struct ScrollFixture : UiFixture {
  GameObject* view = Box("view", 0, 0, 400, 200);
  GameObject* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<Vector2> changes;
  ScrollFixture() {
    content = Box("content", 0, 0, 1000, 200, view, false);
    RectTransform& r = content->rectTransform();
    r.SetAnchorMin({0, 0.5f});
    r.SetAnchorMax({0, 0.5f});
    r.SetPivot({0, 0.5f});
    r.SetAnchoredPosition({0, 0});
    scroll = view->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->vertical = false;
    scroll->onValueChanged.AddListener([this](Vector2 p) { changes.push_back(p); });
    Frame();
  }
  float x() const { return content->rectTransform().anchoredPosition().x; }
};

TEST_F(ScrollFixture, ClampedDragStopsAtTheEnds) {
  scroll->movementType = MovementType::Clamped;
  scroll->inertia = false;
  // 200 px to the left in steps of 10: the drag begins after the first step (the 10 px
  // threshold), so the content follows the remaining 190.
  Drag(Screen(100, 0), Screen(-100, 0), 20);
  EXPECT_FLOAT_EQ(x(), -190);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 190.0f / 600.0f, 1e-5);
  ASSERT_FALSE(changes.empty());
  Drag(Screen(190, 0), Screen(-190, 0), 38);
  Drag(Screen(190, 0), Screen(-190, 0), 38);  // past the right end
  EXPECT_FLOAT_EQ(x(), -600);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);
  Drag(Screen(-190, 0), Screen(190, 0), 38);
  Drag(Screen(-190, 0), Screen(190, 0), 38);
  EXPECT_FLOAT_EQ(x(), 0) << "clamped at the left end";
  scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(x(), -300);
}

TEST_F(ScrollFixture, InertiaCarriesOnAndSlowsDown) {
  scroll->movementType = MovementType::Unrestricted;
  Drag(Screen(100, 0), Screen(-100, 0), 4);
  const float released = x();
  Frame();
  const float v1 = scroll->velocity().x;
  EXPECT_LT(v1, 0) << "still moving left after the release";
  EXPECT_LT(x(), released);
  Frame(30);
  EXPECT_LT(std::fabs(scroll->velocity().x), std::fabs(v1));
  Frame(600);
  EXPECT_EQ(scroll->velocity().x, 0) << "stops once below 1 unit/s";
}

TEST_F(ScrollFixture, ElasticSpringsBackInsideTheBounds) {
  scroll->movementType = MovementType::Elastic;
  scroll->inertia = false;
  Drag(Screen(-150, 0), Screen(150, 0), 3);  // pulls past the left end
  EXPECT_GT(x(), 0);
  EXPECT_LT(x(), 290) << "a drag past the end meets resistance";
  Frame(120);
  EXPECT_NEAR(x(), 0, 0.5);
}

// A recycling list of 100 rows of 50 in a 200-high view: five cells exist, whatever the scroll.
struct RecyclingFixture : UiFixture {
  struct Cell : Component, IListCell {
    int row = -1;
    void UpdateContent(int index) override { row = index; }
  };
  GameObject* view = Box("list", 0, 0, 300, 200);
  GameObject* content = nullptr;
  ScrollRect* scroll = nullptr;
  RecyclingList* list = nullptr;
  RecyclingFixture() {
    static const bool registered = ComponentRegistry::Instance().Register<Cell>("TestListCell");
    (void)registered;
    content = Box("content", 0, 0, 300, 0, view, false);
    RectTransform& r = content->rectTransform();
    r.SetAnchorMin({0, 1});
    r.SetAnchorMax({1, 1});
    r.SetPivot({0.5f, 1});
    r.SetSizeDelta({0, 0});
    r.SetAnchoredPosition({0, 0});
    GameObject* cell = Box("cell", 0, 0, 300, 50, view, false);
    cell->AddComponent<Cell>();
    scroll = view->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->horizontal = false;
    scroll->movementType = MovementType::Clamped;
    scroll->inertia = false;
    auto owned = std::make_unique<RecyclingList>();
    owned->cellTemplate = "cell";
    owned->cellSize = 50;
    list = static_cast<RecyclingList*>(view->AddComponent(std::move(owned)));
    list->SetItemCount(100);
    Frame();
  }
  std::vector<int> Rows() const {
    std::vector<int> rows;
    list->ForEachLiveCell([&](GameObject& g, int index) {
      EXPECT_EQ(g.GetComponent<Cell>()->row, index);
      rows.push_back(index);
    });
    std::sort(rows.begin(), rows.end());
    return rows;
  }
};

TEST_F(RecyclingFixture, ReusesAFewCellsForManyRows) {
  EXPECT_EQ(Rows(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FLOAT_EQ(content->rectTransform().size().y, 5000);
  const int made = list->createdCellCount();
  EXPECT_LE(made, 5);
  Drag(Screen(0, -90), Screen(0, 90), 18);  // scroll down by 170 (the first 10 px step starts the drag)
  EXPECT_EQ(Rows(), (std::vector<int>{3, 4, 5, 6, 7}));
  list->JumpTo(98);
  EXPECT_EQ(Rows(), (std::vector<int>{96, 97, 98, 99})) << "clamped: the last rows fill the view";
  list->JumpTo(42);
  EXPECT_EQ(Rows(), (std::vector<int>{42, 43, 44, 45, 46}));
  EXPECT_EQ(list->createdCellCount(), made) << "no cell is made after the first screenful";
  // The row's cell sits at its place: row 42 starts 2100 below the content's top.
  list->ForEachLiveCell([&](GameObject& g, int index) {
    if (index != 42) return;
    const Vector2 top = g.rectTransform().anchoredPosition();
    EXPECT_FLOAT_EQ(top.y, -2100 - 25);
  });
  list->SetItemCount(3);
  EXPECT_EQ(Rows(), (std::vector<int>{0, 1, 2}));
}

// A carousel of five items 200 apart with a page indicator of three numbers.
struct CarouselFixture : UiFixture {
  struct Page : Component, IPageItem {
    int number = 0;
    bool selected = false;
    void SetPage(int n, bool s) override {
      number = n;
      selected = s;
    }
  };
  GameObject* root = Box("carousel", 0, 0, 600, 200);
  GameObject* content = nullptr;
  SnapScroll* snap = nullptr;
  PageIndicator* pages = nullptr;
  std::vector<int> ended;
  std::vector<std::pair<int, bool>> clicked;
  CarouselFixture() {
    static const bool registered = ComponentRegistry::Instance().Register<Page>("TestPageItem");
    (void)registered;
    content = Box("content", 0, 0, 200, 200, root, false);
    for (int i = 0; i < 5; ++i) Box("item", 0, 0, 180, 180, content);
    auto owned = std::make_unique<SnapScroll>();
    owned->content = "content";
    owned->cellSize = 200;
    snap = static_cast<SnapScroll*>(root->AddComponent(std::move(owned)));
    snap->onEndScroll.AddListener([this](int i) { ended.push_back(i); });
    snap->onItemClicked.AddListener([this](int i, bool c) { clicked.push_back({i, c}); });
    GameObject* bar = Box("pages", 0, -150, 300, 30, nullptr, false);
    Box("page", 0, 0, 20, 20, bar, false)->AddComponent<Page>();
    auto ownedPages = std::make_unique<PageIndicator>();
    ownedPages->itemTemplate = "page";
    ownedPages->visibleCount = 3;
    pages = static_cast<PageIndicator*>(bar->AddComponent(std::move(ownedPages)));
    pages->SetScroll(snap);
    Frame();
  }
  std::vector<int> Shown() {
    std::vector<int> out;
    for (auto* p : canvas->FindChild("pages")->GetComponentsInChildren<Page>())
      out.push_back(p->selected ? -p->number : p->number);
    return out;
  }
};

TEST_F(CarouselFixture, DragSnapsToTheNearestItemAfterTheSnapTime) {
  EXPECT_EQ(Shown(), (std::vector<int>{-1, 2, 3}));
  // Slowly 260 px to the left: item 1 is nearest.
  Down(Screen(100, 0));
  Frame();
  for (int i = 1; i <= 26; ++i) {
    MoveTo(Screen(100 - 10.0f * static_cast<float>(i), 0));
    Frame(3);
  }
  Up(Screen(-160, 0));
  Frame();
  EXPECT_TRUE(snap->isMoving());
  Frame(11);  // 0.2 s at 60 fps: the release frame plus 11
  EXPECT_FALSE(snap->isMoving());
  EXPECT_EQ(ended, std::vector<int>{1});
  EXPECT_FLOAT_EQ(snap->offset(), -200);
  EXPECT_EQ(Shown(), (std::vector<int>{1, -2, 3}));
}

TEST_F(CarouselFixture, ClickOnASideItemScrollsToIt) {
  Tap(Screen(200, 0));  // item 1 sits 200 right of the centre
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0], (std::pair<int, bool>{1, false}));
  Frame(12);
  EXPECT_EQ(snap->currentIndex(), 1);
  Tap(Screen(0, 0));
  EXPECT_EQ(clicked.back(), (std::pair<int, bool>{1, true}));
  snap->ScrollTo(4, false);
  EXPECT_EQ(Shown(), (std::vector<int>{3, 4, -5}));
  snap->SetScrollable(false);
  Tap(Screen(-200, 0));
  EXPECT_EQ(clicked.size(), 2u) << "not scrollable: clicks are ignored";
}

}  // namespace
}  // namespace Engine::UiTest

namespace Engine::UiTest {
namespace {

// How a drag ends: a quick short flick moves on one item where the same distance slowly does
// not; past either end the row resists and springs back to the end item.
TEST_F(CarouselFixture, ReleaseSnapsByDistanceSpeedAndEnds) {
  const struct {
    const char* what;
    int start;
    float dx;    // canvas units the finger travels, in `steps` frames
    int steps;
    int target;  // the item centred after the snap
  } cases[] = {
      {"slow, under half a cell", 0, -90, 30, 0},
      {"quick, under half a cell", 0, -90, 5, 1},
      {"quick back the other way", 2, 90, 5, 1},
      {"slow, over half a cell", 1, -130, 30, 2},
      {"pulled past the first item", 0, 300, 30, 0},
      {"pulled past the last item", 4, -300, 30, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    snap->ScrollTo(c.start, false);
    ended.clear();
    const Vector2 from = Screen(0, 0);
    Down(from);
    Frame();
    for (int i = 1; i <= c.steps; ++i) {
      MoveTo(Screen(c.dx * static_cast<float>(i) / static_cast<float>(c.steps), 0));
      Frame();
    }
    if (c.start == 0 && c.dx > 0) {
      EXPECT_GT(snap->offset(), 0) << "the row follows past its start";
      EXPECT_LT(snap->offset(), c.dx / 2) << "but resists";
    }
    Up(Screen(c.dx, 0));
    Frame(13);
    EXPECT_FALSE(snap->isMoving());
    EXPECT_EQ(snap->currentIndex(), c.target);
    EXPECT_FLOAT_EQ(snap->offset(), -200.0f * static_cast<float>(c.target));
    EXPECT_EQ(ended, std::vector<int>{c.target});
  }
}

TEST_F(CarouselFixture, CentringFromCodeAndClicksWhileMoving) {
  // At once: the offset and the event in the same call, or no event when asked.
  snap->ScrollTo(3, false);
  EXPECT_FLOAT_EQ(snap->offset(), -600);
  EXPECT_EQ(ended, std::vector<int>{3});
  snap->ScrollTo(1, false, false);
  EXPECT_EQ(snap->currentIndex(), 1);
  EXPECT_EQ(ended, std::vector<int>{3});
  // Indexes outside the row are held to its ends.
  snap->ScrollTo(9, false);
  EXPECT_EQ(snap->currentIndex(), 4);
  // Animated: the event comes when the snap time is over; a click on the item being
  // centred meanwhile is not a centred click.
  ended.clear();
  snap->ScrollTo(3, true);
  Frame();
  Tap(Screen(snap->offset() + 600, 0));
  ASSERT_FALSE(clicked.empty());
  EXPECT_EQ(clicked.back(), (std::pair<int, bool>{3, false}));
  Frame(12);
  EXPECT_EQ(snap->currentIndex(), 3);
  EXPECT_EQ(ended.back(), 3);
  Tap(Screen(0, 0));
  EXPECT_EQ(clicked.back(), (std::pair<int, bool>{3, true}));
}

}  // namespace
}  // namespace Engine::UiTest
