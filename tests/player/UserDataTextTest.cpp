// The user-data text: its exact form, the members a reader falls back on, and untrusted texts
// (not JSON, 10 MB, negative or huge levels, a newer game's) that leave the record as it was.
#include "player/UserDataText.h"

#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "platform/core/Log.h"
#include "player/AccountProperties.h"

namespace WenloSoft {
namespace {

using Testing::Indices;
using Testing::PlayerTest;
using V = std::vector<int32_t>;

// A record whose every field differs from a fresh one's.
AccountProperties Played() {
  // The values also differ from what a reader falls back on (identifier "0", level 1, no stages,
  // video 0), so a field that was reset by mistake cannot pass for one left alone.
  AccountProperties a;
  a.user_id = "device-7";
  a.highestLevel = 43;
  a.watchEpisodeVideo = 4;
  a.hideStageInfo = {{41}, {42}};
  a.wallpaperOpenInfo = {1, 2, 3};
  a.MusicOpenInfo = {1, 4};
  return a;
}

// Compares field by field with EXPECT, so one run reports every field that differs. The stages are
// compared through their indices, {41, 42} for the played record. The two open-info lists are
// included although the text does not carry them, because a refused text must leave them alone
// too.
void ExpectSame(const AccountProperties& a, const AccountProperties& b) {
  EXPECT_EQ(a.user_id, b.user_id);
  EXPECT_EQ(a.highestLevel, b.highestLevel);
  EXPECT_EQ(a.watchEpisodeVideo, b.watchEpisodeVideo);
  EXPECT_EQ(Indices(a), Indices(b));
  EXPECT_EQ(a.wallpaperOpenInfo, b.wallpaperOpenInfo);
  EXPECT_EQ(a.MusicOpenInfo, b.MusicOpenInfo);
}

TEST_F(PlayerTest, TheUserDataTextIsWrittenExactly) {
  AccountProperties a;
  a.user_id = "abc";
  a.highestLevel = 14;
  a.watchEpisodeVideo = 2;
  a.hideStageInfo = {{12}, {13}};
  a.wallpaperOpenInfo = {5};  // not part of the text
  // Numbers are written as quoted text, and the stage list is a JSON document held in a string,
  // hence the escaped quotes: stages 12 and 13 become two objects with an "Index" each. A change
  // of order, quoting or spacing fails here.
  EXPECT_EQ(UserDataText::ConvertJsonFromUserAccount(a),
            R"({"common":[{"user_id":"abc","clearedHideEpisode":"14",)"
            R"("hideStageInfo":"{\"hideStageInfo\":[{\"Index\":\"12\"},{\"Index\":\"13\"}]}",)"
            R"("watchEpisodeVideo":"2"}]})");
  // In a fresh record the missing identifier is written as null, while the empty stage list
  // becomes an empty string and not a nested document with an empty array.
  EXPECT_EQ(UserDataText::ConvertJsonFromUserAccount(AccountProperties{}),
            R"({"common":[{"user_id":null,"clearedHideEpisode":"1","hideStageInfo":"","watchEpisodeVideo":"0"}]})");
}

TEST_F(PlayerTest, ReadingTakesTheFourFieldsIntoTheSameRecordAndNothingElse) {
  AccountProperties source = Played();
  AccountProperties target;
  // Both lists differ from the source's {1, 2, 3} and {1, 4}, so a reader that copied or cleared
  // them would be caught below.
  target.wallpaperOpenInfo = {9};
  target.MusicOpenInfo = {1};
  AccountProperties* same = &target;
  ASSERT_TRUE(UserDataText::SetUserAccountFromJsonData(target, UserDataText::ConvertJsonFromUserAccount(source)));
  EXPECT_EQ(same, &target);
  EXPECT_EQ(target.user_id, std::optional<std::string>("device-7"));
  EXPECT_EQ(target.highestLevel, 43);
  EXPECT_EQ(target.watchEpisodeVideo, 4);
  EXPECT_EQ(Indices(target), (V{41, 42}));
  EXPECT_EQ(target.wallpaperOpenInfo, (V{9}));
  EXPECT_EQ(target.MusicOpenInfo, (V{1}));
}

TEST_F(PlayerTest, MissingMembersReadAsTheirDefaultsAndUnknownOnesAreIgnored) {
  struct Case {
    const char* text;
    std::string userId;
    int32_t level;
    V stages;
    int32_t video;
  };
  for (const Case& c : {
           // A missing identifier and a null one both read as "0", so a fresh record that is
           // written and read back does not return to having no identifier.
           Case{R"({"common":[{}]})", "0", 1, {}, 0},
           Case{R"({"common":[{"user_id":null,"clearedHideEpisode":"9"}]})", "0", 9, {}, 0},
           Case{R"({"common":[{"user_id":"x","watchEpisodeVideo":"3"}]})", "x", 1, {}, 3},
           // A newer game's text: members and fields this game does not know, a second entry.
           Case{R"({"version":7,"common":[{"user_id":"n","clearedHideEpisode":"21","cloudRank":"gold",)"
                R"("hideStageInfo":"{\"hideStageInfo\":[{\"Index\":\"20\",\"stars\":3}]}","watchEpisodeVideo":"2"},)"
                R"({"user_id":"other"}],"extra":{"a":[1]}})",
                "n", 21, {20}, 2},
       }) {
    SCOPED_TRACE(c.text);
    // Starting from a played record shows that a missing member overwrites the old value with its
    // default: with the empty entry, level 43 has to become 1 and the stages {41, 42} have to go.
    AccountProperties a = Played();
    ASSERT_TRUE(UserDataText::SetUserAccountFromJsonData(a, c.text));
    EXPECT_EQ(a.user_id, std::optional<std::string>(c.userId));
    EXPECT_EQ(a.highestLevel, c.level);
    EXPECT_EQ(Indices(a), c.stages);
    EXPECT_EQ(a.watchEpisodeVideo, c.video);
  }
  AccountProperties a = Played();
  EXPECT_FALSE(UserDataText::SetUserAccountFromJsonData(a, ""));  // nothing saved yet: nothing changes
  ExpectSame(a, Played());
}

TEST_F(PlayerTest, UntrustedTextsAreRefusedWholeAndTheRecordStaysAsItWas) {
  // Wraps the members in an otherwise valid text, so the member is the sole cause of a refusal:
  // "clearedHideEpisode":"0" becomes {"common":[{"clearedHideEpisode":"0"}]}.
  auto entry = [](const std::string& members) { return R"({"common":[{)" + members + "}]}"; };
  // The text is a std::string because several cases are built at run time; the reason is a
  // fragment looked for in the message, not the full message.
  struct Case {
    std::string what;
    std::string text;
    const char* reason;
  };
  // The cases go from the outside in: syntax, size, the outer object, the "common" array, then
  // single members. Member names are case-sensitive, so "Common" does not count. A level must be a
  // whole number from 1 up; 99999999999 is beyond what int32_t can hold.
  for (const Case& c : {
           Case{"not JSON", "{\"common\":[{\"user_id\":", "not JSON"},
           Case{"ten megabytes", entry(R"("user_id":")" + std::string(10'000'000, 'a') + "\""), "more than"},
           Case{"an array", "[1,2]", "not a JSON object"},
           Case{"no common", R"({"Common":[{}]})", "no \"common\""},
           Case{"empty common", R"({"common":[]})", "no \"common\""},
           Case{"negative level", entry(R"("clearedHideEpisode":"-3")"), "not a level"},
           Case{"level zero", entry(R"("clearedHideEpisode":"0")"), "not a level"},
           Case{"huge level", entry(R"("clearedHideEpisode":"99999999999")"), "not a level"},
           Case{"huge number", entry(R"("clearedHideEpisode":1e30)"), "not a level"},
           Case{"fraction", entry(R"("clearedHideEpisode":12.5)"), "not a level"},
           Case{"words", entry(R"("clearedHideEpisode":"twelve")"), "not a level"},
           Case{"negative video", entry(R"("watchEpisodeVideo":"-1")"), "not an episode"},
           Case{"long identifier", entry(R"("user_id":")" + std::string(300, 'i') + "\""), "more than 256"},
           Case{"identifier object", entry(R"("user_id":{"a":1})"), "neither text"},
       }) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so the line expected at the end of the loop body cannot come from
    // an earlier case.
    Engine::LogCapture log;
    AccountProperties a = Played();
    std::string why;
    // Check judges the text without touching a record and names the reason; the setter must then
    // refuse the same text.
    EXPECT_FALSE(UserDataText::Check(c.text, &why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_FALSE(UserDataText::SetUserAccountFromJsonData(a, c.text));
    ExpectSame(a, Played());
    EXPECT_TRUE(log.Contains("the record stays as it was"));
  }
}

}  // namespace
}  // namespace WenloSoft
