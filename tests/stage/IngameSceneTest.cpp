// The stage scene under the manual clock: set-up over frames, piece selection, finds and
// misses through real taps, the bar's timings, the clear with its waits and progress rules,
// the colour reveal's splashes, and bad data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "StageFixture.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/scene/Canvas.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRenderer.h"
#include "stage/CheckItem.h"
#include "stage/ColorManager.h"
#include "stage/HideIconItem.h"
#include "stage/PieceItem.h"
#include "stage/UIMaskTween.h"

namespace WenloSoft::Testing {
namespace {

using Engine::Vector2;

TEST_F(StageScene, PiecesFollowTheOverlapRuleAndSitAtTheirRectangles) {
  IngameManager* m = Open(4);
  ASSERT_TRUE(m);
  ASSERT_EQ(StageAutomation::State(), StageAutomation::StageState::Playing) << StageAutomation::SetupError();
  // The very hard piece comes first; of the hard ones only the edge-touching and the far one fit.
  auto names = PieceNames(*m);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "H_902_vh_0");
  EXPECT_EQ(std::set<std::string>(names.begin() + 1, names.end()), (std::set<std::string>{"H_902_h_3", "H_902_h_4"}));
  EXPECT_EQ(m->RemainWrongCount(), 3);
  ASSERT_EQ(m->orignalPieceItems.size(), 3u);
  for (size_t i = 0; i < names.size(); ++i) {
    PieceItem* piece = m->orignalPieceItems[i];
    const PieceRect r = m->pieceRectList()[i];
    EXPECT_EQ(piece->gameObject()->name(), names[i]);
    EXPECT_EQ(piece->gameObject()->parent(), m->orignal_image);
    const auto pos = piece->gameObject()->rectTransform().localPosition();
    EXPECT_FLOAT_EQ(pos.x, r.x);
    EXPECT_FLOAT_EQ(pos.y, -r.y);
    const Vector2 touch = piece->touchTarget()->rectTransform().size();
    EXPECT_FLOAT_EQ(touch.x, std::max(r.w, 60.0f));
    EXPECT_FLOAT_EQ(touch.y, std::max(r.h, 60.0f));
  }
  // The picture shows its sprite; the start banner played its sound.
  EXPECT_NE(std::find(effects.begin(), effects.end(), "tf_btn_enter"), effects.end());
}

TEST_F(StageScene, AttemptsRunOnePerFrameAndStopAfterFifty) {
  // Picture 903: the very hard piece covers everything, so the three hard pieces never fit.
  Engine::LogCapture log;
  MyInfo::Instance().account().highestLevel = 7;
  MyInfo::Instance().account().selectLevel = 7;
  ASSERT_TRUE(Engine::Scenes().LoadScene("03_Ingame"));
  // Frames until the picture is chosen, then count frames to the placement of the pieces.
  int frames = 0;
  while (!IngameManager::InstanceIfAny() || !IngameManager::InstanceIfAny()->currentMapFile()) {
    Frames(1);
    ASSERT_LT(++frames, 200);
  }
  IngameManager* m = IngameManager::InstanceIfAny();
  int toPlaced = 0;
  while (m->orignalPieceItems.empty()) {
    Frames(1);
    ASSERT_LT(++toPlaced, 400);
  }
  // One frame, 1 + 50 attempts, 0.1 s (6 frames).
  EXPECT_GE(toPlaced, 1 + 51 + 6);
  EXPECT_LE(toPlaced, 1 + 51 + 6 + 2);
  EXPECT_EQ(m->RemainWrongCount(), 1);
  EXPECT_TRUE(log.Contains("0 of 3 pieces of level h found room"));
}

TEST_F(StageScene, BrokenPiecesAreNeverChosen) {
  Engine::LogCapture log;
  IngameManager* m = Open(8);
  ASSERT_TRUE(m);
  auto names = PieceNames(*m);
  EXPECT_EQ(names.size(), 6u);  // nine asked, eight exist, two of them broken
  for (const auto& n : names) {
    EXPECT_NE(n, "H_904_e_0");
    EXPECT_NE(n, "H_904_e_1");
  }
  EXPECT_TRUE(log.Contains("9 pieces of level e were asked for, 8 exist"));
  EXPECT_TRUE(log.Contains("H_904_e_1 has no mission icon"));
  EXPECT_TRUE(log.Contains("H_904_e_0 has no rectangle"));
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 4u);  // each fault once, not once per attempt
}

