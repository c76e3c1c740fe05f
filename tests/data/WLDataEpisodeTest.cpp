/*
 * Checks the lookups that the episode and subtitle tables add to plain access by id: which episode
 * holds a level, the place of a level within its episode, and the subtitle lines of one episode.
 * LoadWithEpisodes loads the small fixture tables, with the episode table replaced where a test
 * needs special ranges. The queries then run on the loaded manager alone, as the text source is
 * gone by that time.
 */
#include "data/WLDataManager.h"

#include <gtest/gtest.h>

#include "data/DataFixture.h"
#include "platform/core/Log.h"

namespace WenloSoft {
namespace {

using Testing::ScopedTextAssets;
using Testing::SmallTables;

std::unique_ptr<WLDataManager> LoadWithEpisodes(const std::string& episodeText) {
  auto texts = SmallTables();
  // An empty string keeps the episode table of the fixture; the other seven tables are the same
  // either way.
  if (!episodeText.empty()) texts["episode"] = episodeText;
  ScopedTextAssets assets(texts);
  auto data = std::make_unique<WLDataManager>();
  data->LoadAllData(nullptr);
  EXPECT_TRUE(data->isLoadComplete());
  return data;
}

TEST(WLDataEpisode, EpisodeByLevelTakesTheFirstRowHoldingTheLevelElseOne) {
  // Episode 2 (3..5) and the overlapping row 4 (5..8) both hold level 5: the earlier row wins.
  auto data = LoadWithEpisodes(R"({"listepisodeRow":[
      {"id":1,"start_level":1,"end_level":2},{"id":2,"start_level":3,"end_level":5},
      {"id":4,"start_level":5,"end_level":8}]})");
  const auto& episodes = data->GetepisodeDatabase();
  const std::pair<int32_t, int32_t> cases[] = {{1, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 4}, {8, 4}, {9, 1}, {0, 1}, {-999, 1}};
  for (auto [level, episode] : cases) {
    EXPECT_EQ(episodes.GetEpisodeByLevel(level), episode) << level;
    // Outside all ranges the two lookups differ: the row is null while the number falls back to 1.
    // Null is therefore read as 1 before comparing.
    const auto* row = episodes.GetEpisodeRowByLevel(level);
    EXPECT_EQ(row ? row->id : 1, episode) << level;
  }
  EXPECT_EQ(episodes.GetEpisodeRowByLevel(9), nullptr);
  EXPECT_EQ(episodes.GetEpisodeCount(), 3);
}

TEST(WLDataEpisode, PlaceInEpisodeIsClampedAndUsesTheEpisodeOfLevel288) {
  auto data = LoadWithEpisodes(R"({"listepisodeRow":[
      {"id":1,"start_level":10,"end_level":100},{"id":2,"start_level":101,"end_level":288},
      {"id":3,"start_level":289,"end_level":289}]})");
  const auto& episodes = data->GetepisodeDatabase();
  // The place counts from 1: level 11 in the episode starting at 10 gives 11 - 10 + 1 = 2. Level
  // 300 gives 288 - 101 + 1 = 188, and level 3 would give 3 - 10 + 1 = -6, which is raised to 1.
  const std::pair<int32_t, int32_t> cases[] = {
      {10, 1}, {11, 2}, {100, 91}, {101, 1}, {288, 188},
      {300, 188},  // beyond 288: episode 2's level count
      {3, 1},      // no episode holds it: episode 1, before its start
  };
  for (auto [level, place] : cases) EXPECT_EQ(episodes.GetEpisodeLastClearLevelByLevel(level), place) << level;
}

TEST(WLDataEpisode, PlaceInEpisodeWithoutEpisodeRowsIsOneAndReported) {
  auto data = LoadWithEpisodes(R"({"listepisodeRow":[]})");
  // Created after the load, so the message can only come from the lookup. Level 5 falls back to
  // episode 1, which is missing too, hence the id in the text.
  Engine::LogCapture log;
  EXPECT_EQ(data->GetepisodeDatabase().GetEpisodeLastClearLevelByLevel(5), 1);
  EXPECT_TRUE(log.Contains("WLData_episode is null [ id = 1, \nStackTraceInfo\n"));
}

TEST(WLDataSubtitle, LinesOfOneEpisodeInTableOrderBuiltOnce) {
  auto data = LoadWithEpisodes("");
  const auto& subtitles = data->GetsubtitleDatabase();
  // Kept as a reference and used again after the lists of episodes 2 and 7 were asked for, so
  // building those must not move this one.
  const auto& first = subtitles.GetSubtitles(1);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]->id, 1);
  EXPECT_EQ(first[1]->id, 3);
  EXPECT_EQ(&subtitles.GetSubtitles(1), &first);  // the cached list itself
  EXPECT_EQ(subtitles.GetSubtitles(2).size(), 1u);
  EXPECT_TRUE(subtitles.GetSubtitles(7).empty());
  EXPECT_EQ(first[0], data->GetsubtitleRow(1));  // rows are shared, not copied
}

}  // namespace
}  // namespace WenloSoft
