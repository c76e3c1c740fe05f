// The timed subtitles: which line shows at a time (both ends included, single-precision ends,
// gaps, overlaps by table order, other episodes' lines), in which language, and what a caption
// does before it has an episode or with a line whose text the table lacks.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/DataSeams.h"
#include "data/WLDataManager.h"
#include "frame/ui/FrameUiComponents.h"
#include "frame/ui/WLText.h"
#include "menus/VideoCaption.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace WenloSoft::Testing {
namespace {

void LoadCaptionTablesOnce() {
  if (WLDataManager::Instance().isLoadComplete()) return;
  auto tables = std::make_shared<std::map<std::string, std::string>>();
  auto& t = *tables;
  t["common"] = R"({"listcommonRow":[{"id":1,"key":"hint_cooltime","value":10}]})";
  t["episode"] = R"({"listepisodeRow":[{"id":1,"start_level":1,"end_level":1}]})";
  t["imgsetH"] = R"({"listimgsetHRow":[]})";
  t["stageH"] = R"({"liststageHRow":[]})";
  t["music"] = R"({"listmusicRow":[]})";
  // Episode 1: 2.5-5.5 s, 6.0-7.0 s and 6.5-8.5 s (overlapping the one before); episode 2 a line
  // ending at 5.6 s; episode 3 a line with no Korean text; episode 4 a line whose text is missing.
  t["subtitle"] =
      R"({"listsubtitleRow":[{"id":1,"episode":1,"sub_appear_time":25,"sub_remain_time":30,"sub_string":401},)"
      R"({"id":2,"episode":2,"sub_appear_time":0,"sub_remain_time":56,"sub_string":404},)"
      R"({"id":3,"episode":1,"sub_appear_time":60,"sub_remain_time":10,"sub_string":402},)"
      R"({"id":4,"episode":1,"sub_appear_time":65,"sub_remain_time":20,"sub_string":403},)"
      R"({"id":5,"episode":3,"sub_appear_time":0,"sub_remain_time":10,"sub_string":405},)"
      R"({"id":6,"episode":4,"sub_appear_time":0,"sub_remain_time":10,"sub_string":499}]})";
  t["stringtable"] =
      R"({"liststringtableRow":[{"id":401,"en":"one","kor":"하나","jp":"いち"},{"id":402,"en":"two"},)"
      R"({"id":403,"en":"three"},{"id":404,"en":"four"},{"id":405,"en":"five","kor":""}]})";
  t["share"] = R"({"listshareRow":[]})";
  SetTextAssetSource([tables](const std::string& name) -> std::optional<std::string> {
    auto it = tables->find(name);
    if (it == tables->end()) return std::nullopt;
    return it->second;
  });
  SetFixedStepRunner([](std::function<void()> action) { action(); });
  WLDataManager::Instance().LoadAllData([] {});
  SetFixedStepRunner({});
}

struct VideoCaptionTest : ::testing::Test {
  Engine::ScopedApp app;
  VideoCaption* caption = nullptr;
  WLText* label = nullptr;

  void SetUp() override {
    LoadCaptionTablesOnce();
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