TEST_F(StageScene, EmptyMixClearsDuringSetUp) {
  // A first stage ever (tutorial not yet shown): the clear during the set-up must keep the
  // bottom UI hidden and must not start the tutorial over it.
  int tutorials = 0;
  StageServices s = GetStageServices();
  s.showTutorialPopup = [&](std::function<void()>) { ++tutorials; };
  ScopedStageServices scoped(std::move(s));
  Engine::Settings().SetInt("tutorial_normal", 0);
  IngameManager* m = Open(3);
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->isGameClearPopup());
  EXPECT_TRUE(m->isGameDone);
  EXPECT_EQ(m->RemainWrongCount(), 0);
  std::map<std::string, int> shownFrames;  // frames in which each element of the bottom UI showed
  for (int frame = 0; frame < 200; ++frame) {
    for (Engine::GameObject* element : {m->hint_btn, m->pause_btn, m->_goHideBg}) {
      ASSERT_TRUE(element);
      if (element->activeSelf()) ++shownFrames[element->name()];
    }
    Frames(1);
  }
  EXPECT_TRUE(shownFrames.empty()) << shownFrames.begin()->first << " showed in "
                                   << shownFrames.begin()->second << " frames";
  EXPECT_EQ(tutorials, 0);
  EXPECT_EQ(Engine::Settings().GetInt("tutorial_normal", -1), 0);  // kept for a stage with pieces
  EXPECT_EQ(clearPopups, 1);
  EXPECT_EQ(MyInfo::Instance().account().highestLevel, 4);
}

TEST_F(StageScene, ANameNotOnThePictureCountsForNothing) {
  IngameManager* m = Open(4);
  ASSERT_TRUE(m);
  Frames(60);  // the icons are in
  // The second piece is found (its icon, 1, checks off); icon 0 must stay as it is.
  const std::string found = m->orignalPieceItems[1]->gameObject()->name();
  Tap(*StageAutomation::PieceScreenPoint(2));
  ASSERT_EQ(m->RemainWrongCount(), 2);
  // The found piece's name again, a free piece's name, a name of no piece: nothing is lowered,
  // nothing is checked off, and the stage does not clear with pieces left.
  for (const std::string& name : {found, std::string("Off"), std::string("H_902_h_7")}) {
    m->CheckHideIcon(name);
    m->OnClickPieceItem(name);
    m->UpdateRemainMissionCount();
    m->OnClickPieceItem(name);
    m->UpdateRemainMissionCount();
    EXPECT_EQ(m->RemainWrongCount(), 2) << name;
    EXPECT_FALSE(m->isGameDone) << name;
    EXPECT_FALSE(m->isGameClearPopup()) << name;
    for (size_t i : {0u, 2u}) EXPECT_FALSE(m->_listHideIconItem[i]->isChecking()) << name << " icon " << i;
  }
  EXPECT_EQ(StageAutomation::PiecesOnPicture(), 2);
  // The pieces left still clear the stage.
  for (int k = 2; k >= 1; --k) Tap(*StageAutomation::PieceScreenPoint(1));
  EXPECT_EQ(StageAutomation::PiecesOnPicture(), 0);
  EXPECT_EQ(m->RemainWrongCount(), 0);
  EXPECT_TRUE(m->isGameClearPopup());
}

TEST_F(StageScene, BadDataEndsTheSetUpWithAReason) {
  const struct {
    int level;
    const char* reason;
  } cases[] = {{6, "no picture of image set 6 could be loaded"}, {50, "Stage 50: there is no stage row"}};
  for (const auto& c : cases) {
    Engine::LogCapture log;
    IngameManager* m = Open(c.level);
    ASSERT_TRUE(m);
    EXPECT_EQ(StageAutomation::State(), StageAutomation::StageState::Failed);
    EXPECT_NE(StageAutomation::SetupError().find(c.reason), std::string::npos) << StageAutomation::SetupError();
    EXPECT_TRUE(m->IsTapBlocked());
  }
  // A set with one missing picture plays the other.
  Engine::LogCapture log;
  IngameManager* m = Open(5);
  ASSERT_TRUE(m);
  EXPECT_EQ(StageAutomation::State(), StageAutomation::StageState::Playing);
  EXPECT_EQ(m->currentMapFile()->mapIndex(), 902);
  EXPECT_TRUE(log.Contains("HideStage_999"));
}

