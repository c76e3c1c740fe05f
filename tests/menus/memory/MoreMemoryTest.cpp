// The memories menu in the real lobby and More frame: the list has one entry per episode but the
// coming-soon row, opens on the last watched episode, draws the unwatched ones grey and locked,
// and the panel shows the selected episode (its texts, the preview or the locked picture, the
// play button only when watched, the animations); a cell's click moves the selection and plays
// the panel's scroll animation before the background one; the play button opens the viewer on
// a real video (made with ffmpeg) with the music muted and the list held, the subtitles follow
// the video's time through its seeks, and the back key closes the viewer first, then the menu.
//
// Tables (this binary's own): episodes 1 (levels 1-2, video "memory_test"), 2 (3-4), 3 (5) and
// the coming-soon row 4 (6); episode 1's subtitles "one" at 2.5-5.5 s and "two" at 12-14 s.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../platform/audio/MediaTestFiles.h"
#include "../MenusFixture.h"
#include "frame/sound/WLSound.h"
#include "frame/sound/WLSoundPlayerBase.h"
#include "frame/ui/WLText.h"
#include "menus/MemoryDetailView.h"
#include "menus/MemoryInfo.h"
#include "menus/MemoryScrollItem.h"
#include "menus/MoreMemory.h"
#include "menus/VideoCaption.h"
#include "platform/anim/Animator.h"
#include "platform/device/Paths.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"

namespace WenloSoft::Testing {
namespace {

TableTexts MemoryMenuTables() {
  TableTexts t = MenuTables();
  t["episode"] =
      R"({"listepisodeRow":[)"
      R"({"id":1,"start_level":1,"end_level":2,"episode_text_title":311,"episode_text":312,"episode_text_eng":313,"intro_movie":"memory_test"},)"
      R"({"id":2,"start_level":3,"end_level":4,"episode_text_title":321,"episode_text":322,"episode_text_eng":323,"intro_movie":"memory_test"},)"
      R"({"id":3,"start_level":5,"end_level":5,"episode_text_title":331,"episode_text":332,"episode_text_eng":333,"intro_movie":"memory_test"},)"
      R"({"id":4,"start_level":6,"end_level":6,"episode_text_title":-999,"episode_text":-999,"episode_text_eng":-999}]})";
  t["subtitle"] =
      R"({"listsubtitleRow":[{"id":1,"episode":1,"sub_appear_time":25,"sub_remain_time":30,"sub_string":401},)"
      R"({"id":2,"episode":1,"sub_appear_time":120,"sub_remain_time":20,"sub_string":402}]})";
  std::string strings = R"({"liststringtableRow":[{"id":201,"en":"Title"},{"id":202,"en":"one\ntwo\nthree"},)"
                        R"({"id":203,"en":"solo"},{"id":204,"en":"a\n\nb"},{"id":12008,"en":"Episode {0}"},)"
                        R"({"id":401,"en":"one"},{"id":402,"en":"two"})";
  for (int e = 1; e <= 3; ++e)
    for (int k = 1; k <= 3; ++k)
      strings += ",{\"id\":" + std::to_string(300 + e * 10 + k) + ",\"en\":\"e" + std::to_string(e) + "." +
                 std::to_string(k) + "\"}";
  t["stringtable"] = strings + "]}";
  return t;
}

struct MemoryMenu : MenusFixture {
  void SetUp() override {
    // The tables are process-wide: this binary's are in place before the menus' fixture looks.
    if (!WLDataManager::Instance().isLoadComplete()) {
      ScopedTextAssets assets(MemoryMenuTables());
      WLDataManager::Instance().LoadAllData(nullptr);
    }
    MenusFixture::SetUp();
    MoreMemory::selectedIndex = 0;
  }
  void TearDown() override {
    Engine::Paths::SetDataFolder("");
    MenusFixture::TearDown();
  }

