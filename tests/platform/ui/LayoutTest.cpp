// Layout groups as a table of cases, and the content size fitter over a group.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/LayoutGroup.h"

namespace Engine::UiTest {
namespace {

// Children's rectangles as (left, top, width, height) from the group's top-left corner, x right
// and y down, which is how layouts are designed.
struct Box4 {
  float left, top, width, height;
};

struct LayoutCase {
  const char* name;
  bool vertical;
  TextAnchor alignment;
  bool controlWidth, controlHeight, expandWidth, expandHeight;
  float spacing;
  Padding padding;
  std::vector<Box4> expected;  // children are 40 × 20 and 60 × 30 by size, preferred 50 × 25 / 70 × 35
};

class LayoutTable : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

Box4 Measure(GameObject& group, GameObject& child) {
  const Rect g = group.rectTransform().rect();                   // group local space
  const auto corners = child.rectTransform().GetWorldCorners();  // bl, tl, tr, br
  const Vector2 tl = group.rectTransform().InverseTransformPoint(corners[1]);
  const Vector2 br = group.rectTransform().InverseTransformPoint(corners[3]);
  return {tl.x - g.x, (g.y + g.height) - tl.y, br.x - tl.x, tl.y - br.y};
}

TEST_P(LayoutTable, PlacesChildren) {
  const LayoutCase& c = GetParam();
  GameObject* group = Box("group", 0, 0, 300, 100, nullptr, false);
  LayoutGroup* layout = c.vertical ? static_cast<LayoutGroup*>(group->AddComponent<VerticalLayoutGroup>())
                                   : static_cast<LayoutGroup*>(group->AddComponent<HorizontalLayoutGroup>());
  layout->childAlignment = c.alignment;
  layout->childControlWidth = c.controlWidth;
  layout->childControlHeight = c.controlHeight;
  layout->childForceExpandWidth = c.expandWidth;
  layout->childForceExpandHeight = c.expandHeight;
  layout->spacing = c.spacing;
  layout->padding = c.padding;
  GameObject* a = Box("a", 0, 0, 40, 20, group, false);
  GameObject* b = Box("b", 0, 0, 60, 30, group, false);
  GameObject* hidden = Box("hidden", 0, 0, 500, 500, group, false);
  hidden->SetActive(false);  // inactive children take no room
  auto* la = a->AddComponent<LayoutElement>();
  la->preferredWidth = 50;
  la->preferredHeight = 25;
  auto* lb = b->AddComponent<LayoutElement>();
  lb->preferredWidth = 70;
  lb->preferredHeight = 35;
  LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
  ASSERT_EQ(c.expected.size(), 2u);
  GameObject* kids[2] = {a, b};
  for (int i = 0; i < 2; ++i) {
    const Box4 got = Measure(*group, *kids[i]);
    const Box4& want = c.expected[static_cast<size_t>(i)];
    EXPECT_NEAR(got.left, want.left, 1e-3) << c.name << " child " << i;
    EXPECT_NEAR(got.top, want.top, 1e-3) << c.name << " child " << i;
    EXPECT_NEAR(got.width, want.width, 1e-3) << c.name << " child " << i;
    EXPECT_NEAR(got.height, want.height, 1e-3) << c.name << " child " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTable,
    ::testing::Values(
        // Sizes kept, no expansion: packed at the top-left with spacing and padding.
        LayoutCase{"row packed",
                   false,
                   TextAnchor::UpperLeft,
                   false,
                   false,
                   false,
                   false,
                   10,
                   {5, 0, 7, 0},
                   {{5, 7, 40, 20}, {55, 7, 60, 30}}},
        // Centred as a whole: content 110 wide in 300, children middle-aligned across.
        LayoutCase{"row centred",
                   false,
                   TextAnchor::MiddleCenter,
                   false,
                   false,
                   false,
                   false,
                   10,
                   {},
                   {{95, 40, 40, 20}, {145, 35, 60, 30}}},
        // Controlled sizes take the preferred sizes; lower-right alignment.
        LayoutCase{"row controlled",
                   false,
                   TextAnchor::LowerRight,
                   true,
                   true,
                   false,
                   false,
                   0,
                   {},
                   {{180, 75, 50, 25}, {230, 65, 70, 35}}},
        // Force expand with control: the spare 180 is split evenly; height fills the inner size.
        LayoutCase{"row expanded",
                   false,
                   TextAnchor::UpperLeft,
                   true,
                   true,
                   true,
                   true,
                   0,
                   {0, 0, 10, 10},
                   {{0, 10, 140, 80}, {140, 10, 160, 80}}},
        // Expand without control: slots of 140 and 160 (an even share of the spare 200), children
        // keep their size and sit centred in their slot.
        LayoutCase{"row slots",
                   false,
                   TextAnchor::UpperCenter,
                   false,
                   false,
                   true,
                   false,
                   0,
                   {},
                   {{50, 0, 40, 20}, {190, 0, 60, 30}}},
        // A column, packed, right-aligned.
        LayoutCase{"column",
                   true,
                   TextAnchor::UpperRight,
                   false,
                   false,
                   false,
                   false,
                   5,
                   {0, 4, 3, 0},
                   {{256, 3, 40, 20}, {236, 28, 60, 30}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) {
      std::string n = param.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST_F(UiFixture, ContentSizeFitterTakesTheGroupsPreferredSize) {
  GameObject* group = Box("group", 0, 0, 10, 10, nullptr, false);
  auto* layout = group->AddComponent<VerticalLayoutGroup>();
  layout->spacing = 4;
  layout->padding = {2, 2, 3, 5};
  layout->childForceExpandWidth = false;
  layout->childForceExpandHeight = false;
  auto* fitter = group->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = FitMode::PreferredSize;
  fitter->verticalFit = FitMode::PreferredSize;
  Box("a", 0, 0, 40, 20, group, false);
  Box("b", 0, 0, 60, 30, group, false);
  // Laid out by the group's own LateUpdate in the next frame.
  Frame();
  const Vector2 size = group->rectTransform().size();
  EXPECT_FLOAT_EQ(size.x, 64);  // 60 + 2 + 2
  EXPECT_FLOAT_EQ(size.y, 62);  // 20 + 4 + 30 + 3 + 5
  Box("c", 0, 0, 10, 10, group, false);
  Frame();
  EXPECT_FLOAT_EQ(group->rectTransform().size().y, 76);
}

}  // namespace
}  // namespace Engine::UiTest