TEST_F(StageScene, AnImageSetOfThreeLoadsAllAndPlaysOneAtRandom) {
  std::set<int> played;
  for (uint64_t seed = 1; seed <= 8 && played.size() < 2; ++seed) {
    app->GetRandom().SetSeed(seed);
    requested.clear();
    requestFrames.clear();
    IngameManager* m = Open(2);
    ASSERT_TRUE(m);
    ASSERT_EQ(StageAutomation::State(), StageAutomation::StageState::Playing) << StageAutomation::SetupError();
    EXPECT_EQ(requested, (std::vector<std::string>{"HideStage_1", "HideStage_3", "HideStage_5"}));
    EXPECT_EQ(std::set<long long>(requestFrames.begin(), requestFrames.end()).size(), 1u);
    EXPECT_EQ(m->RemainWrongCount(), 6);
    played.insert(m->currentMapFile()->mapIndex());
  }
  EXPECT_GE(played.size(), 2u);
}

TEST_F(StageScene, MissionIconsAppearInReverseOrderByTheGoal) {
  // Stage 4: goal 3 with three pieces -> delays 0.4, 0.2, 0 s; stage 7: goal 4, one piece -> 0.6 s.
  const struct {
    int level;
    std::vector<int> delayFrames;
  } cases[] = {{4, {24, 12, 0}}, {7, {36}}};
  for (const auto& c : cases) {
    MyInfo::Instance().account().highestLevel = c.level;
    MyInfo::Instance().account().selectLevel = c.level;
    ASSERT_TRUE(Engine::Scenes().LoadScene("03_Ingame"));
    IngameManager* m = nullptr;
    for (int i = 0; i < 400; ++i) {
      Frames(1);
      m = IngameManager::InstanceIfAny();
      if (m && !m->_listHideIconItem.empty()) break;
    }
    ASSERT_TRUE(m && m->_listHideIconItem.size() == c.delayFrames.size());
    // Frame 0 is the frame the bar was built in.
    for (int frame = 0; frame <= 40; ++frame) {
      for (size_t i = 0; i < c.delayFrames.size(); ++i)
        EXPECT_EQ(m->_listHideIconItem[i]->isAppeared(), frame >= c.delayFrames[i]) << "icon " << i << " frame " << frame;
      Frames(1);
    }
  }
}

TEST_F(StageScene, AFindMarksRevealsAndChecksOff) {
  IngameManager* m = Open(4);
  ASSERT_TRUE(m);
  Frames(60);  // the icons are in
  PieceItem* piece = m->orignalPieceItems[1];
  const std::string name = piece->gameObject()->name();
  const auto markAt = piece->GetRotationImgPos();
  CheckItem* mark = piece->_checkItem;
  HideIconItem* barIcon = m->_listHideIconItem[1];
  HideIconItem* lastBarIcon = m->_listHideIconItem[2];
  HideIconItem* lastGuide = m->_listHideIconItemForGuide[2];
  const float lastGuideXBefore = lastGuide->gameObject()->rectTransform().position().x;

  Tap(*StageAutomation::PieceScreenPoint(2));
  EXPECT_EQ(effects.back(), "tf_collect");
  EXPECT_EQ(m->RemainWrongCount(), 2);
  EXPECT_EQ(StageAutomation::PiecesOnPicture(), 2);
  EXPECT_EQ(piece->gameObject()->name(), "Off");
  // The found mark stays where the piece was; a splash opened at the piece.
  EXPECT_TRUE(mark->isFoundShown());
  EXPECT_NEAR(mark->gameObject()->rectTransform().position().x, markAt.x, 1e-3);
  EXPECT_NEAR(mark->gameObject()->rectTransform().position().y, markAt.y, 1e-3);
  ASSERT_EQ(m->colorManager->batched_masks.size(), 1u);
  // The icon checks off; the guide row closed its gap at once; the bar slides when the
  // check-off ends.
  EXPECT_TRUE(barIcon->isChecking());
  EXPECT_FALSE(m->_listHideIconItemForGuide[1]->gameObject()->activeSelf());
  const float guideX = lastGuide->gameObject()->rectTransform().position().x;
  EXPECT_LT(guideX, lastGuideXBefore);
  Frames(static_cast<int>(HideIconItem::CHECK_TIME * 60) + 1);
  EXPECT_FALSE(barIcon->gameObject()->activeSelf());
  Frames(static_cast<int>(HideIconItem::FOLLOW_TIME * 60) + 1);
  EXPECT_NEAR(lastBarIcon->gameObject()->rectTransform().position().x, guideX, 1e-3);
  // The same piece again finds nothing: its name is gone from the picture.
  EXPECT_FALSE(StageAutomation::PieceScreenPoint(3));
}

