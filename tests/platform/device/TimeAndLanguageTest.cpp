// Local time (time zone, fixed and shifted clocks) and the system language tags.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/device/LocalTime.h"
#include "platform/device/SystemLanguage.h"

namespace Engine {
namespace {

class ZoneFixture : public ::testing::Test {
 protected:
  // The C library keeps the zone it has read, so tzset must follow each change of TZ for the new
  // value to count.
  void SetZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  // The zone, the fixed clock and the offset belong to the whole process, so all three are put
  // back here. This also runs after a failed assertion, which a reset at the end of a test might
  // not.
  void TearDown() override {
    if (_saved) setenv("TZ", _saved->c_str(), 1);
    else unsetenv("TZ");
    tzset();
    LocalTime::SetFixed(std::nullopt);
    LocalTime::SetOffset(std::chrono::milliseconds(0));
  }

 private:
  // Read while the fixture is built, before a test can change TZ, and copied because the pointer
  // from getenv may not survive a later setenv. An empty optional means TZ was not set at all.
  std::optional<std::string> _saved = std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

TEST_F(ZoneFixture, UnixMomentsBecomeLocalCalendarTime) {
  // 2026-03-01 00:03:04.250 UTC
  const int64_t moment = 1772323384250;
  SetZone("UTC0");
  LocalDateTime utc = LocalTime::FromUnixMillis(moment);
  // The last two fields are the weekday, counted from Sunday as 0, and the offset from UTC in
  // seconds.
  EXPECT_EQ(utc, (LocalDateTime{2026, 3, 1, 0, 3, 4, 250, 0, 0}));
  EXPECT_EQ(utc.ToIso8601(), "2026-03-01T00:03:04.250+00:00");

  // POSIX zone strings count the other way round: "-9" lies nine hours ahead of UTC, and "3:30"
  // below lies three and a half hours behind.
  SetZone("KST-9");  // Korea, nine hours ahead
  LocalDateTime seoul = LocalTime::FromUnixMillis(moment);
  EXPECT_EQ(seoul, (LocalDateTime{2026, 3, 1, 9, 3, 4, 250, 0, 9 * 3600}));
  EXPECT_EQ(seoul.TimeOfDay(), std::chrono::milliseconds((9 * 3600 + 3 * 60 + 4) * 1000 + 250));

  SetZone("<-0330>3:30");  // behind UTC by a non-whole hour: the previous day
  // 00:03:04 less 3:30 is 20:33:04 on the day before, which here also changes the month: Saturday,
  // 28 February.
  LocalDateTime behind = LocalTime::FromUnixMillis(moment);
  EXPECT_EQ(behind.day, 28);
  EXPECT_EQ(behind.month, 2);
  EXPECT_EQ(behind.weekday, 6);
  EXPECT_EQ(behind.ToIso8601(), "2026-02-28T20:33:04.250-03:30");

  // One millisecond before the epoch is second -1 plus 999 ms; plain division would cut towards
  // zero and leave -1 ms.
  EXPECT_EQ(LocalTime::FromUnixMillis(-1).millisecond, 999);  // before 1970 rounds down
}

TEST_F(ZoneFixture, FixedAndShiftedClocks) {
  LocalDateTime fixed{2026, 12, 31, 23, 59, 59, 0, 4, 0};
  LocalTime::SetFixed(fixed);
  EXPECT_EQ(LocalTime::Now(), fixed);
  // The fixed time is removed first, so that the offset below is measured on the running clock.
  LocalTime::SetFixed(std::nullopt);

  int64_t before = LocalTime::NowUnixMillis();
  LocalTime::SetOffset(std::chrono::hours(24 * 365));
  int64_t after = LocalTime::NowUnixMillis();
  EXPECT_GE(after - before, int64_t(24) * 365 * 3600 * 1000);
  // The clock runs on between the two reads, so the difference may exceed 365 days by up to a
  // minute.
  EXPECT_LT(after - before, int64_t(24) * 365 * 3600 * 1000 + 60000);
}

TEST(SystemLanguage, LocaleNamesBecomeLanguageTags) {
  // The encoding is dropped, and so is the modifier unless it names a script, as "latin" does.
  // Chinese gets its script from the region, the old code "in" becomes "id", and a name that is no
  // language gives an empty tag.
  const std::pair<const char*, const char*> cases[] = {
      {"ko_KR.UTF-8", "ko-KR"},  {"pt_BR.UTF-8", "pt-BR"},   {"zh_TW.UTF-8", "zh-Hant-TW"},
      {"zh_HK", "zh-Hant-HK"},   {"zh_CN.GB18030", "zh-Hans-CN"}, {"zh", "zh"},
      {"sr_RS@latin", "sr-Latn-RS"}, {"de_DE@euro", "de-DE"}, {"es_419", "es-419"},
      {"in_ID", "id-ID"},        {"ja", "ja"},               {"zh-Hant", "zh-Hant"},
      {"C", ""},                 {"POSIX", ""},              {"C.UTF-8", ""},
      {"", ""},                  {"english?", ""},           {"../../etc", ""},
  };
  for (const auto& [locale, tag] : cases) EXPECT_EQ(SystemLanguage::TagFromLocaleName(locale), tag) << locale;
}

class LanguageEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    // All four variables are cleared so that the machine's own language cannot decide a test. Only
    // those that were set are saved.
    for (const char* name : kNames) {
      if (const char* value = std::getenv(name)) _saved.emplace_back(name, value);
      unsetenv(name);
    }
  }
  void TearDown() override {
    // Clearing all of them first also removes variables a test has added that were not there
    // before.
    for (const char* name : kNames) unsetenv(name);
    for (const auto& [name, value] : _saved) setenv(name.c_str(), value.c_str(), 1);
    SystemLanguage::SetOverride(std::nullopt);
  }
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<std::string, std::string>> _saved;
};

TEST_F(LanguageEnvironment, TheEnvironmentIsReadInGettextOrder) {
  // Each step sets a stronger variable while the weaker ones stay set: LANG, then LC_MESSAGES,
  // LC_ALL and LANGUAGE.
  EXPECT_EQ(SystemLanguage::PreferredTag(), "");
  setenv("LANG", "ko_KR.UTF-8", 1);
  EXPECT_EQ(SystemLanguage::PreferredTag(), "ko-KR");
  setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
  EXPECT_EQ(SystemLanguage::PreferredTag(), "ja-JP");
  setenv("LC_ALL", "tr_TR.UTF-8", 1);
  EXPECT_EQ(SystemLanguage::PreferredTag(), "tr-TR");
  // LANGUAGE is a list in order of preference, split at colons; the empty entry between the two
  // colons is skipped.
  setenv("LANGUAGE", "zh_TW:pt_BR::tr_TR", 1);
  EXPECT_EQ(SystemLanguage::PreferredTags(), (std::vector<std::string>{"zh-Hant-TW", "pt-BR", "tr-TR"}));
  // Under the "C" locale the language list is not used.
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(SystemLanguage::PreferredTag(), "");

  // The override wins even while LC_ALL is still "C", which on its own gives no tag.
  SystemLanguage::SetOverride(std::vector<std::string>{"vi-VN"});
  EXPECT_EQ(SystemLanguage::PreferredTag(), "vi-VN");
}

}  // namespace
}  // namespace Engine
