/*
 * Feeds in-memory table texts to WLDataManager and checks how it stores them, reports trouble and
 * answers lookups. The usual path is to build the texts, install them with ScopedTextAssets,
 * capture the log and call LoadAllData, then compare the tables asked for, the stored count, the
 * completion and the log lines. The texts must be installed before the load, because the load
 * fetches from them. A table that is missing, unreadable or repeats an id ends the load at that
 * table, while a bad member or row costs only itself. Lookups are checked on the data once it is
 * loaded.
 */
#include "data/WLDataManager.h"

#include <gtest/gtest.h>

#include "data/DataFixture.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"

namespace WenloSoft {
namespace {

using Testing::ScopedTextAssets;
using Testing::SmallTables;
using Testing::TableTexts;

// The order is part of the contract: a table's index here is also the number of tables stored
// before it. imgsetH stands before stageH, whose rows point at image sets.
const std::vector<std::string> LOAD_ORDER = {"common", "episode", "imgsetH", "stageH",
                                             "music",  "subtitle", "stringtable", "share"};

// The fixture text of one table with its first row appearing twice.
std::string WithFirstRowRepeated(const std::string& text) {
  // The parse result is dereferenced unchecked, so the text passed in must be valid JSON.
  auto value = *Engine::Json::Parse(text);
  // Takes the row list as the first member of the top object, so the helper needs no table name
  // and works for "listcommonRow" as well as "listshareRow".
  auto& rows = value.begin().value();
  rows.push_back(rows[0]);
  return Engine::Json::Write(value);
}

// Counts completion calls instead of keeping a flag, so that a second call would show.
TEST(WLDataManagerLoad, LoadsEveryTableInOrderAndCallsTheCompletionOnce) {
  ScopedTextAssets assets(SmallTables());
  Engine::LogCapture log;
  WLDataManager data;
  int calls = 0;
  data.LoadAllData([&] { ++calls; });
  EXPECT_EQ(assets.Asked(), LOAD_ORDER);
  EXPECT_TRUE(data.isLoadComplete());
  EXPECT_EQ(data.storedTableCount(), 8);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);