TEST_F(StageScene, ASmallPieceIsFoundAnywhereInItsTouchTarget) {
  IngameManager* m = Open(4);
  ASSERT_TRUE(m);
  auto it = std::find_if(m->orignalPieceItems.begin(), m->orignalPieceItems.end(),
                         [](PieceItem* p) { return p->gameObject()->name() == "H_902_h_4"; });
  ASSERT_NE(it, m->orignalPieceItems.end());
  // 40 x 30 piece: a point 25 units right of its centre lies outside the sprite but inside 60 x 60.
  auto& target = (*it)->touchTarget()->rectTransform();
  const Vector2 nearEdge = Engine::Canvas::LocalToScreen(target, {25, 25});
  Tap(nearEdge);
  EXPECT_EQ(m->RemainWrongCount(), 2);
}

TEST_F(StageScene, AMissShowsAMarkAtThePointerForOneSecond) {
  IngameManager* m = Open(4);
  ASSERT_TRUE(m);
  const auto at = StageAutomation::MissScreenPoint();
  ASSERT_TRUE(at);
  const size_t free = m->checkObejctPool.size();
  Tap(*at);
  Frames(1);  // the miss waits one frame
  ASSERT_EQ(m->checkObejctPool.size(), free - 1);
  EXPECT_EQ(effects.back(), "tf_error");
  Engine::GameObject* miss = Engine::Scenes().FindPath("checkObejctTrans/miss");
  ASSERT_TRUE(miss);
  const Vector2 screen = Engine::Canvas::WorldToScreen(*miss, miss->rectTransform().position().XY());
  EXPECT_NEAR(screen.x, at->x, 0.5);
  EXPECT_NEAR(screen.y, at->y, 0.5);
  EXPECT_FLOAT_EQ(miss->rectTransform().z(), -10);
  EXPECT_EQ(m->RemainWrongCount(), 3);
  Frames(60);
  EXPECT_EQ(m->checkObejctPool.size(), free);
  EXPECT_EQ(miss->name(), "off");
}

