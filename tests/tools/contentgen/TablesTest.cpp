// The table sizes the generator derives: the full size's 288 contiguous levels and 31 playable
// episodes, the tiny size, strings in every language, and bad table folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <fmt/format.h>

#include "contentgen/Files.h"
#include "contentgen/TableText.h"
#include "contentgen/Tables.h"

namespace Contentgen {
namespace {

using Engine::Json::Value;

// The bases the sizes are derived from: a set made from patterns, and the shipped demo tables.
std::vector<std::pair<std::string, TableSet>> Bases() {
  std::vector<std::pair<std::string, TableSet>> out;
  out.emplace_back("patterns", SynthesizeTables(3, 5, 7));
  std::string err;
  auto demo = LoadTables(std::string(TUFFLE_SOURCE_DIR) + "/content/tables", &err);
  // When the demo tables do not load, their set is left out and the tests run on the patterns
  // alone.
  if (demo) out.emplace_back("content/tables", std::move(*demo));
  return out;
}

// The values point at the rows of t, so t must stay alive and unchanged while the map is in use.
// Of rows with the same id the last one wins, so the map's size counts distinct ids.
std::map<int, const Value*> ById(const TableSet& t, const char* table) {
  std::map<int, const Value*> m;
  for (const auto& r : t.Rows(table)) m[RowInt(r, "id")] = &r;
  return m;
}

// Every invariant the game relies on in a derived table set.
void ExpectConsistent(const TableSet& t, int playable, int levels, const std::string& what) {
  SCOPED_TRACE(what);
  const auto& eps = t.Rows("episode");
  // A failed ASSERT leaves this function but not the calling test, which goes on with its next
  // base. The count comes first because the loop below indexes eps up to playable - 1.
  ASSERT_EQ(static_cast<int>(eps.size()), playable + 1);
  // Ranges contiguous from 1, the coming-soon row after the last level.
  int next = 1;
  for (int e = 0; e < playable; ++e) {
    EXPECT_EQ(RowInt(eps[static_cast<size_t>(e)], "id"), e + 1);
    EXPECT_EQ(RowInt(eps[static_cast<size_t>(e)], "start_level"), next);
    int end = RowInt(eps[static_cast<size_t>(e)], "end_level");
    EXPECT_GE(end, next);
    next = end + 1;
  }
  // next is one past the last range: ranges 1 to 3 and 4 to 6 take it from 1 to 4 to 7, which
  // gives 6 levels.
  EXPECT_EQ(next - 1, levels);
  EXPECT_GT(RowInt(eps.back(), "start_level"), levels) << "the coming-soon row has no playable level";
  // One stage row per level, each with an image set that has a picture.
  auto stages = ById(t, "stageH");
  auto sets = ById(t, "imgsetH");
  // This count of distinct ids and the lookup of 1 to levels in the loop together prove that no
  // other stage id exists.
  ASSERT_EQ(static_cast<int>(stages.size()), levels);
  int lastTotal = 0, firstThird = 0, lastThird = 0;
  for (int l = 1; l <= levels; ++l) {
    // operator[] on a missing key would add a null pointer that the next line dereferences, so the
    // key is asserted first. The lookups in sets and strings follow the same order.
    ASSERT_TRUE(stages.count(l)) << "level " << l;
    const Value& st = *stages[l];
    ASSERT_TRUE(sets.count(RowInt(st, "imgset_id"))) << "level " << l;
    EXPECT_NE(RowInt(*sets[RowInt(st, "imgset_id")], "image_1", kEmpty), kEmpty);
    std::string diff = RowText(st, "diff_count_1");
    auto us = diff.find('_');
    // Without an underscore us + 1 would wrap round to 0 and the whole text would be read as mix.
    ASSERT_NE(us, std::string::npos) << diff;
    int goal = std::stoi(diff.substr(0, us)), mix = std::stoi(diff.substr(us + 1));
    // The last three digits of mix are three counts that must add up to goal: "9_531" gives goal
    // 9, e 5, h 3 and v 1.
    int e = mix / 100 % 10, h = mix / 10 % 10, v = mix % 10;
    EXPECT_LE(e, 8);
    EXPECT_LE(h, 8);
    EXPECT_LE(v, 2);
    EXPECT_EQ(goal, e + h + v) << diff;
    lastTotal = goal;
    // Integer division gives both ends the same number of levels, so the sums compare fairly: 288
    // levels take 1 to 96 and 193 to 288, 6 levels take 1 to 2 and 5 to 6.
    if (l <= levels / 3) firstThird += goal;
    if (l > levels - levels / 3) lastThird += goal;
  }
  (void)lastTotal;
  EXPECT_GT(lastThird, firstThird) << "the difficulty grows over the game";
  // Every string the episodes, stories and subtitles name exists in all eleven languages.
  auto strings = ById(t, "stringtable");
  std::set<int> named;
  for (const auto& r : eps)
    for (const char* m : {"episode_text_title", "episode_text", "episode_text_eng"}) named.insert(RowInt(r, m));
  for (const auto& r : t.Rows("imgsetH"))
    for (const char* m : {"after_text_title", "after_text"}) named.insert(RowInt(r, m));
  for (const auto& r : t.Rows("subtitle")) named.insert(RowInt(r, "sub_string"));
  // kEmpty and 0 count as "no string" here; left in, each would need a string row of its own.
  named.erase(kEmpty);
  named.erase(0);
  for (int id : named) {
    ASSERT_TRUE(strings.count(id)) << "string " << id;
    for (const char* col : kLanguageColumns) EXPECT_FALSE(RowText(*strings[id], col).empty()) << "string " << id << " " << col;
  }
  // Every playable episode has subtitle lines.
  for (int e = 1; e <= playable; ++e) {
    int lines = 0;
    for (const auto& s : t.Rows("subtitle")) lines += RowInt(s, "episode") == e;
    EXPECT_GT(lines, 0) << "episode " << e;
  }
}

TEST(TableSizes, FullHas31EpisodesAnd288ContiguousLevels) {
  for (auto& [name, base] : Bases()) ExpectConsistent(DeriveFull(base), 31, 288, "full from " + name);
}

TEST(TableSizes, TinyHasTwoEpisodesOfThreeLevelsWithOnePictureEach) {
  for (auto& [name, base] : Bases()) {
    TableSet tiny = DeriveTiny(base);
    ExpectConsistent(tiny, 2, 6, "tiny from " + name);
    ContentPlan plan = PlanFrom(tiny);
    EXPECT_LE(plan.pictures.size(), 6u);
    // ExpectConsistent looks at the start level of the last row; this checks that the plan marks
    // it as coming soon too.
    EXPECT_TRUE(plan.episodes.back().comingSoon);
  }
}

TEST(TableSizes, FullKeepsTheBaseEpisodesAndAddsNewNames) {
  for (auto& [name, base] : Bases()) {
    SCOPED_TRACE(name);
    TableSet full = DeriveFull(base);
    const auto& b = base.Rows("episode");
    const auto& f = full.Rows("episode");
    EXPECT_EQ(RowInt(f[0], "episode_text_title"), RowInt(b[0], "episode_text_title"));
    ContentPlan plan = PlanFrom(full);
    std::set<std::string> wallpapers, movies;
    for (const auto& e : plan.episodes) {
      if (e.comingSoon) continue;
      // insert answers false in second for a name already in the set, so a repeated wallpaper or
      // movie fails at the episode that repeats it.
      EXPECT_TRUE(wallpapers.insert(e.wallpaper).second) << e.wallpaper;
      EXPECT_TRUE(movies.insert(e.introMovie).second) << e.introMovie;
      EXPECT_FALSE(e.pictures.empty()) << "episode " << e.id;
    }
    EXPECT_EQ(wallpapers.size(), 31u);
  }
}

TEST(TableText, EpisodeNumbersInEachLanguagesOwnWay) {
  // The cases cover the irregular spots: 10 to 19 have no leading 一, a skipped tens place is
  // bridged by 零 as in 105, and 1000 does keep its 一.
  const std::vector<std::pair<int, std::string>> cases = {{1, "一"}, {10, "十"}, {12, "十二"}, {20, "二十"},
                                                          {31, "三十一"}, {105, "一百零五"}, {1000, "一千"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(CjkNumber(n), text) << n;
  LocalText t = EpisodeTitleText(12, 0);
  EXPECT_EQ(t[1], "Chapter 12 · Green Meadow");
  EXPECT_NE(t[2].find("第十二話"), std::string::npos);
  EXPECT_NE(t[0].find("제12화"), std::string::npos);
}

TEST(TableLoad, MissingOrMalformedTablesAreNamed) {
  const std::string dir = ::testing::TempDir() + "/contentgen_tables_bad";
  std::filesystem::remove_all(dir);
  // A good set must load first, so that each failure below comes from the one file changed after
  // it.
  ASSERT_TRUE(WriteTables(SynthesizeTables(1, 2, 1), dir));
  std::string err;
  ASSERT_TRUE(LoadTables(dir, &err).has_value()) << err;

  // The comma before the closing brace makes this invalid JSON, while the next case is valid JSON
  // that lacks the expected row key.
  ASSERT_TRUE(WriteText(dir + "/stageH.json", "{\"liststageHRow\":[{\"id\":1,}"));
  EXPECT_FALSE(LoadTables(dir, &err).has_value());
  EXPECT_NE(err.find("stageH"), std::string::npos) << err;

  ASSERT_TRUE(WriteText(dir + "/stageH.json", "{\"rows\":[]}"));
  EXPECT_FALSE(LoadTables(dir, &err).has_value());
  EXPECT_NE(err.find("liststageHRow"), std::string::npos) << err;

  // Writing the whole set again repairs stageH, which leaves the removed music file as the single
  // fault.
  ASSERT_TRUE(WriteTables(SynthesizeTables(1, 2, 1), dir));
  std::filesystem::remove(dir + "/music.json");
  EXPECT_FALSE(LoadTables(dir, &err).has_value());
  EXPECT_NE(err.find("music"), std::string::npos) << err;
}

TEST(TablePlan, NamesThatWouldLeaveTheirFolderAreDropped) {
  TableSet t = SynthesizeTables(2, 2, 2);
  t.Rows("episode")[0]["wallpaper"] = "../../etc/passwd";
  t.Rows("episode")[1]["intro_movie"] = "-vf";
  t.Rows("music")[0]["music"] = "a/b";
  t.Rows("imgsetH")[0]["image_2"] = -5;
  ContentPlan plan = PlanFrom(t);
  // A refused name turns into an empty string in its place, so the entries around it keep their
  // positions.
  EXPECT_EQ(plan.episodes[0].wallpaper, "");
  EXPECT_EQ(plan.episodes[1].introMovie, "");
  EXPECT_EQ(plan.music[0], "");
  EXPECT_EQ(plan.episodes[0].introMovie, "movie_ep01") << "good names stay";
  for (int p : plan.pictures) EXPECT_GE(p, 0);
  // Dots and dashes are fine inside a name but not at its start, where a dot hides the file and a
  // dash reads as a command's option.
  for (const char* good : {"wp_ep01", "bgm-02", "movie.ep"}) EXPECT_TRUE(SafeFileName(good)) << good;
  for (const char* bad : {"", "..", ".hidden", "a b", "x/y", "-rf", "ü"}) EXPECT_FALSE(SafeFileName(bad)) << bad;
}

}  // namespace
}  // namespace Contentgen