  MoreMemory& Memory() { return *Frame().GetMenu<MoreMemory>(); }
  MemoryInfo& Info() { return *Memory().memoryInfo; }
  MemoryDetailView& Viewer() { return *Memory().detailView; }
  std::vector<MemoryScrollItem*> Cells() {
    std::vector<MemoryScrollItem*> cells;
    for (int i = 0; i < Memory().scroller->itemCount(); ++i)
      cells.push_back(Memory().scroller->GetItem(i)->GetComponent<MemoryScrollItem>());
    return cells;
  }
  bool Shown(Engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  std::string State(Engine::Animator* a) { return a->GetCurrentStateInfo().name; }
  // The lobby with the record's watched episodes, the memories opened from the column.
  void OpenMemories(int watched) {
    OpenLobby(5);
    MyInfo::Instance().account().watchEpisodeVideo = watched;
    Frame().Show();
    Frames(13);
    Frame().OnClickButton(4);
    for (int i = 0; i < 30 && !Memory().IsShowInHierachy(); ++i) Frames(1);
    ASSERT_TRUE(Memory().IsShowInHierachy());
  }
};

TEST_F(MemoryMenu, TheListUnlocksEveryEpisodeUpToTheWatchedOneAndOpensThere) {
  const struct {
    int watched;
    int position;  // where the list opens
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.watched);
    OpenMemories(c.watched);
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 3u) << "every episode but the coming-soon row";
    EXPECT_EQ(Memory().scroller->currentIndex(), c.position);
    EXPECT_EQ(MoreMemory::selectedIndex, c.position);
    for (int e = 1; e <= 3; ++e) {
      SCOPED_TRACE(e);
      MemoryScrollItem& cell = *cells[static_cast<size_t>(e - 1)];
      EXPECT_EQ(cell.episode(), e);
      const bool locked = c.watched < e;
      EXPECT_EQ(cell.isGray(), locked);
      EXPECT_EQ(cell.goLock->activeSelf(), locked);
      EXPECT_EQ(Shown(cell.imgSelected), e == c.position + 1);
    }
    const bool watched = c.watched >= c.position + 1;
    EXPECT_EQ(Info().episode, c.position + 1);
    EXPECT_EQ(Info().isWatched, watched);
    EXPECT_EQ(Shown(Info().btnPlay), watched);
    EXPECT_EQ(Info().txtEpisode->text, "Episode " + std::to_string(c.position + 1));
    EXPECT_EQ(Info().txtTitle->text, "e" + std::to_string(c.position + 1) + ".1");
    EXPECT_EQ(Info().txtDescEng->text, "e" + std::to_string(c.position + 1) + ".3");
    EXPECT_EQ(State(Info().aniPreview), watched ? "loop" : "idle");
    EXPECT_EQ(State(Info().aniBackground), watched ? "MemoryShow" : "MemoryLock")
        << "played at once on opening";
    Memory().OnClickBack();
    EXPECT_FALSE(Memory().IsShowInHierachy());
  }
}

TEST_F(MemoryMenu, ThePicturesAreLoadedOnTheFirstOpeningOnly) {
  OpenMemories(1);
  const int first = Frame().pictureSets().requestCount();
  EXPECT_TRUE(Frame().pictureSets().IsLoaded(LobbyPictureSet::Memory));
  EXPECT_TRUE(Frame().pictureSets().IsLoaded(LobbyPictureSet::MemoryPreview));
  Memory().OnClickBack();
  Frame().Show();
  Frames(13);
  Frame().OnClickButton(4);
  EXPECT_TRUE(Memory().IsShowInHierachy()) << "opens in the same frame once its pictures are there";
  EXPECT_EQ(Frame().pictureSets().requestCount(), first);
}

TEST_F(MemoryMenu, ACellClickMovesTheSelectionAndScrollsThePanelBeforeItsBackground) {
  OpenMemories(1);
  auto cells = Cells();
  const struct {
    int cell;
    const char* background;
  } clicks[] = {{2, "MemoryLock"}, {0, "MemoryShow"}};
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.cell);
    cells[static_cast<size_t>(click.cell)]->button->onClick.Invoke();
    EXPECT_EQ(MoreMemory::selectedIndex, click.cell);
    EXPECT_EQ(Info().episode, click.cell + 1);
    for (size_t i = 0; i < cells.size(); ++i)
      EXPECT_EQ(Shown(cells[i]->imgSelected), static_cast<int>(i) == click.cell);
    EXPECT_FLOAT_EQ(cells[static_cast<size_t>(click.cell)]->imgSelected->color.a, 0)
        << "the highlight fades in";
    EXPECT_EQ(State(Info().aniBackground), "MemoryScroll");
    Frames(12);  // 0.2 s of the 0.25 s scroll animation
    EXPECT_EQ(State(Info().aniBackground), "MemoryScroll");
    Frames(6);
    EXPECT_EQ(State(Info().aniBackground), click.background);
    Frames(12);  // the highlight's 0.5 s
    EXPECT_FLOAT_EQ(cells[static_cast<size_t>(click.cell)]->imgSelected->color.a, 1);
    EXPECT_EQ(Memory().scroller->currentIndex(), click.cell) << "the list centres the clicked cell";
  }
}