  // Already loaded: returns at once, fetches nothing and never calls the new completion.
  int secondCalls = 0;
  data.LoadAllData([&] { ++secondCalls; });
  EXPECT_EQ(assets.Asked().size(), LOAD_ORDER.size());
  EXPECT_EQ(secondCalls, 0);
  EXPECT_EQ(calls, 1);
}

// Each case spoils one table and leaves the other seven intact, so the stop can only come from the
// table named.
TEST(WLDataManagerLoad, EveryFailureStopsLoadingAtItsTableWithItsText) {
  struct Case {
    std::string table;
    std::optional<std::string> text;  // none: the asset is missing
    std::string expectedLine;
  };
  const TableTexts small = SmallTables();
  // The text "[]" is valid JSON, yet it gets the parse error line as well, because a table must be
  // an object at the top. The repeated id is 101 for stringtable, since that is the id of its
  // first fixture row.
  std::vector<Case> cases = {
      {"stageH", std::nullopt, "txtJson is null"},
      {"music", std::string("{\"listmusicRow\":[{\"id\":1,}"), "music.json  Parse error [https://jsonlint.com/]"},
      {"common", std::string("[]"), "common.json  Parse error [https://jsonlint.com/]"},
      {"common", WithFirstRowRepeated(small.at("common")), "[commonRow] class have same id = 1"},
      {"episode", WithFirstRowRepeated(small.at("episode")), "[episodeRow] class have same id = 1"},
      {"imgsetH", WithFirstRowRepeated(small.at("imgsetH")), "[imgsetHRow] class have same id = 1"},
      {"stageH", WithFirstRowRepeated(small.at("stageH")), "[stageHRow] class have same id = 1"},
      {"music", WithFirstRowRepeated(small.at("music")), "[WLData_musicRow] class have same id = 1"},
      {"subtitle", WithFirstRowRepeated(small.at("subtitle")), "[subtitleRow] class have same id = 1"},
      {"stringtable", WithFirstRowRepeated(small.at("stringtable")), "[stringtableRow] class have same id = 101"},
      {"share", WithFirstRowRepeated(small.at("share")), "[shareRow] class have same id = 1"},
  };
  for (const auto& c : cases) {
    TableTexts texts = small;
    // Erasing the entry makes the asset missing, which is a different failure from a text that is
    // present but unreadable.
    if (c.text) texts[c.table] = *c.text; else texts.erase(c.table);
    ScopedTextAssets assets(texts);
    Engine::LogCapture log;
    WLDataManager data;
    bool called = false;
    data.LoadAllData([&] { called = true; });

    // For "stageH" the position is 3: common, episode and imgsetH are stored, and four assets were
    // asked for, because the failing table is fetched before it is refused. For "common" it is 0,
    // with nothing stored and one asset asked for.
    const auto position = std::find(LOAD_ORDER.begin(), LOAD_ORDER.end(), c.table) - LOAD_ORDER.begin();
    EXPECT_FALSE(called) << c.expectedLine;
    EXPECT_FALSE(data.isLoadComplete()) << c.expectedLine;
    EXPECT_EQ(data.storedTableCount(), position) << c.expectedLine;
    EXPECT_EQ(assets.Asked(), std::vector<std::string>(LOAD_ORDER.begin(), LOAD_ORDER.begin() + position + 1))
        << c.expectedLine;
    const auto errors = log.Texts(Engine::LogLevel::Error);
    ASSERT_FALSE(errors.empty()) << c.expectedLine;
    // Only the first error is pinned, so further lines may follow it.
    EXPECT_EQ(errors[0], c.expectedLine);
  }
}

// Both loads use the same manager and the same counter, so the final values show what was carried
// over from the stopped load.
TEST(WLDataManagerLoad, ALoadThatStoppedStartsOverOnTheNextCall) {
  WLDataManager data;
  int calls = 0;
  {
    TableTexts texts = SmallTables();
    // Music has index 4, so four tables are already stored when the first load stops.
    texts.erase("music");
    ScopedTextAssets assets(texts);
    Engine::LogCapture quiet;
    data.LoadAllData([&] { ++calls; });
  }
  ASSERT_FALSE(data.isLoadComplete());
  ScopedTextAssets assets(SmallTables());
  data.LoadAllData([&] { ++calls; });
  // The second load asks for all eight tables from "common" on; it does not resume at "music".
  EXPECT_EQ(assets.Asked(), LOAD_ORDER);
  EXPECT_TRUE(data.isLoadComplete());
  // The single call comes from the second load, as a load that stops never runs its completion.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(data.GetcommonDatabase().Count(), 1u);  // not stored twice
}

// Errors inside a table do not stop the load: the completion still runs, and every problem has its
// own line in row order.
TEST(WLDataManagerLoad, BadMembersAreReportedWithTableRowAndMemberAndKeepTheirDefault) {
  TableTexts texts = SmallTables();
  // Row 1 has one wrong type and one unknown member, the bare 7 is no row at all, and row 2 has
  // two wrong types. The second of those leaves diff_count_1 empty, which then brings its own
  // complaint about the mix.
  texts["stageH"] = R"({"liststageHRow":[
      {"id":1,"imgset_id":1,"diff_count_1":"3_300","goal_count":"lots","unknown_member":5},
      7,
      {"id":2,"imgset_id":"two","diff_count_1":3}]})";
  // The object is well formed but lacks the expected list name, so the table loads with no rows
  // instead of failing.
  texts["share"] = R"({"rows":[]})";
  ScopedTextAssets assets(texts);
  Engine::LogCapture log;
  WLDataManager data;
  bool called = false;
  data.LoadAllData([&] { called = true; });
  EXPECT_TRUE(called);

  const auto errors = log.Texts(Engine::LogLevel::Error);
  const std::vector<std::string> expected = {
      "stageH.json row id = 1: member \"goal_count\" expected a whole number, found string; it keeps its default",
      "stageH.json: element 1 of the row list is not an object and is skipped",
      "stageH.json row id = 2: member \"imgset_id\" expected a whole number, found string; it keeps its default",
      "stageH.json row id = 2: member \"diff_count_1\" expected a string, found whole number; it keeps its default",
      // imgset_id kept its default 0: the reference lookup reports id 0.
      "WLData_imgsetH is null [ id = 0, \nStackTraceInfo\n",
      "stageH.json row id = 2: diff_count_1 \"\" is neither \"-999\" nor goal_mix; the stage has no mix",
      "share.json: no member \"listshareRow\"; the table has no rows",
  };
  // The exact count also proves that "unknown_member" is ignored without a line of its own.
  ASSERT_EQ(errors.size(), expected.size());
  // rfind with start 0 matches only at the beginning, so this is a prefix test. It is needed
  // because the null lookup's line goes on with a stack trace.
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(errors[i].rfind(expected[i], 0), 0u) << errors[i];

  const auto* stage = data.GetstageHRow(1);
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->goal_count, 0);
  EXPECT_EQ(data.GetstageHDatabase().Count(), 2u);
  EXPECT_EQ(data.GetstageHRow(2)->imgset_id_ref, nullptr);
  EXPECT_TRUE(data.GetShareDatabase().Rows().empty());
}