TEST_F(StageScene, TapsDuringTheSetUpAndTheTutorialCountForNothing) {
  // A first stage ever: the tutorial keeps taps blocked after the set-up until it is closed.
  std::function<void()> closeTutorial;
  StageServices s = GetStageServices();
  s.showTutorialPopup = [&](std::function<void()> onHidden) { closeTutorial = std::move(onHidden); };
  ScopedStageServices scoped(std::move(s));
  Engine::Settings().SetInt("tutorial_normal", 0);
  MyInfo::Instance().account().highestLevel = 4;
  MyInfo::Instance().account().selectLevel = 4;
  ASSERT_TRUE(Engine::Scenes().LoadScene("03_Ingame"));
  // Real taps on a point of picture 902 that no piece covers, one every other frame (pressed in
  // one frame, released in the next) from the scene's start until the set-up has ended: taps
  // are blocked all through the set-up, and the tutorial keeps them blocked after it.
  IngameManager* m = nullptr;
  int pictureClicks = 0, clicksInSetUp = 0;
  Vector2 free;
  for (int i = 0; i < 400 && !(m && m->isSetupDone()); ++i) {
    if (!m && (m = IngameManager::InstanceIfAny()) != nullptr) {
      ASSERT_TRUE(m->orignal_image);
      m->orignal_image->GetComponent<Engine::Button>()->onClick.AddListener([&] {
        ++pictureClicks;
        if (!m->isSetupDone()) ++clicksInSetUp;
      });
      free = Engine::Canvas::LocalToScreen(m->orignal_image->rectTransform(), {800, -300});
    }
    if (m && i % 2 == 0) {
      app->GetInput().Push(Engine::InputEvent::Touch(Engine::InputEvent::Type::TouchDown, 0, free));
      app->GetInput().Push(Engine::InputEvent::Touch(Engine::InputEvent::Type::TouchUp, 0, free));
    }
    Frames(1);
  }
  ASSERT_TRUE(m && m->isSetupDone());
  Frames(2);                    // the last tap's release, and the frame a miss would wait
  EXPECT_GT(clicksInSetUp, 2);  // the taps reached the picture while the set-up ran
  const size_t marks = m->checkObejctPool.size();
  EXPECT_EQ(m->RemainWrongCount(), 3);
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "tf_error"), 0);
  // During the tutorial a piece and the picture are tapped: nothing counts.
  EXPECT_TRUE(m->isTouchBlock);
  Tap(*StageAutomation::PieceScreenPoint(1));
  Tap(free);
  Frames(2);  // a miss shows one frame after its tap
  EXPECT_EQ(m->RemainWrongCount(), 3);
  EXPECT_EQ(m->checkObejctPool.size(), marks);
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "tf_collect"), 0);
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "tf_error"), 0);
  // Once the tutorial closes the same taps count.
  Frames(120);
  ASSERT_TRUE(closeTutorial);
  closeTutorial();
  Tap(*StageAutomation::PieceScreenPoint(1));
  Tap(free);
  Frames(2);
  EXPECT_EQ(m->RemainWrongCount(), 2);
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "tf_collect"), 1);
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "tf_error"), 1);
}

TEST_F(StageScene, TheClearWaitsSavesLogsAndShowsThePopupOnce) {
  const struct {
    int select, highest, expectHighest, expectSelect;
    bool newLevel;
  } cases[] = {{4, 4, 5, 5, true}, {4, 6, 6, 4, false}};
  for (const auto& c : cases) {
    clearPopups = 0;
    effects.clear();
    analytics = std::make_shared<Engine::RecordingAnalytics>();
    AnalyticsManager::Reset();
    AnalyticsManager::SetSink(analytics);
    AnalyticsManager::Init({});
    IngameManager* m = Open(c.select, c.highest);
    ASSERT_TRUE(m);
    while (StageAutomation::PiecesOnPicture() > 1) Tap(*StageAutomation::PieceScreenPoint(1));
    EXPECT_FALSE(m->isGameDone);
    Tap(*StageAutomation::PieceScreenPoint(1));
    // The last find ends the play: progress moves at once, the rest follows the waits.
    EXPECT_TRUE(m->isGameDone);
    EXPECT_TRUE(m->isGameClearPopup());
    auto& record = MyInfo::Instance().account();
    EXPECT_EQ(record.highestLevel, c.expectHighest);
    EXPECT_EQ(record.selectLevel, c.expectSelect);
    EXPECT_EQ(record.isClearedNewLevel, c.newLevel);
    m->ClearStage(1.5, 1.2);  // a second clear does nothing
    // The click landed in the tap's second frame; 1.5 s later "tf_clear" and the full reveal.
    Frames(89);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "tf_clear"), 0);
    Frames(1);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "tf_clear"), 1);
    Frames(71);
    EXPECT_EQ(clearPopups, 0);
    EXPECT_TRUE(analytics->Events().empty());
    Frames(1);
    EXPECT_EQ(clearPopups, 1);
    EXPECT_EQ(Engine::Settings().GetInt("clearedHideEpisode_2", -1), c.expectHighest);
    ASSERT_EQ(analytics->Events().size(), 1u);
    EXPECT_EQ(analytics->Events()[0], (Engine::AnalyticsEvent{"h_stage_clear", "stage_id", std::to_string(c.select)}));
    // Every splash grows to the finish scale.
    Frames(400);
    for (auto& splash : m->colorManager->batched_masks)
      EXPECT_NEAR(splash->rectTransform().localScale().x, 20, 1e-3);
    EXPECT_EQ(clearPopups, 1);
  }
}