// The viewer from the panel, on a 40 s video at 10 pictures a second.
struct MemoryMenuPlaying : MemoryMenu {
  void SetUp() override {
    if (!MediaTest::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed: no test video can be made";
    std::filesystem::create_directories(MediaTest::TempFolder() / "Memory");
    ASSERT_FALSE(
        MediaTest::Ffmpeg("-f lavfi -i testsrc=size=64x36:rate=10:duration=40 -f lavfi -i "
                          "sine=frequency=440:duration=40 -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest",
                          "Memory/memory_test.mp4")
            .empty());
    MemoryMenu::SetUp();
    Engine::Paths::SetDataFolder(MediaTest::TempFolder().string());
  }
  Engine::VideoPlayer& Player() { return *Viewer().player(); }
  bool Caption() { return Viewer().videoCaption->isCaptionShown(); }
  std::string CaptionText() { return Viewer().videoCaption->txtSubtitle->text; }
  void Play() {
    Info().btnPlay->onClick.Invoke();
    for (int i = 0; i < 30 && !(Viewer().IsPrepared() && Player().isPlaying()); ++i) Frames(1);
    ASSERT_TRUE(Player().isPlaying());
  }
  // Presses a seek button and runs until the picture of the new place is there.
  void Seek(Engine::Button* button) {
    button->onClick.Invoke();
    for (int i = 0; i < 10 && !Player().isPlaying(); ++i) Frames(1);
    Frames(2);
  }
};

TEST_F(MemoryMenuPlaying, TheSubtitlesFollowTheVideosTimeThroughItsSeeks) {
  OpenMemories(1);
  Play();
  // From the start: hidden before 2.5 s of the video, "one" from its picture at 2.5 s.
  while (Player().time() < 2.5 - 1e-9) {
    ASSERT_FALSE(Caption()) << Player().time();
    Frames(1);
  }
  Frames(1);
  EXPECT_TRUE(Caption());
  EXPECT_EQ(CaptionText(), "one");
  Seek(Viewer().btnNext10s);
  EXPECT_NEAR(Player().time(), 12.6, 0.15);
  EXPECT_TRUE(Caption());
  EXPECT_EQ(CaptionText(), "two");
  const double there = Player().time();
  Seek(Viewer().btnPrev);  // within half a second of the last seek: ignored
  EXPECT_GE(Player().time(), there) << "not 30 s back";
  Frames(30);
  Seek(Viewer().btnPrev);  // 30 s back from about 13 s: the start
  EXPECT_LT(Player().time(), 0.2);
  EXPECT_FALSE(Caption());
}

TEST_F(MemoryMenuPlaying, ThePlayButtonMutesTheMusicAndHoldsTheListUntilTheBackKeyClosesTheViewer) {
  for (bool mutedBefore : {false, true}) {
    SCOPED_TRACE(mutedBefore);
    OpenMemories(1);
    WLSound::Instance()->bgm().Setmute(mutedBefore);
    Play();
    EXPECT_TRUE(WLSound::Instance()->bgm().mute());
    EXPECT_FALSE(Memory().scroller->scrollable);
    BackKey();
    EXPECT_FALSE(Viewer().gameObject()->activeSelf());
    EXPECT_FALSE(Player().isPlaying());
    EXPECT_TRUE(Memory().IsShowInHierachy()) << "the first back closes only the viewer";
    EXPECT_EQ(WLSound::Instance()->bgm().mute(), mutedBefore) << "the music as it was before";
    EXPECT_TRUE(Memory().scroller->scrollable);
    BackKey();
    EXPECT_FALSE(Memory().IsShowInHierachy());
    EXPECT_TRUE(Manager().isLobby);
  }
}

}  // namespace
}  // namespace WenloSoft::Testing