// Hostile tables: a row nested 10,000 deep, a text too large, a cell too long, a number out of
// range. Each is a named log line, never a crash; the first two stop loading at their table.
TEST(WLDataManagerLoad, HostileTablesAreRefusedByName) {
  // The brackets are balanced, so only the depth can be the reason for refusal.
  const std::string deep = std::string(10000, '[') + std::string(10000, ']');
  struct Case {
    const char* table;
    std::string text;
    bool loads;
    std::string error;
  };
  // The expected numbers follow from the texts. In music, 33 characters and three open levels come
  // before the first deep bracket, so the 1022nd bracket opens level 1025 at column 33 + 1022 =
  // 1055. In subtitle, 29 characters, 9 * 1048576 of padding and 2 closing characters make 9437215
  // bytes.
  const Case cases[] = {
      {"music", "{\"listmusicRow\":[{\"id\":1,\"music\":" + deep + "}]}", false,
       "music.json: line 1, column 1055: arrays and objects nest deeper than 1024 levels"},
      {"subtitle", "{\"listsubtitleRow\":[],\"pad\":\"" + std::string(9u << 20, 'x') + "\"}", false,
       "subtitle.json: the text is 9437215 bytes, over the limit of 8388608 for a JSON text"},
      {"share", "{\"listshareRow\":[{\"id\":1,\"store_address_aos\":\"" + std::string(5000, 'a') + "\"}]}", true,
       "share.json row id = 1: member \"store_address_aos\" is a text of 5000 bytes, over the limit of 4096; it "
       "keeps its default"},
      {"common", R"({"listcommonRow":[{"id":1,"key":"hint","value":1e30}]})", true,
       "common.json row id = 1: member \"value\" expected a whole number, found 1e+30, out of range; it keeps its "
       "default"},
  };
  for (const Case& c : cases) {
    TableTexts texts = SmallTables();
    texts[c.table] = c.text;
    ScopedTextAssets assets(texts);
    Engine::LogCapture log;
    WLDataManager data;
    // A null completion is allowed, and the load still finishes.
    data.LoadAllData(nullptr);
    EXPECT_EQ(data.isLoadComplete(), c.loads) << c.table;
    EXPECT_TRUE(log.Contains(c.error)) << c.table << ": " << c.error;
    // A refused text gives two lines: the precise reason and the general parse error that names
    // the table.
    if (!c.loads) {
      EXPECT_TRUE(log.Contains(std::string(c.table) + ".json  Parse error [")) << c.table;
    }
  }
}

