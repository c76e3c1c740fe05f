/*
 * Checks how an account record moves between memory and the settings store: fresh starts, exact
 * stored texts, older keys, damaged values, values derived from the level, and merging with a
 * cloud copy. The tests typically put raw values under the store's keys, load an account from
 * them, compare its fields, then save and look at the store again. A write to the store and a
 * commit are separate steps, so store->commits is compared to show which calls commit. Some calls
 * act on the current account held by the MyInfo singleton instead of the object at hand, and the
 * tests of those calls set that account up first.
 */
#include "player/AccountProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "PlayerFixture.h"
#include "data/WLDataManager.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "player/MyInfo.h"

namespace WenloSoft {
namespace {

using Testing::Indices;
using Testing::PlayerTest;
using V = std::vector<int32_t>;

// Stands for a restart: the account is new, so whatever it holds beyond its defaults was read from
// the store.
AccountProperties Loaded() {
  AccountProperties a;
  a.LoadData();
  return a;
}

TEST_F(PlayerTest, FirstStartLoadsTheFreshRecordAndSavesItsExactTexts) {
  AccountProperties a = Loaded();
  EXPECT_EQ(a.user_id, std::optional<std::string>(""));
  EXPECT_EQ(a.highestLevel, 1);
  EXPECT_EQ(a.selectLevel, 1);
  EXPECT_EQ(a.selectEpisode, 1);
  EXPECT_EQ(a.watchEpisodeVideo, 0);
  EXPECT_TRUE(a.isHintUse());
  EXPECT_TRUE(a.hintFlag());
  EXPECT_TRUE(a.hideStageInfo.empty());
  EXPECT_TRUE(a.wallpaperOpenInfo.empty());
  EXPECT_EQ(a.MusicOpenInfo, V{1});
  // Loading commits nothing, even when it fills in defaults such as track 1; the commit comes with
  // SaveData below.
  EXPECT_EQ(store->commits, 0);

  a.SaveData();
  EXPECT_EQ(store->commits, 1);
  // The default "?" tells a key that holds empty text from one that is missing. An empty list is
  // stored as "", not as an object with an empty array; the -1 for watchEpisodeVideo separates a
  // stored 0 from no key in the same way.
  EXPECT_EQ(store->GetString("hideStageInfo", "?"), "");
  EXPECT_EQ(store->GetString("wallpaperOpenInfo", "?"), "");
  EXPECT_EQ(store->GetString("MusicOpenInfo"), R"({"MusicOpenInfo":[1]})");
  EXPECT_EQ(store->GetInt("clearedHideEpisode_2"), 1);
  EXPECT_EQ(store->GetInt("isHintUse"), 1);
  EXPECT_EQ(store->GetInt("watchEpisodeVideo", -1), 0);
  EXPECT_EQ(store->GetString("user_id_2", "?"), "");
  // The session-only fields and the older keys are never written.
  for (const char* key :
       {"selectLevel", "selectEpisode", "isClearedNewLevel", "clearedHideEpisode", "user_id"})
    EXPECT_FALSE(store->HasKey(key)) << key;
}

// The two number lists hold bare numbers, while each stage entry is an object whose Index is
// written as text. The comparison is exact, so added spaces or a changed member order would fail
// here.
TEST_F(PlayerTest, ListTextsAreWrittenByteForByte) {
  AccountProperties a;
  a.hideStageInfo = {{12}, {13}};
  a.wallpaperOpenInfo = {1, 2, 3};
  a.MusicOpenInfo = {1, -4, 2147483647};
  EXPECT_EQ(a.ConvertJsonDataFromStageClearInfo(), R"({"hideStageInfo":[{"Index":"12"},{"Index":"13"}]})");
  EXPECT_EQ(a.ConvertJsonDataFromWallpaperOpenInfo(), R"({"wallpaperOpenInfo":[1,2,3]})");
  EXPECT_EQ(a.ConvertJsonDataFromMusicOpenInfo(), R"({"MusicOpenInfo":[1,-4,2147483647]})");
  // With no elements the title plays no part: the result is empty text.
  EXPECT_EQ(AccountProperties::ConvertJsonDataFromList("Any", {}), "");
  // A title outside ASCII is escaped as the writer does everywhere.
  EXPECT_EQ(AccountProperties::ConvertJsonDataFromList("목록", {5}), R"({"\ubaa9\ub85d":[5]})");
}

TEST_F(PlayerTest, LoadSaveLoadKeepsEveryStoredFieldAndText) {
  AccountProperties first;
  first.user_id = "cloud-7f3a";
  first.highestLevel = 37;
  first.watchEpisodeVideo = 3;
  first.hideStageInfo = {{12}, {13}, {12}};
  first.wallpaperOpenInfo = {1, 2, 3};
  first.MusicOpenInfo = {4, 1, 6};
  first.SetisHintUse(false);  // saves MyInfo's current account: not this one
  // Must follow the setter, whose save wrote another account to the same store. This save puts the
  // present record over it, so the texts taken next belong to this one.
  first.SaveData();
  const auto texts = store->Values();

  AccountProperties second = Loaded();
  second.SaveData();
  EXPECT_EQ(store->Values(), texts) << "a load and a save changed the stored record";
  AccountProperties third = Loaded();
  EXPECT_EQ(third.user_id, first.user_id);
  EXPECT_EQ(third.highestLevel, 37);
  // The selection is not stored, so the load derives it from the highest level: 37 is selected,
  // and with ten levels to an episode in the fixture's table it lies in episode 4.
  EXPECT_EQ(third.selectLevel, 37);
  EXPECT_EQ(third.selectEpisode, 4);
  EXPECT_EQ(third.watchEpisodeVideo, 3);
  // Order and duplicates survive the round trip; the second 12 is not merged with the first.
  EXPECT_EQ(Indices(third), (V{12, 13, 12}));
  EXPECT_EQ(third.wallpaperOpenInfo, (V{1, 2, 3}));
  EXPECT_EQ(third.MusicOpenInfo, (V{4, 1, 6}));
  // hintFlag() gives the stored flag, while isHintUse() answers true even when that flag is off.
  EXPECT_FALSE(third.hintFlag());
  EXPECT_TRUE(third.isHintUse());

  // Track 1 is added once, not at every load.
  store->DeleteKey("MusicOpenInfo");
  // The first round finds no key and supplies track 1, then saves it. The next two read [1] back
  // and must not add a second 1.
  for (int i = 0; i < 3; ++i) {
    AccountProperties again = Loaded();
    EXPECT_EQ(again.MusicOpenInfo, V{1});
    again.SaveData();
  }
}

// A non-zero value under the older key starts the migration. It sets the level, rebuilds the
// wallpapers as one for each episode before the level's own, and opens music tracks 1 to 7. Level
// 11 is in episode 2 and gives {1}; level 120 is looked up as the last level, in episode 6, and
// gives {1, 2, 3, 4, 5}.
TEST_F(PlayerTest, OlderLevelKeyIsMigratedAndWinsOverTheNewerOne) {
  struct Case {
    int legacy;
    int newer;  // 0: missing
    int level;
    V wallpapers;
  };
  const Case cases[] = {
      {40, 0, 40, {1, 2, 3}},   // episode 4: wallpapers of the three episodes before it
      {40, 12, 40, {1, 2, 3}},  // the older key wins when it is not 0
      {1, 0, 1, {}},           {11, 0, 11, {1}},
      {120, 0, 120, {1, 2, 3, 4, 5}},  // beyond the last level: kept, episodes looked up clamped
      {-3, 9, 1, {}},  // a negative level is clamped; the migration still runs
  };
  for (const Case& c : cases) {
    store->DeleteAll();
    store->SetInt("clearedHideEpisode", c.legacy);
    if (c.newer) store->SetInt("clearedHideEpisode_2", c.newer);
    // Both lists start with contents that no case expects, so the checks show that the migration
    // replaces them and does not append.
    store->SetString("wallpaperOpenInfo", R"({"wallpaperOpenInfo":[9,9]})");
    store->SetString("MusicOpenInfo", R"({"MusicOpenInfo":[3]})");
    const int commitsBefore = store->commits;
    AccountProperties a = Loaded();
    EXPECT_EQ(a.highestLevel, c.level) << c.legacy;
    EXPECT_EQ(a.selectLevel, c.level);
    EXPECT_EQ(a.wallpaperOpenInfo, c.wallpapers) << c.legacy;
    EXPECT_EQ(a.MusicOpenInfo, (V{1, 2, 3, 4, 5, 6, 7})) << c.legacy;
    // The older key is set to 0 so that the next load does not migrate again. The default -1 shows
    // that the key is present and holds 0.
    EXPECT_EQ(store->GetInt("clearedHideEpisode", -1), 0);
    EXPECT_EQ(store->GetInt("clearedHideEpisode_2"), c.level);
    // The rebuilt lists travel with the level keys, so any later commit keeps them together.
    EXPECT_EQ(store->GetString("wallpaperOpenInfo"),
              AccountProperties::ConvertJsonDataFromList("wallpaperOpenInfo", c.wallpapers));
    EXPECT_EQ(store->GetString("MusicOpenInfo"), R"({"MusicOpenInfo":[1,2,3,4,5,6,7]})");
    EXPECT_EQ(store->commits, commitsBefore) << "the load committed";
  }
  // The next start reads the newer key and the stored lists.
  AccountProperties next = Loaded();
  // These values come from the last case above, which left level 1 and no wallpapers in the store;
  // reordering the cases changes what is expected here.
  EXPECT_EQ(next.highestLevel, 1);
  EXPECT_TRUE(next.wallpaperOpenInfo.empty());
  EXPECT_EQ(next.MusicOpenInfo, (V{1, 2, 3, 4, 5, 6, 7}));
}

// The older key stays in the store throughout, so only the presence of the newer key decides which
// one is read.
TEST_F(PlayerTest, IdentifierComesFromTheNewerKeyElseTheOlderOne) {
  store->SetString("user_id", "old-id");
  EXPECT_EQ(Loaded().user_id, std::optional<std::string>("old-id"));
  store->SetString("user_id_2", "");  // present, even empty: the older key is no longer read
  EXPECT_EQ(Loaded().user_id, std::optional<std::string>(""));
  store->SetString("user_id_2", "new-id");
  EXPECT_EQ(Loaded().user_id, std::optional<std::string>("new-id"));
}

TEST_F(PlayerTest, BadListTextsGiveTheNumbersThatReadAndALogLine) {
  struct Case {
    const char* name;
    std::string text;
    V expected;
    bool logged;
  };
  // Empty text is the stored form of an empty list, so it is the one case without an error. In the
  // mixed case 1, "2" and " 3" read as numbers and 2.9 is cut to 2, while 99999999999 does not fit
  // 32 bits and "1e3" is not taken. The huge text passes the limit because its digits alone fill
  // it. The binary text is given its length of 4, since it begins with a zero byte that would
  // otherwise end it.
  const Case cases[] = {
      {"empty", "", {}, false},
      {"not JSON", "{\"wallpaperOpenInfo\":[1,2", {}, true},
      {"not an object", "[1,2]", {}, true},
      {"member missing", R"({"other":[1]})", {}, true},
      {"member not an array", R"({"wallpaperOpenInfo":5})", {}, true},
      {"mixed elements",
       R"({"wallpaperOpenInfo":[1,"2"," 3","x",null,[4],{"a":5},2.9,-6,99999999999,"1e3"]})",
       {1, 2, 3, 2, -6},
       true},
      {"huge",
       "{\"wallpaperOpenInfo\":[" + std::string(AccountProperties::MAX_LIST_TEXT_BYTES, '1') + "]}",
       {},
       true},
      {"binary", std::string("\0\xff\xfe{", 4), {}, true},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so that the count covers this case's messages alone.
    Engine::LogCapture log;
    store->SetString("wallpaperOpenInfo", c.text);
    EXPECT_EQ(AccountProperties::ConvertWallpaperOpenInfoFromJsonData(), c.expected) << c.name;
    EXPECT_EQ(log.Count(Engine::LogLevel::Error) > 0, c.logged) << c.name;
  }
}

TEST_F(PlayerTest, BadStageClearTextsKeepTheEntriesThatRead) {
  Engine::LogCapture log;
  // Seven entries, three kept: "12", the bare number 13, and " 7 " with its spaces and an extra
  // member. The four dropped are "x", the 5 that is not an object, the object without Index, and
  // the null.
  auto list = AccountProperties::ConvertStageClearInfoFromJsonData(
      R"({"hideStageInfo":[{"Index":"12"},{"Index":13},{"Index":"x"},5,{},{"Index":null},{"Index":" 7 ","More":1}]})");
  std::vector<int32_t> indices;
  for (const auto& info : list) indices.push_back(info.Index);
  EXPECT_EQ(indices, (V{12, 13, 7}));
  EXPECT_TRUE(log.Contains("hideStageInfo: 4 of 7 entries are not whole numbers"));
  // A member that is not an array and a text that is just null both give an empty list.
  EXPECT_TRUE(AccountProperties::ConvertStageClearInfoFromJsonData(R"({"hideStageInfo":{}})").empty());
  EXPECT_TRUE(AccountProperties::ConvertStageClearInfoFromJsonData("null").empty());
}

TEST_F(PlayerTest, StoredLevelsBeyondTheGameAreKeptAndOnlyTheLookUpsClampThem) {
  // level is the value held after loading; episode and place, the position within that episode,
  // come from the clamped look-up. Level 50 is the tenth of episode 5, and 51 is the first of
  // episode 6.
  struct Case {
    int stored;
    int level, episode, place;
    bool comingSoon;
  };
  // The fixture's last level is 51 (the coming-soon row).
  const Case cases[] = {
      {0, 1, 1, 1, false},       {-5, 1, 1, 1, false},        {INT_MIN, 1, 1, 1, false},
      {51, 51, 6, 1, true},      {52, 52, 6, 1, true},        {120, 120, 6, 1, true},
      {1000000, 1000000, 6, 1, true}, {INT_MAX, INT_MAX, 6, 1, true}, {50, 50, 5, 10, false},
  };
  for (const Case& c : cases) {
    store->DeleteAll();
    store->SetInt("clearedHideEpisode_2", c.stored);
    Engine::LogCapture log;
    AccountProperties a = Loaded();
    EXPECT_EQ(a.highestLevel, c.level) << c.stored;
    EXPECT_EQ(a.selectLevel, c.level) << c.stored;
    EXPECT_EQ(a.highestEpisode(), c.episode) << c.stored;
    EXPECT_EQ(a.selectEpisode, c.episode) << c.stored;
    EXPECT_EQ(a.currentLevel(), c.place) << c.stored;
    // Counted from the clamped level: a stored 120 gives 51 − 1 = 50 cleared levels, though
    // highestLevel stays 120.
    EXPECT_EQ(a.clearedLevel(), std::min(c.level, 51) - 1) << c.stored;
    EXPECT_EQ(a.IsComingSoon(), c.comingSoon) << c.stored;
    // Only a level below 1 is reported as an error; one beyond the last level is kept without one.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error) > 0, c.stored < 1) << c.stored;
    // A save writes the level back as it was read: a shorter pack never lowers it.
    a.SaveData();
    EXPECT_EQ(store->GetInt("clearedHideEpisode_2"), c.level) << c.stored;
  }
  // A level set in memory outside the range is looked up clamped as well.
  AccountProperties a;
  a.highestLevel = -7;
  EXPECT_EQ(a.clearedLevel(), 0);
  EXPECT_EQ(a.highestEpisode(), 1);
  a.highestLevel = 900;
  EXPECT_EQ(a.highestEpisode(), 6);
}

TEST_F(PlayerTest, NumbersStoredAsTextOrRealsAreReadAndOtherValuesAreKeptAside) {
  struct Case {
    const char* name;
    Engine::SettingValue stored;
    int level;
    const char* keptAside;  // the raw text under the backup key; none when the value read
  };
  // A value is accepted when it stands for a whole number, whatever its stored type, so "7.0"
  // reads as 7. A fraction is refused here, unlike in the lists, where 2.9 becomes 2: 5.5 gives
  // level 1 and is kept aside. Empty text counts as damaged too, and its backup is an empty text
  // that is present.
  const Case cases[] = {
      {"text", std::string("5"), 5, nullptr},
      {"padded text", std::string(" 12 "), 12, nullptr},
      {"text of a real", std::string("7.0"), 7, nullptr},
      {"real", 5.0f, 5, nullptr},
      {"words", std::string("five"), 1, "five"},
      {"fraction", 5.5f, 1, "5.5"},
      {"empty text", std::string(""), 1, ""},
  };
  const std::string backup = Engine::DamagedValueKey("clearedHideEpisode_2");
  for (const Case& c : cases) {
    store->DeleteAll();
    // Put keeps the type of the case's value, so the load meets real text and float entries under
    // a key it normally writes as a whole number.
    store->Put("clearedHideEpisode_2", c.stored);
    Engine::LogCapture log;
    AccountProperties a = Loaded();
    EXPECT_EQ(a.highestLevel, c.level) << c.name;
    if (c.keptAside) {
      EXPECT_EQ(store->GetString(backup, "?"), c.keptAside) << c.name;
      EXPECT_TRUE(log.Contains("\"clearedHideEpisode_2\" holds")) << "the warning names the key: " << c.name;
    } else {
      EXPECT_FALSE(store->HasKey(backup)) << c.name;
      EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u) << c.name;
    }
    // The save replaces the value with a whole number and leaves the kept one where it is.
    a.SaveData();
    EXPECT_EQ(store->TypeOf("clearedHideEpisode_2"), Engine::SettingType::Int) << c.name;
    EXPECT_EQ(store->GetInt("clearedHideEpisode_2"), c.level) << c.name;
    EXPECT_EQ(store->HasKey(backup), c.keptAside != nullptr) << c.name;
  }
  // The other number keys read the same way.
  store->DeleteAll();
  store->SetString("watchEpisodeVideo", "3");
  store->SetFloat("isHintUse", 0.0f);
  // The conversion works the other way as well: an identifier stored as a whole number is read as
  // its decimal text.
  store->SetInt("user_id_2", 40213);
  AccountProperties a = Loaded();
  EXPECT_EQ(a.watchEpisodeVideo, 3);
  EXPECT_FALSE(a.hintFlag());
  EXPECT_EQ(a.user_id, std::optional<std::string>("40213"));
}

TEST_F(PlayerTest, DerivedValuesFollowTheEpisodeTable) {
  struct Case {
    int level, cleared, episode, clearedEpisode, place;
  };
  // Level 43 has 42 levels behind it and is the third of episode 5, so four episodes are cleared.
  // Levels 10 and 11 are the edge: 10 is still the last place of episode 1, and 11 opens episode
  // 2. The cleared episode is the one before the current episode, not the one that holds the last
  // cleared level: level 40 gives 3, although 39 is in episode 4.
  const Case cases[] = {{1, 0, 1, 0, 1},    {10, 9, 1, 0, 10}, {11, 10, 2, 1, 1},
                        {40, 39, 4, 3, 10}, {43, 42, 5, 4, 3}, {51, 50, 6, 5, 1}};
  for (const Case& c : cases) {
    AccountProperties a;
    a.highestLevel = c.level;
    EXPECT_EQ(a.clearedLevel(), c.cleared) << c.level;
    EXPECT_EQ(a.highestEpisode(), c.episode) << c.level;
    EXPECT_EQ(a.clearedEpisode(), c.clearedEpisode) << c.level;
    EXPECT_EQ(a.currentLevel(), c.place) << c.level;
  }
  // The coming-soon row is the last in the table, so the row count is also the first level that
  // counts as coming soon.
  const int32_t rows = WLDataManager::Instance().GetepisodeDatabase().GetEpisodeCount();
  EXPECT_TRUE(AccountProperties::IsComingSoon(rows));
  EXPECT_TRUE(AccountProperties::IsComingSoon(rows + 1));
  EXPECT_FALSE(AccountProperties::IsComingSoon(rows - 1));
}

TEST_F(PlayerTest, SelectStageDataIsTheStageOfTheCurrentAccountsSelectedLevel) {
  // The look-up is static and takes no account, so the selection has to be set on MyInfo's own
  // account.
  MyInfo::Instance().account().selectLevel = 3;
  const WLData_stageHRow* row = AccountProperties::GetSelectStageData();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->id, 3);
  MyInfo::Instance().account().selectLevel = 40;  // no stage row: none, reported by the table
  Engine::LogCapture log;
  EXPECT_EQ(AccountProperties::GetSelectStageData(), nullptr);
  EXPECT_TRUE(log.Contains("WLData_stageH is null [ id = 40"));
}

