// The found-map: the stored entries of each stage's last clear (a round trip, a second stage
// kept beside the first, bad stored values reading as none with a log line, refused writes),
// and the viewer's rings on the picture (placed from the stored rectangles, on the last clear's
// own picture when it was another one of the set, none for a bad stored value).
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/RawImage.h"
#include "player/StageFoundMap.h"

namespace WenloSoft {
namespace {

using Testing::MenusFixture;

StageFoundMapEntry Entry(int map, std::vector<FoundRect> rects) {
  return {map, 1250, 768, std::move(rects)};
}

TEST(StageFoundMapStore, RoundTripKeepsOtherStages) {
  Engine::InstallSettings(std::make_unique<Engine::MemorySettingsStore>());
  const StageFoundMapEntry first = Entry(901, {{0, 0, 100, 50}, {1150, 718, 100, 50}});
  const StageFoundMapEntry second = Entry(7, {{10.5f, 20.25f, 30, 40}});
  EXPECT_FALSE(StageFoundMap::Read(1).has_value());
  ASSERT_TRUE(StageFoundMap::Write(1, first));
  ASSERT_TRUE(StageFoundMap::Write(2, second));
  EXPECT_EQ(StageFoundMap::Read(1), first);
  EXPECT_EQ(StageFoundMap::Read(2), second);
  // A later clear of stage 1 replaces its entry only.
  const StageFoundMapEntry again = Entry(901, {{5, 5, 10, 10}});
  ASSERT_TRUE(StageFoundMap::Write(1, again));
  EXPECT_EQ(StageFoundMap::Read(1), again);
  EXPECT_EQ(StageFoundMap::Read(2), second);
  Engine::InstallSettings(nullptr);
}

TEST(StageFoundMapStore, BadStoredValuesReadAsNoneWithALogLine) {
  const struct {
    const char* stored;
    const char* logged;
  } cases[] = {
      {"not json", "is not a JSON object"},
      {"[1,2]", "is not a JSON object"},
      {R"({"1":5})", "it is not an object"},
      {R"({"1":{"map":"x","w":1250,"h":768,"rects":[]}})", "is not a picture number"},
      {R"({"1":{"map":901,"w":0,"h":768,"rects":[]}})", "picture size"},
      {R"({"1":{"map":901,"w":1250,"h":99999,"rects":[]}})", "picture size"},
      {R"({"1":{"map":901,"w":1250,"h":768}})", "no list \"rects\""},
      {R"({"1":{"map":901,"w":1250,"h":768,"rects":[[1,2,3]]}})", "not four numbers"},
      {R"({"1":{"map":901,"w":1250,"h":768,"rects":[[1,2,"3",4]]}})", "not four numbers"},
      {R"({"1":{"map":901,"w":1250,"h":768,"rects":[[1200,700,100,100]]}})", "outside the picture"},
      {R"({"1":{"map":901,"w":1250,"h":768,"rects":[[-1,0,10,10]]}})", "outside the picture"},
      {R"({"1":{"map":901,"w":1250,"h":768,"rects":[[0,0,0,10]]}})", "outside the picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Engine::InstallSettings(std::make_unique<Engine::MemorySettingsStore>());
    Engine::Settings().SetString(StageFoundMap::KEY, c.stored);
    Engine::LogCapture log;
    EXPECT_FALSE(StageFoundMap::Read(1).has_value());
    EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "" : log.Lines().back().text);
    // A clear writes over a text that does not read; an entry of its own that reads is kept.
    ASSERT_TRUE(StageFoundMap::Write(2, Entry(3, {{1, 1, 1, 1}})));
    EXPECT_TRUE(StageFoundMap::Read(2).has_value());
  }
  // Too many rectangles, or one outside the picture, are refused before anything is stored.
  std::vector<FoundRect> many(StageFoundMap::MAX_RECTS + 1, FoundRect{1, 1, 1, 1});
  EXPECT_FALSE(StageFoundMap::Write(3, Entry(3, many)));
  EXPECT_FALSE(StageFoundMap::Write(3, Entry(3, {{1240, 0, 20, 20}})));
  EXPECT_FALSE(StageFoundMap::Read(3).has_value());
  Engine::InstallSettings(nullptr);
}

struct FoundMapViewer : MenusFixture {
  void OpenOn(int position) {
    OpenGallery();
    Gallery().scrollManager->ScrollTo(position, false);
    OpenViewer(position);
    ASSERT_TRUE(Viewer().IsShowInHierachy());
  }
  Engine::Vector2 RingAt(int i) {
    return Engine::GameObject::Find("detailView/foundMapRings/ring_" + std::to_string(i))
        ->rectTransform()
        .anchoredPosition();
  }
};

TEST_F(FoundMapViewer, RingsMarkTheLastClearsPiecesOnThePicture) {
  OpenLobby(3);
  // Stage 1's last clear: two pieces on its first picture (the area is 900 x 553 for 1250 x 768).
  ASSERT_TRUE(StageFoundMap::Write(1, Entry(901, {{0, 0, 100, 100}, {1150, 668, 100, 100}})));
  OpenOn(0);
  ASSERT_TRUE(Viewer().btnFoundMap->gameObject()->activeSelf());
  EXPECT_EQ(Viewer().shownRingCount(), 0) << "off until the player turns it on";
  ASSERT_TRUE(Viewer().btnFoundMap->Click());
  EXPECT_TRUE(Viewer().isFoundMapOn());
  EXPECT_EQ(Viewer().shownRingCount(), 2);
  const float sx = 900.0f / 1250, sy = 553.0f / 768;
  EXPECT_NEAR(RingAt(0).x, 50 * sx, 0.01);
  EXPECT_NEAR(RingAt(0).y, -50 * sy, 0.01);
  EXPECT_NEAR(RingAt(1).x, 1200 * sx, 0.01);
  EXPECT_NEAR(RingAt(1).y, -718 * sy, 0.01);
  // Stage 2 has no stored clear: no toggle, no rings.
  ASSERT_TRUE(Viewer().btnNextImage->Click());
  Frames(16);
  EXPECT_FALSE(Viewer().btnFoundMap->gameObject()->activeSelf());
  EXPECT_EQ(Viewer().shownRingCount(), 0);
  EXPECT_FALSE(Viewer().btnFoundMap->Click()) << "a hidden toggle takes no click";
}

TEST_F(FoundMapViewer, ALastClearOnAnotherPictureShowsThatPictureWhileTheMapIsOn) {
  OpenLobby(3);
  ASSERT_TRUE(StageFoundMap::Write(1, Entry(77, {{10, 10, 50, 50}})));
  OpenOn(0);
  EXPECT_EQ(Viewer().shownMap(), 901);
  Viewer().SetFoundMap(true);
  EXPECT_EQ(requestedPictures.back(), "HideStage_77");
  EXPECT_EQ(Viewer().shownMap(), 77);
  EXPECT_EQ(Viewer().imgImage->GetTexture(), 77u);
  EXPECT_EQ(Viewer().shownRingCount(), 1);
  Viewer().SetFoundMap(false);
  EXPECT_EQ(Viewer().shownMap(), 901);
  EXPECT_EQ(Viewer().imgImage->GetTexture(), 901u);
  EXPECT_EQ(Viewer().shownRingCount(), 0);
}

TEST_F(FoundMapViewer, ABadStoredValueShowsNoRingsAndIsLogged) {
  OpenLobby(3);
  Engine::Settings().SetString(StageFoundMap::KEY, R"({"1":{"map":901,"w":1250,"h":768,"rects":[[1,2]]}})");
  OpenOn(0);
  EXPECT_TRUE(log->Contains("the stored entry of stage 1 is not used"));
  EXPECT_FALSE(Viewer().btnFoundMap->gameObject()->activeSelf());
  Viewer().SetFoundMap(true);
  EXPECT_EQ(Viewer().shownRingCount(), 0);
}

}  // namespace
}  // namespace WenloSoft