TEST_F(StageScene, SplashesFollowTheRoomAndNeverRepeatAShape) {
  // Picture 902 plays three pieces: the very hard one over the top-left 500 x 500, hard 3
  // (100 x 100) touching its right edge and hard 4 (40 x 30, a 60 x 60 touch target) far away
  // at (1000, 600). The random factor is pinned to 1 and the cap lifted, so a splash's size is
  // the room itself: the distance from the find's centre to where the line to another piece's
  // centre enters that piece's touch target, grown by heart_boundary (10) on every side.
  IngameManager* m = Open(4);
  ASSERT_TRUE(m);
  ColorManager& color = *m->colorManager;
  ASSERT_EQ(color.masks.size(), 6u);
  ASSERT_FLOAT_EQ(color.heart_boundary, 10);
  color.fill_range_min = color.fill_range_max = 100;
  color.fill_max_size = 10000;
  auto piece = [&](const std::string& name) -> PieceItem& {
    auto it = std::find_if(m->orignalPieceItems.begin(), m->orignalPieceItems.end(),
                           [&](PieceItem* p) { return p->gameObject()->name() == name; });
    EXPECT_NE(it, m->orignalPieceItems.end()) << name;
    return **it;
  };
  const struct {
    const char* find;
    float room;  // picture units
  } cases[] = {
      // h_3's centre (550, 50) -> vh_0's centre (250, 250) enters the grown target at x 510:
      // 40 units across and 40 x 2/3 down.
      {"H_902_h_3", 40 * std::hypot(1.0f, 2.0f / 3)},
      // vh_0's centre -> h_3's centre (300 across, 200 down) enters h_3's grown target at x 490.
      {"H_902_vh_0", 0.8f * std::hypot(300.0f, 200.0f)},
      // h_4's centre (1020, 615) -> vh_0's centre (770 across, 365 up) enters at x 510, before
      // the line to h_3 enters h_3's target (at y 110, 0.894 of its 735 units).
      {"H_902_h_4", 510.0f / 770 * std::hypot(770.0f, 365.0f)},
  };
  Engine::GameObject* previous = nullptr;
  for (const auto& c : cases) {
    PieceItem& found = piece(c.find);
    for (int i = 0; i < 8; ++i) {
      Engine::GameObject* splash = color.OnSelectHeart(found);
      ASSERT_TRUE(splash);
      EXPECT_NE(color.selected_mask, previous);
      previous = color.selected_mask;
      const float b = splash->rectTransform().localScale().x;
      EXPECT_NEAR(b, c.room / 150, 1e-4) << c.find;
      EXPECT_NEAR(splash->GetComponent<UIMaskTween>()->duration, b * 4.951f, 1e-4);
      // At the piece's centre, in the holder's space.
      const Vector2 centre = found.gameObject()->rectTransform().TransformPoint(
          found.gameObject()->rectTransform().rect().center());
      const Vector2 at = splash->rectTransform().position().XY();
      EXPECT_NEAR(at.x, centre.x, 1e-2);
      EXPECT_NEAR(at.y, centre.y, 1e-2);
    }
  }
  // The cap holds a splash with much room: hard 4 gets 200 / 150 with the screen's settings.
  color.fill_max_size = 200;
  EXPECT_NEAR(color.OnSelectHeart(piece("H_902_h_4"))->rectTransform().localScale().x, 200.0f / 150, 1e-5);
  // The last piece has nobody in reach: the full random size, 0.8 .. 1.0.
  color.fill_range_min = 80;
  while (m->orignalPieceItems.size() > 1) m->orignalPieceItems.back()->InitData(true);
  for (int i = 0; i < 10; ++i) {
    Engine::GameObject* splash = color.OnSelectHeart(*m->orignalPieceItems.front());
    EXPECT_GE(splash->rectTransform().localScale().x, 0.8f - 1e-6);
    EXPECT_LE(splash->rectTransform().localScale().x, 1.0f + 1e-6);
  }
}