TEST_F(PlayerTest, OverWriteTakesTheCloudProgressAndKeepsTheDevicesOwnLists) {
  AccountProperties device;
  device.user_id = "device";
  device.highestLevel = 30;
  device.selectLevel = 30;
  device.selectEpisode = 3;
  device.watchEpisodeVideo = 3;
  device.wallpaperOpenInfo = {1, 2};
  device.MusicOpenInfo = {1, 5};
  device.hideStageInfo = {{29}};

  AccountProperties cloud;
  cloud.user_id = "cloud-id";
  cloud.highestLevel = 12;  // lower than the device: taken all the same
  cloud.watchEpisodeVideo = 1;
  cloud.hideStageInfo = {{12}, {13}};
  cloud.wallpaperOpenInfo = {7};
  cloud.MusicOpenInfo = {7};
  const int commitsBefore = store->commits;
  // Takes the identifier, level, watched video and stage list from the cloud, and leaves the
  // wallpaper and music lists alone. selectLevel follows the new level, 12, while selectEpisode
  // stays at 3. The whole result is saved with a single commit.
  device.OverWriteData(cloud);

  EXPECT_EQ(device.user_id, std::optional<std::string>("cloud-id"));
  EXPECT_EQ(device.highestLevel, 12);
  EXPECT_EQ(device.selectLevel, 12);
  EXPECT_EQ(device.selectEpisode, 3);
  EXPECT_EQ(device.watchEpisodeVideo, 1);
  EXPECT_EQ(Indices(device), (V{12, 13}));
  EXPECT_EQ(device.wallpaperOpenInfo, (V{1, 2}));
  EXPECT_EQ(device.MusicOpenInfo, (V{1, 5}));
  EXPECT_EQ(store->commits, commitsBefore + 1);
  cloud.hideStageInfo[0].Index = 99;  // a deep copy: the cloud record's list is not shared
  EXPECT_EQ(Indices(device), (V{12, 13}));

  // The identifier taken from the cloud copy is there after a restart.
  EXPECT_EQ(Loaded().user_id, std::optional<std::string>("cloud-id"));

  // A cloud level below the first is raised to it; one from a longer pack is kept and saved.
  cloud.highestLevel = 0;
  device.OverWriteData(cloud);
  EXPECT_EQ(device.highestLevel, 1);
  cloud.highestLevel = 120;
  device.OverWriteData(cloud);
  EXPECT_EQ(device.highestLevel, 120);
  EXPECT_EQ(device.selectLevel, 120);
  EXPECT_EQ(store->GetInt("clearedHideEpisode_2"), 120);
}

