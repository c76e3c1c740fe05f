// The memories viewer on a real video (40 s, made with ffmpeg): it opens dark and plays once
// prepared with its controls hidden; a tap shows the controls for 3 s after the last tap (never
// while paused or at the end); seeks go by 10 and 30 s, never below 0, one per half second, and
// resume a paused video; the end leaves the controls up with Replay, which goes back to the
// first frame at once and plays 0.1 s later; closing stops the video and calls its action once.
#include <gtest/gtest.h>

#include <filesystem>

#include "../platform/audio/MediaTestFiles.h"
#include "MenuVideoTables.h"
#include "frame/sound/WLSound.h"
#include "frame/ui/FrameUiComponents.h"
#include "menus/MemoryDetailView.h"
#include "platform/anim/AnimComponents.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/device/Paths.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiComponents.h"
#include "platform/video/VideoPlayer.h"
#include "player/MyInfo.h"

namespace WenloSoft::Testing {
namespace {

struct MemoryViewer : ::testing::Test {
  Engine::ScopedApp app;
  MemoryDetailView* view = nullptr;
  int hides = 0;

  void SetUp() override {
    if (!MediaTest::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed: no test video can be made";
    std::filesystem::create_directories(MediaTest::TempFolder() / "Memory");
    const std::string video = MediaTest::Ffmpeg(
        "-f lavfi -i testsrc=size=64x36:rate=5:duration=40 -f lavfi -i sine=frequency=440:duration=40 "
        "-c:v libx264 -pix_fmt yuv420p -c:a aac -shortest",
        "Memory/memory_test.mp4");
    ASSERT_FALSE(video.empty());
    Engine::Paths::SetDataFolder(MediaTest::TempFolder().string());
    Engine::InstallSettings(std::make_unique<Engine::MemorySettingsStore>());
    LoadMenuVideoTablesOnce();
    ASSERT_TRUE(WLDataManager::Instance().isLoadComplete());
    Engine::RegisterUiComponents();
    Engine::RegisterAnimComponents();
    RegisterFrameUiComponents();
    RegisterMenuVideoComponents();
    SetCurrentLanguage(E_LanguageIndex::ENG);
    MyInfo::Instance().option().bgmVolume = 0.4f;
    WLSound::Instance();
    auto source = std::make_shared<Engine::MemoryPrefabSource>();
    source->Add("MemoryDetailView", ReadSourceFile("content/Resource/lobbyscene/MemoryDetailView.prefab"));
    Engine::Scenes().SetPrefabSource(source);
    Engine::GameObject* root = Engine::GameObject::Create("root");
    Engine::GameObject* made = Engine::Scenes().prefabs().Instantiate("MemoryDetailView", root);
    ASSERT_TRUE(made);
    view = made->GetComponent<MemoryDetailView>();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->cgButtons && view->goProgress && view->imgPregress && view->mScreen && view->btnShowUI);
  }
  void TearDown() override {
    Engine::Scenes().SetPrefabSource(nullptr);
    Engine::Paths::SetDataFolder("");
    Engine::InstallSettings(nullptr);
    SetCurrentLanguage(E_LanguageIndex::NONE);
  }
  void Frames(int n) { app->RunFrames(n); }
  Engine::VideoPlayer& Player() { return *view->player(); }
  bool Controls() { return view->cgButtons->gameObject()->activeSelf(); }
  bool Progress() { return view->goProgress->activeSelf(); }
  bool Active(Engine::Button* b) { return b->gameObject()->activeSelf(); }
  void Open(int episode = 1) {
    view->SetData(episode - 1, [this] { ++hides; });
    for (int i = 0; i < 30 && !(view->IsPrepared() && Player().isPlaying()); ++i) Frames(1);
  }
  // Seeks the player (not a button) and runs until the picture is there.
  void GoTo(double seconds) {
    Player().SetTime(seconds);
    Frames(2);
  }
};

TEST_F(MemoryViewer, OpensDarkThenPlaysWithTheControlsHidden) {
  view->SetData(0, [this] { ++hides; });
  EXPECT_TRUE(view->gameObject()->activeSelf());
  Frames(2);
  EXPECT_FALSE(view->mScreen->gameObject()->activeSelf());
  EXPECT_FALSE(Controls());
  EXPECT_FALSE(Progress());
  EXPECT_FLOAT_EQ(view->imgPregress->fillAmount, 0);
  for (int i = 0; i < 30 && !Player().isPlaying(); ++i) Frames(1);
  ASSERT_TRUE(Player().isPlaying());
  EXPECT_TRUE(view->mScreen->gameObject()->activeSelf());
  EXPECT_TRUE(Active(view->btnShowUI));
  EXPECT_EQ(view->totalFrame, 200);
  EXPECT_FLOAT_EQ(Player().GetAudioVolume(0), 0.4f) << "the video's sound at the music volume option";
  Frames(1);
  EXPECT_FALSE(Controls()) << "the controls wait for a tap";
  EXPECT_TRUE(Active(view->btnPause));
  EXPECT_FALSE(Active(view->btnPlay));
  GoTo(20);
  Frames(1);
  EXPECT_NEAR(view->imgPregress->fillAmount, Player().time() / 40, 1e-6);
}

TEST_F(MemoryViewer, ControlsHideThreeSecondsAfterTheLastTapButNotWhilePaused) {
  Open();
  view->btnShowUI->onClick.Invoke();
  EXPECT_TRUE(Controls());
  EXPECT_TRUE(Progress());
  Frames(12);
  EXPECT_FLOAT_EQ(view->cgButtons->alpha, 1) << "faded in over 0.2 s";
  // A second tap 2 s after the first starts the 3 s again.
  Frames(120 - 12);
  view->btnShowUI->onClick.Invoke();
  Frames(179);
  EXPECT_TRUE(Progress()) << "2.98 s after the last tap";
  EXPECT_TRUE(Controls());
  Frames(1);
  EXPECT_FALSE(Progress()) << "3 s after the last tap the controls go";
  EXPECT_TRUE(Controls()) << "fading out";
  Frames(12);
  EXPECT_FALSE(Controls());

  // Paused: the controls stay up until the next tap or play.
  view->btnShowUI->onClick.Invoke();
  view->btnPause->onClick.Invoke();
  Frames(1);
  EXPECT_TRUE(Player().isPaused());
  EXPECT_TRUE(Active(view->btnPlay));
  EXPECT_FALSE(Active(view->btnPause));
  Frames(6 * 60);
  EXPECT_TRUE(Controls());
  EXPECT_TRUE(Progress());
  view->btnPlay->onClick.Invoke();
  Frames(1);
  EXPECT_TRUE(Player().isPlaying());
  Frames(3 * 60 + 12);
  EXPECT_FALSE(Controls()) << "play starts the 3 s again";
}

TEST_F(MemoryViewer, SeeksByTenAndThirtySecondsNeverBelowZeroOncePerHalfSecond) {
  struct Case {
    const char* button;
    double by;
  };
  // From 10.6 s: back 30 s stops at 0; forward 30 s stops at the end (40 s).
  const Case cases[] = {{"btnPrev", -30}, {"btnPrev10s", -10}, {"btnNext10s", 10}, {"btnNext", 30}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    GoTo(10);
    Frames(40);  // past any half second of a seek before
    const double from = Player().time();
    Engine::Button* button = nullptr;
    for (Engine::Button* b : {view->btnPrev, view->btnPrev10s, view->btnNext10s, view->btnNext})
      if (b->gameObject()->name() == c.button) button = b;
    ASSERT_TRUE(button);
    button->onClick.Invoke();
    EXPECT_NEAR(Player().time(), std::min(std::max(from + c.by, 0.0), 40.0), 1e-9);
    EXPECT_TRUE(view->isWait);
  }
  // A second press within half a second is ignored; at half a second it is taken.
  GoTo(10);
  Frames(40);
  view->btnNext10s->onClick.Invoke();
  const double first = Player().time();
  Frames(29);
  view->btnNext10s->onClick.Invoke();
  EXPECT_LT(Player().time(), first + 1) << "0.48 s after the first: ignored";
  Frames(1);
  EXPECT_FALSE(view->isWait);
  const double before = Player().time();
  view->btnNext10s->onClick.Invoke();
  EXPECT_NEAR(Player().time(), before + 10, 1e-9);
}

TEST_F(MemoryViewer, ASeekFromThePausedStateResumesOnceItCompletes) {
  Open();
  GoTo(15);
  view->btnShowUI->onClick.Invoke();
  view->btnPause->onClick.Invoke();
  Frames(2);
  ASSERT_TRUE(Player().isPaused());
  view->btnPrev10s->onClick.Invoke();
  for (int i = 0; i < 5 && !Player().isPlaying(); ++i) Frames(1);
  EXPECT_TRUE(Player().isPlaying());
  EXPECT_NEAR(Player().time(), 5, 0.3);
}

TEST_F(MemoryViewer, TheEndLeavesReplayUpAndReplayPlaysFromTheStartATenthLater) {
  Open();
  GoTo(39.4);
  for (int i = 0; i < 120 && !view->isComplete; ++i) Frames(1);
  ASSERT_TRUE(view->isComplete);
  Frames(1);
  EXPECT_TRUE(Controls());
  EXPECT_TRUE(Progress());
  EXPECT_TRUE(Active(view->btnReplay));
  EXPECT_FALSE(Active(view->btnPlay));
  EXPECT_FALSE(Active(view->btnPause));
  EXPECT_FLOAT_EQ(view->imgPregress->fillAmount, 1);
  Frames(5 * 60);
  EXPECT_TRUE(Controls()) << "no auto-hide at the end";
  EXPECT_FALSE(Player().isPlaying());

  view->btnReplay->onClick.Invoke();
  EXPECT_EQ(Player().frame(), 0) << "back to the first frame at once";
  Frames(5);
  EXPECT_FALSE(Player().isPlaying());
  Frames(1);
  EXPECT_TRUE(Player().isPlaying()) << "playing 0.1 s later";
  EXPECT_FALSE(view->isComplete);
  Frames(2);
  EXPECT_TRUE(Active(view->btnPause));

  // From the end again, a seek back clears the completion and playback goes on from there.
  GoTo(39.4);
  for (int i = 0; i < 120 && !view->isComplete; ++i) Frames(1);
  ASSERT_TRUE(view->isComplete);
  Frames(40);
  view->btnPrev->onClick.Invoke();
  EXPECT_FALSE(view->isComplete);
  for (int i = 0; i < 5 && !Player().isPlaying(); ++i) Frames(1);
  EXPECT_TRUE(Player().isPlaying());
  EXPECT_NEAR(Player().time(), 10, 0.3);
}

TEST_F(MemoryViewer, ClosingStopsTheVideoAndCallsItsActionOnce) {
  Open();
  ASSERT_TRUE(view->IsPrepared());
  view->btnX->onClick.Invoke();
  EXPECT_FALSE(view->gameObject()->activeSelf());
  EXPECT_FALSE(view->IsPrepared()) << "the video stops with its viewer";
  EXPECT_EQ(hides, 1);
  view->Hide();
  Frames(5);
  EXPECT_EQ(hides, 1);
}

TEST_F(MemoryViewer, AMissingVideoLeavesTheViewerDarkWithItsCloseButton) {
  Engine::LogCapture log;
  Open(2);
  Frames(10);
  EXPECT_FALSE(view->IsPrepared());
  EXPECT_FALSE(view->mScreen->gameObject()->activeSelf());
  bool named = false;
  for (const auto& line : log.Texts(Engine::LogLevel::Error))
    named = named || line.find("missing") != std::string::npos;
  EXPECT_TRUE(named);
  view->btnX->onClick.Invoke();
  EXPECT_EQ(hides, 1);
}

}  // namespace
}  // namespace WenloSoft::Testing
