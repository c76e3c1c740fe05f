// The timed subtitles: which line shows at a time (both ends included, single-precision ends,
// gaps, overlaps by table order, other episodes' lines), in which language, and what a caption
// does before it has an episode or with a line whose text the table lacks.
#include <gtest/gtest.h>

#include <string>

#include "MenuVideoTables.h"
#include "frame/ui/FrameUiComponents.h"
#include "frame/ui/WLText.h"
#include "menus/VideoCaption.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace WenloSoft::Testing {
namespace {

struct VideoCaptionTest : ::testing::Test {
  Engine::ScopedApp app;
  VideoCaption* caption = nullptr;
  WLText* label = nullptr;

  void SetUp() override {
    LoadMenuVideoTablesOnce();
    ASSERT_TRUE(WLDataManager::Instance().isLoadComplete());
    RegisterFrameUiComponents();
    Engine::Scenes();
    SetCurrentLanguage(E_LanguageIndex::ENG);
    Engine::GameObject* root = Engine::GameObject::Create("videoCaption");
    label = Engine::GameObject::Create("txtSubtitle", root)->AddComponent<WLText>();
    label->ChangeText("before");
    caption = root->AddComponent<VideoCaption>();
    ASSERT_EQ(caption->txtSubtitle, label);
  }
  void TearDown() override { SetCurrentLanguage(E_LanguageIndex::NONE); }

  // The caption's text at the time, or "<hidden>".
  std::string Shown(double time) {
    caption->SetText(time);
    return caption->isCaptionShown() ? label->GetText() : "<hidden>";
  }
};

TEST_F(VideoCaptionTest, TheFirstLineInTableOrderCoveringTheTimeShowsBothEndsIncluded) {
  struct Case {
    int episode;
    double time;
    const char* shown;
  };
  const Case cases[] = {
      {1, -1.0, "<hidden>"},
      {1, 2.49, "<hidden>"},
      {1, 2.5, "one"},
      {1, 4.0, "one"},
      {1, 5.5, "one"},
      {1, 5.55, "<hidden>"},  // the gap before the next line
      {1, 6.0, "two"},
      {1, 6.8, "two"},  // two lines cover it: the earlier row wins
      {1, 7.01, "three"},
      {1, 8.5, "three"},
      {1, 8.51, "<hidden>"},
      {1, 100.0, "<hidden>"},
      // 5.6 in single precision is 5.5999999: the line's last instant falls just before 5.6.
      {2, 5.59, "four"},
      {2, 5.6, "<hidden>"},
      {2, 3.0, "four"},  // episode 1's line at 3.0 s is not episode 2's
  };
  int episode = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "episode " << c.episode << " at " << c.time << " s");
    if (c.episode != episode) {
      caption->SetData(c.episode);
      episode = c.episode;
      EXPECT_FALSE(caption->isCaptionShown()) << "a new episode starts hidden";
    }
    EXPECT_EQ(Shown(c.time), c.shown);
  }
}

TEST_F(VideoCaptionTest, TheTextIsTheCurrentLanguagesWithoutFallingBackToEnglish) {
  caption->SetData(1);
  EXPECT_EQ(Shown(3.0), "one");
  SetCurrentLanguage(E_LanguageIndex::KOR);
  EXPECT_EQ(Shown(3.1), "하나") << "a language change shows on the next time given";
  SetCurrentLanguage(E_LanguageIndex::JP);
  EXPECT_EQ(Shown(3.2), "いち");
  SetCurrentLanguage(E_LanguageIndex::KOR);
  caption->SetData(3);
  EXPECT_EQ(Shown(0.5), "") << "an empty Korean cell is an empty caption, not the English text";
}

TEST_F(VideoCaptionTest, BeforeAnEpisodeNothingChangesAndAMissingTextIsReportedOnce) {
  caption->SetText(3.0);
  EXPECT_TRUE(label->gameObject()->activeSelf());
  EXPECT_EQ(label->GetText(), "before") << "no episode yet: the caption is left alone";

  Engine::LogCapture log;
  caption->SetData(4);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(Shown(0.1 + i * 0.01), "");
  EXPECT_EQ(log.Texts(Engine::LogLevel::Error).size(), 1u)
      << "one line for the missing text, not one a frame";
}

}  // namespace
}  // namespace WenloSoft::Testing