TEST_F(PlayerTest, StageClearInfoIsFoundOrAppendedOnce) {
  AccountProperties a;
  a.hideStageInfo = {{3}, {7}, {7}};
  // Addresses are compared because the method returns a reference to the entry in the list, not a
  // copy. With 7 present twice, the earlier entry is the one returned.
  EXPECT_EQ(&a.GetStageClearInfoByStageIndex(7), &a.hideStageInfo[1]) << "the first match";
  // Asking for an unknown index appends an entry, so this look-up changes the list. The reference
  // points into hideStageInfo, so do not hold it across a later append, which may move the
  // entries.
  StageClearInfo& added = a.GetStageClearInfoByStageIndex(9);
  EXPECT_EQ(added.Index, 9);
  EXPECT_EQ(a.hideStageInfo.size(), 4u);
  EXPECT_EQ(&a.GetStageClearInfoByStageIndex(9), &a.hideStageInfo.back());
  EXPECT_EQ(a.hideStageInfo.size(), 4u);
  a.SaveData();
  EXPECT_EQ(store->GetString("hideStageInfo"),
            R"({"hideStageInfo":[{"Index":"3"},{"Index":"7"},{"Index":"7"},{"Index":"9"}]})");
}

TEST_F(PlayerTest, HintFlagSavesTheCurrentAccountAtOnceAndHintsStayOpen) {
  // The reset itself saves, so it has to come before commitsBefore is read.
  MyInfo::Instance().ResetData();
  AccountProperties& account = MyInfo::Instance().account();
  const int commitsBefore = store->commits;
  account.SetisHintUse(false);
  EXPECT_EQ(store->commits, commitsBefore + 1);
  EXPECT_EQ(store->GetInt("isHintUse", -1), 0);
  EXPECT_TRUE(account.isHintUse());
  account.SetisHintUse(true);
  EXPECT_EQ(store->GetInt("isHintUse", -1), 1);
  store->SetInt("isHintUse", 7);  // anything but 1 reads as the flag off
  EXPECT_FALSE(Loaded().hintFlag());
}

