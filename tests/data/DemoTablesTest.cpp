/*
 * Loads the authored demo tables through WLDataManager and judges them with TableLint, so that a
 * mistake in the content fails a test. LintOf is the common path: it installs the texts, loads
 * them and returns the faults as strings. The untouched tables must give no fault and no logged
 * error, while copies broken in one place must give the fault named for that case. A further test
 * looks at the content itself, such as episode lengths and rising difficulty.
 */
#include <gtest/gtest.h>

#include "data/DataFixture.h"
#include "data/TableLint.h"
#include "data/WLDataManager.h"
#include "data/WLStringIds.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"

namespace WenloSoft {
namespace {

using Testing::DemoTables;
using Testing::ScopedTextAssets;
using Testing::TableTexts;

// Runs no frames, so it counts on the load being over when LoadAllData returns. The lint runs even
// after a failed load, and a caller that cares passes loaded to find out. The texts and the
// manager end with the call, and only the fault strings survive.
std::vector<std::string> LintOf(const TableTexts& texts, bool* loaded = nullptr) {
  ScopedTextAssets assets(texts);
  WLDataManager data;
  data.LoadAllData(nullptr);
  if (loaded) *loaded = data.isLoadComplete();
  return TableLint(data);
}

// Looks for a part of the message, so a case can leave out details such as the level number. An
// empty list gives false.
bool AnyFaultContains(const std::vector<std::string>& faults, const std::string& text) {
  for (const auto& fault : faults)
    if (fault.find(text) != std::string::npos) return true;
  return false;
}

TEST(DemoTables, LoadWithoutAnyErrorAndPassEveryContentCheck) {
  const TableTexts texts = DemoTables();
  // DemoTables skips files it cannot open, so a missing one is caught here before it can show up
  // as a row of other faults.
  ASSERT_EQ(texts.size(), 8u) << "content/tables must hold the eight table texts";
  // Has to exist before the load, or the errors logged by it would be missed.
  Engine::LogCapture log;
  bool loaded = false;
  const auto faults = LintOf(texts, &loaded);
  EXPECT_TRUE(loaded);
  // Every error and every fault becomes a failure of its own, so one run shows all that is wrong
  // with the tables.
  for (const auto& line : log.Texts(Engine::LogLevel::Error)) ADD_FAILURE() << line;
  for (const auto& fault : faults) ADD_FAILURE() << fault;
}

TEST(DemoTables, ServeTheGameWithAStoryAndARealProgression) {
  ScopedTextAssets assets(DemoTables());
  WLDataManager data;
  data.LoadAllData(nullptr);
  ASSERT_TRUE(data.isLoadComplete());
  const auto& episodes = data.GetepisodeDatabase();
  EXPECT_GE(episodes.GetEpisodeCount(), 5);  // four playable and the coming-soon row
  // Leaves out the last row, which is the coming-soon one. Writing i + 1 < size instead of size -
  // 1 also keeps an empty table from wrapping around.
  for (size_t i = 0; i + 1 < episodes.Rows().size(); ++i) {
    const auto& row = episodes.Rows()[i];
    // Both ends belong to the episode, hence the + 1: levels 1 to 6 are six levels.
    EXPECT_GE(row.end_level - row.start_level + 1, 6) << "episode " << row.id;
  }
  // Early stages are a few easy pieces; later ones mix in hard and very hard pieces.
  const auto& stages = data.GetstageHDatabase().Rows();
  // front and back below need at least one row.
  ASSERT_FALSE(stages.empty());
  EXPECT_LE(stages.front().diff_goal_count[0], 4);
  EXPECT_EQ(stages.front().diff_hardList[0] + stages.front().diff_veryHardList[0], 0);
  EXPECT_GT(stages.back().diff_veryHardList[0], 0);
  EXPECT_GT(stages.back().diff_goal_count[0], stages.front().diff_goal_count[0]);
  for (const auto& set : data.GetimgsetHDatabase().Rows()) EXPECT_GE(set.image_list.size(), 2u) << set.id;
  // Story texts page through several lines in the gallery.
  for (const auto& set : data.GetimgsetHDatabase().Rows()) {
    const auto* text = data.GetstringtableRow(set.after_text);
    // ASSERT and not EXPECT, because the next line reads through the pointer.
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->en.find('\n'), std::string::npos) << "story " << set.after_text;
  }
  EXPECT_EQ(data.GetmusicDatabase().Count(), 7u);
  // The episode-number label formats its number.
  EXPECT_NE(data.GetstringtableRow(WLStringIds::EPISODE_NUMBER)->en.find("{0}"), std::string::npos);
}

// Each case breaks the demo tables in one way; the lint names the fault.
TEST(TableLint, NamesEveryKindOfFault) {
  struct Case {
    std::string table;
    // Gets the array of rows and not the whole document, and changes it in place.
    std::function<void(Engine::Json::Value& rows)> breakIt;
    std::string fault;
  };
  // Each fault text follows from its change. "5_300" asks for a goal of 5, but its mix is 3 + 0 +
  // 0 = 3; "5_113" is a mix of 1 easy, 1 hard and 3 very hard pieces, which does add up to 5 and
  // is refused for the mix itself.
  const Case cases[] = {
      {"stageH", [](auto& rows) { rows[0]["diff_count_1"] = "9_900"; }, "stage 1 asks for 9 easy"},
      {"stageH", [](auto& rows) { rows[1]["diff_count_1"] = "5_113"; }, "stage 2 asks for 1 easy, 1 hard, 3 very hard"},
      {"stageH", [](auto& rows) { rows[0]["diff_count_1"] = "5_300"; }, "stage 1 has a goal of 5 but a mix of 3"},
      {"stageH", [](auto& rows) { rows[0]["imgset_id"] = 4444; }, "stage 1 names image set 4444"},
      {"stageH", [](auto& rows) { rows.erase(rows.size() - 1); }, "has no stage row"},
      {"episode", [](auto& rows) { rows[1]["start_level"] = rows[1]["start_level"].template get<int>() + 1; },
       "episode 2 starts at level"},
      {"episode", [](auto& rows) { rows[0]["episode_text_title"] = 55555; }, "names string id 55555"},
      {"episode", [](auto& rows) { rows[0]["wallpaper"] = "wp/../x"; }, "episode 1 has no plain wallpaper name"},
      {"imgsetH", [](auto& rows) { rows[1]["image_1"] = rows[0]["image_1"]; }, "is in image sets 1 and 2"},
      {"stringtable", [](auto& rows) { rows[0]["tr"] = ""; }, "has an empty tr cell"},
      {"stringtable",
       [](auto& rows) {
         // The size is read again on every pass, so the index stays in range after a row has been
         // erased.
         for (size_t i = 0; i < rows.size(); ++i)
           if (rows[i]["id"] == 18002) rows.erase(i);
       },
       "the game names string id 18002"},
      {"common", [](auto& rows) { rows[0]["value"] = 0; }, "common row 1"},
      {"subtitle", [](auto& rows) { rows[1]["sub_appear_time"] = 0; }, "starts before subtitle"},
      {"music", [](auto& rows) { rows[0]["music"] = ""; }, "music track 1 has no plain clip name"},
  };
  for (const auto& c : cases) {
    // Every case starts from fresh texts, so the damage of one does not reach the next.
    TableTexts texts = DemoTables();
    auto value = *Engine::Json::Parse(texts[c.table]);
    // The row array is the value of the table's first member, so no case needs to know that
    // member's name.
    c.breakIt(value.begin().value());
    texts[c.table] = Engine::Json::Write(value);
    Engine::LogCapture quiet;
    const auto faults = LintOf(texts);
    // One change may cause several faults; it is enough that the expected one is among them. The
    // first fault is printed to help when it is not.
    EXPECT_TRUE(AnyFaultContains(faults, c.fault)) << c.fault << "\nfirst fault: " << (faults.empty() ? "" : faults[0]);
  }
}

}  // namespace
}  // namespace WenloSoft