TEST_F(StageScene, TheRevealGrowsAndStaysAlignedUnderPanAndZoom) {
  IngameManager* m = Open(1);
  ASSERT_TRUE(m);
  Engine::GameObject* splash = m->colorManager->OnSelectHeart(*m->orignalPieceItems.front());
  auto* tween = splash->GetComponent<UIMaskTween>();
  Frames(1);
  EXPECT_LT(tween->amount(), 0.05f);
  Frames(static_cast<int>(tween->duration * 60) + 2);
  EXPECT_NEAR(tween->amount(), 0.7f, 1e-5);
  // Zoom and pan the picture area; after a frame the coloured texture maps the picture's
  // on-screen corners onto 0 and 1.
  m->hide_picture->rectTransform().SetLocalScale({1.4f, 1.4f, 1});
  m->hide_picture->rectTransform().SetLocalPosition({-120, 45, 0});
  Frames(1);
  auto material = tween->material();
  ASSERT_TRUE(material);
  const auto st = material->GetTextureScaleOffset(ColorManager::HASH_COLOR_TEX());
  EXPECT_EQ(material->GetTexture(ColorManager::HASH_COLOR_TEX()), 5u);
  const auto& rect = m->orignal_image->rectTransform();
  const float w = static_cast<float>(app->screenWidth()), h = static_cast<float>(app->screenHeight());
  auto uv = [&](Vector2 local) {
    const Vector2 s = Engine::Canvas::LocalToScreen(rect, local);
    return Vector2{s.x / w * st[0] + st[2], (1 - s.y / h) * st[1] + st[3]};
  };
  const Vector2 low = uv(rect.rect().min());
  const Vector2 high = uv(rect.rect().max());
  EXPECT_NEAR(low.x, 0, 1e-4);
  EXPECT_NEAR(low.y, 0, 1e-4);
  EXPECT_NEAR(high.x, 1, 1e-4);
  EXPECT_NEAR(high.y, 1, 1e-4);
}

// Splash shapes with pixels, as the archives give them: a 64 x 64 disc of radius 28 pixels,
// opaque; every other sprite as the fixture's skin.
class DiscSplashResolver final : public Engine::AssetResolver {
 public:
  struct Pixels final : Engine::TextureAsset {
    std::vector<uint8_t> rgba;
    const std::vector<uint8_t>* PixelsForUpload() const override { return &rgba; }
  };
  struct Sprite final : Engine::SpriteAsset {
    std::shared_ptr<Pixels> source;
    const Engine::TextureAsset* SourceTexture() const override { return source.get(); }
  };
  std::shared_ptr<Engine::Asset> Resolve(const Engine::AssetRef& ref) override {
    if (ref.kind != Engine::AssetRef::Kind::Sprite) return nullptr;
    if (ref.name.rfind("splash_", 0) != 0) return MakeSprite(ref.name, 64, 64);
    auto pixels = std::make_shared<Pixels>();
    pixels->width = pixels->height = 64;
    pixels->texture = 900;
    pixels->rgba.assign(64 * 64 * 4, 255);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        if (std::hypot(x + 0.5f - 32, y + 0.5f - 32) > 28)
          pixels->rgba[(static_cast<size_t>(y) * 64 + x) * 4 + 3] = 0;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = ref.name;
    sprite->frame.width = sprite->frame.height = 64;
    sprite->source = pixels;
    return sprite;
  }
};

