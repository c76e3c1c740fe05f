// The clear keeps where the stage's pieces were for the gallery's found-map: the played
// picture, its size and the chosen pieces' rectangles, stored when the record is saved; a
// stored text that no longer reads is written over, and a replay of the stage replaces its
// entry.
#include <gtest/gtest.h>

#include "StageFixture.h"
#include "player/StageFoundMap.h"

namespace WenloSoft::Testing {
namespace {

TEST_F(StageScene, TheClearStoresThePiecesOfThePlayedPicture) {
  const struct {
    const char* storedBefore;
    int select, highest;
  } cases[] = {{"", 4, 4}, {"{broken", 4, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.storedBefore);
    Engine::Settings().SetString(StageFoundMap::KEY, c.storedBefore);
    IngameManager* m = Open(c.select, c.highest);
    ASSERT_TRUE(m);
    const std::vector<PieceRect> chosen = m->pieceRectList();
    ASSERT_FALSE(chosen.empty());
    while (StageAutomation::PiecesOnPicture() > 0) Tap(*StageAutomation::PieceScreenPoint(1));
    EXPECT_FALSE(StageFoundMap::Read(c.select).has_value()) << "kept with the record's save, not before";
    Frames(200);
    auto entry = StageFoundMap::Read(c.select);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->map, 902);
    EXPECT_FLOAT_EQ(entry->width, 1250);
    EXPECT_FLOAT_EQ(entry->height, 768);
    std::vector<FoundRect> expected;
    for (const PieceRect& r : chosen) expected.push_back({r.x, r.y, r.w, r.h});
    EXPECT_EQ(entry->rects, expected);
  }
}

}  // namespace
}  // namespace WenloSoft::Testing