TEST(WLDataManagerLookup, ReportsMissingIdsAndIdZeroButNeverTheEmptyMarker) {
  TableTexts texts = SmallTables();
  // Adds a row with id 0, which the checks at the end need.
  texts["common"] = R"({"listcommonRow":[{"id":0,"key":"zero","value":4},{"id":1,"key":"hint","value":30}]})";
  ScopedTextAssets assets(texts);
  WLDataManager data;
  data.LoadAllData(nullptr);
  ASSERT_TRUE(data.isLoadComplete());

  struct Case {
    const char* nullText;
    // The row getters return different pointer types; const void* lets one loop check them all
    // against null.
    std::function<const void*(int32_t)> lookup;
  };
  const Case cases[] = {
      {"WLData_common is null [ id = ", [&](int32_t id) -> const void* { return data.GetcommonRow(id); }},
      {"WLData_episode is null [ id = ", [&](int32_t id) -> const void* { return data.GetepisodeRow(id); }},
      {"WLData_imgsetH is null [ id = ", [&](int32_t id) -> const void* { return data.GetimgsetHRow(id); }},
      {"WLData_stageH is null [ id = ", [&](int32_t id) -> const void* { return data.GetstageHRow(id); }},
      {"WLData_music is null [ id = ", [&](int32_t id) -> const void* { return data.GetmusicRow(id); }},
      {"WLData_subtitle is null [ id = ", [&](int32_t id) -> const void* { return data.GetsubtitleRow(id); }},
      {"WLData_stringtable is null [ id = ", [&](int32_t id) -> const void* { return data.GetstringtableRow(id); }},
      {"WLData_share is null [ id = ", [&](int32_t id) -> const void* { return data.GetShareRow(id); }},
  };
  for (const auto& c : cases) {
    // A fresh capture for each getter keeps the counts from adding up across cases.
    Engine::LogCapture log;
    // -999 marks an empty reference, so looking it up gives null quietly, whereas 4242 is a real
    // miss and must be logged.
    EXPECT_EQ(c.lookup(-999), nullptr) << c.nullText;
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << c.nullText;

    EXPECT_EQ(c.lookup(4242), nullptr) << c.nullText;
    auto errors = log.Texts(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << c.nullText;
    // The report names the caller: this test file.
    EXPECT_EQ(errors[0].rfind(std::string(c.nullText) + "4242, \nStackTraceInfo\nWLDataManagerTest.cpp:", 0), 0u)
        << errors[0];
  }

  // Id 0 is always reported, and a row with id 0 is still answered.
  Engine::LogCapture log;
  const auto* zero = data.GetcommonRow(0);
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->key, "zero");
  // The row was found, yet one error is logged; the lookup of id 1 below leaves the count at 1.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
  EXPECT_EQ(data.GetcommonRow(1)->value, 30);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
}

TEST(WLDataManagerLoad, StagesPointAtTheirImageSetsWithDerivedLists) {
  TableTexts texts = SmallTables();
  // Stage 1 refers to an existing image set, stage 2 to id 9, which has no row.
  texts["stageH"] = R"({"liststageHRow":[{"id":1,"imgset_id":2,"diff_count_1":"3_300"},{"id":2,"imgset_id":9,"diff_count_1":"3_300"}]})";
  ScopedTextAssets assets(texts);
  Engine::LogCapture log;
  WLDataManager data;
  data.LoadAllData(nullptr);
  // A dangling reference is logged but does not stop the load.
  ASSERT_TRUE(data.isLoadComplete());
  // Compares addresses: the stage points at the very row the lookup returns, not at a copy.
  EXPECT_EQ(data.GetstageHRow(1)->imgset_id_ref, data.GetimgsetHRow(2));
  EXPECT_EQ(data.GetimgsetHRow(1)->image_list, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(data.GetstageHRow(2)->imgset_id_ref, nullptr);
  EXPECT_TRUE(log.Contains("WLData_imgsetH is null [ id = 9, \nStackTraceInfo\n"));
  // "3_300" means goal 3 with digits 3, 0, 0, so the easy list holds 3.
  EXPECT_EQ(data.GetstageHRow(1)->diff_easyList, (std::vector<int32_t>{3}));
}

}  // namespace
}  // namespace WenloSoft