TEST_F(StageScene, TheClearDrawsTheColouredPictureOnceTheSplashesCoverIt) {
  Engine::Scenes().SetAssetResolver(std::make_shared<DiscSplashResolver>());
  IngameManager* m = Open(4);
  ASSERT_TRUE(m);
  ColorManager& color = *m->colorManager;
  // The disc of each shape: 28 of 64 pixels drawn at 150 units, less a pixel.
  EXPECT_NEAR(color.CoverRadius(0), 28 * 150.0f / 64, 150.0f / 64 * std::sqrt(2.0f) + 1);
  for (int k = 3; k >= 1; --k) Tap(*StageAutomation::PieceScreenPoint(1));
  ASSERT_TRUE(m->isGameClearPopup());
  // The picture zoomed out to lie inside the screen (after the clear's own zoom back), so that
  // its rectangle is a clip of its own.
  Frames(15);
  m->hide_picture->rectTransform().SetLocalScale({0.6f, 0.6f, 1});
  const Engine::PixelRect picture = Engine::UiRenderer::ScreenBounds(*m->orignal_image);
  const Engine::PixelRect screen{0, 0, static_cast<float>(app->screenWidth()),
                                 static_cast<float>(app->screenHeight())};
  const float left = std::max(picture.x, screen.x), top = std::max(picture.y, screen.y);
  const float right = std::min(picture.Right(), screen.Right()),
              bottom = std::min(picture.y + picture.height, screen.height);
  Engine::UiRenderer ui;
  Engine::DrawList list;
  // What the frame draws: the splashes' draws (each must be clipped to the picture on screen)
  // and the draws of the coloured texture without the reveal.
  auto draws = [&](int& splashes, int& plainColour) {
    splashes = plainColour = 0;
    ui.Build(list);
    Engine::PixelRect clip;
    bool clipped = false;
    for (const auto& c : list.Commands()) {
      if (c.kind == Engine::DrawCommandKind::SetClip) {
        clipped = c.clipped;
        clip = c.clip;
      }
      if (c.kind != Engine::DrawCommandKind::Triangles) continue;
      if (c.state.material && c.state.material->Shader() == Engine::kRevealMaskShader) {
        ++splashes;
        EXPECT_TRUE(clipped);
        EXPECT_NEAR(clip.x, left, 0.5);
        EXPECT_NEAR(clip.y, top, 0.5);
        EXPECT_NEAR(clip.Right(), right, 0.5);
        EXPECT_NEAR(clip.y + clip.height, bottom, 0.5);
      } else if (c.state.texture == color.ColorTexture()) {
        ++plainColour;
      }
    }
  };
  int splashes = 0, plainColour = 0;
  int coveredAfter = -1;  // frames after the last find
  for (int frame = 16; frame <= 90 + 300 && coveredAfter < 0; ++frame) {
    Frames(1);
    if (color.isPictureCovered()) {
      coveredAfter = frame;
      break;
    }
    draws(splashes, plainColour);
    EXPECT_EQ(splashes, 3) << "frame " << frame;
    EXPECT_EQ(plainColour, 0) << "frame " << frame;
  }
  // Not before the splashes start growing (1.5 s), and before they have grown to full (5 s).
  ASSERT_GT(coveredAfter, 90);
  ASSERT_LT(coveredAfter, 90 + 300);
  EXPECT_LT(picture.width, screen.width);
  draws(splashes, plainColour);
  EXPECT_EQ(splashes, 0);
  EXPECT_EQ(plainColour, 1);
  const Engine::PixelRect shown = Engine::UiRenderer::ScreenBounds(*color.colourPicture());
  EXPECT_NEAR(shown.x, picture.x, 0.5);
  EXPECT_NEAR(shown.y, picture.y, 0.5);
  EXPECT_NEAR(shown.width, picture.width, 0.5);
  EXPECT_NEAR(shown.height, picture.height, 0.5);
  // The splashes still grow to the finish underneath, and the clear goes on as before.
  Frames(400);
  for (auto& splash : color.batched_masks) EXPECT_NEAR(splash->rectTransform().localScale().x, 20, 1e-3);
  EXPECT_EQ(clearPopups, 1);
  // The next picture starts plain again.
  color.Initislize(m->currentMapFile(), m->orignal_image, 0, &m->orignalPieceItems);
  EXPECT_FALSE(color.colourPicture()->activeSelf());
  EXPECT_FALSE(color.isPictureCovered());
}

TEST_F(StageScene, ShapesWithoutPixelsNeverStandForTheColouredPicture) {
  // The fixture's skin has no pixels: nothing proves a splash covers anything, so the splashes
  // draw to the end (clipped), and the picture is never swapped.
  IngameManager* m = Open(4);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->colorManager->CoverRadius(0), 0);
  for (int k = 3; k >= 1; --k) Tap(*StageAutomation::PieceScreenPoint(1));
  Frames(90 + 320);
  EXPECT_TRUE(m->colorManager->isFinishing());
  EXPECT_FALSE(m->colorManager->isPictureCovered());
  EXPECT_FALSE(m->colorManager->colourPicture()->activeSelf());
}

}  // namespace
}  // namespace WenloSoft::Testing