TEST_F(PlayerTest, ResetSavesAFreshRecordAndClearAllKeepsTheCloudCopy) {
  MyInfo& info = MyInfo::Instance();
  info.account().highestLevel = 33;
  // Puts 33 in the store first, so that the 1 found after ResetData shows that the reset was saved
  // as well as made in memory.
  info.account().SaveData();
  info.ResetData();
  EXPECT_EQ(info.account().highestLevel, 1);
  EXPECT_EQ(store->GetInt("clearedHideEpisode_2"), 1);

  // The address is kept to show that ClearAll leaves the same cloud object in place, not just an
  // equal one.
  AccountProperties* server = &info.accountServer();
  server->highestLevel = 20;
  info.account().highestLevel = 44;
  info.option().bgmVolume = 0.25f;
  const int commitsBefore = store->commits;
  info.ClearAll();
  // ClearAll resets the account and options in memory without a commit, whereas ResetData saves.
  EXPECT_EQ(store->commits, commitsBefore);
  EXPECT_EQ(info.account().highestLevel, 1);
  EXPECT_EQ(info.option().bgmVolume, 1.0f);
  EXPECT_EQ(&info.accountServer(), server);
  EXPECT_EQ(info.accountServer().highestLevel, 20);
  // ClearAll does not touch the cloud copy, so it is put back by hand; otherwise level 20 would
  // stay in the shared instance.
  info.accountServer() = AccountProperties{};
}

}  // namespace
}  // namespace WenloSoft
