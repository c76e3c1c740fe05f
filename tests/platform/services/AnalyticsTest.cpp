// The analytics sinks: the JSON-lines event log (whole lines, exact fields, hostile text, the
// file name from the settings) and the recorder; and the base64 used inside saved games.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/store/TempFolder.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/Paths.h"
#include "platform/json/Json.h"
#include "platform/services/Base64.h"
#include "platform/services/JsonLinesAnalytics.h"
#include "platform/store/MemorySettingsStore.h"

namespace Engine {
namespace {

// Splits at raw newlines and parses each piece alone. A piece that doesn't parse fails the test
// and is left out, so the line count goes wrong too.
std::vector<Json::Value> ReadLines(const std::string& path) {
  std::vector<Json::Value> lines;
  std::istringstream in(Testing::ReadWholeFile(path));
  for (std::string line; std::getline(in, line);) {
    auto value = Json::Parse(line);
    EXPECT_TRUE(value.has_value()) << line;
    if (value) lines.push_back(*value);
  }
  return lines;
}

TEST(JsonLinesAnalytics, WritesOneWholeObjectPerAcceptedEvent) {
  Testing::TempFolder folder;
  // Drops callbacks that an earlier test may have left in the shared queue.
  MainThread::Clear();
  JsonLinesAnalytics sink(folder.File("user/analytics.jsonl"));
  std::optional<AnalyticsDependencies> status;
  sink.CheckDependencies([&](AnalyticsDependencies s, const std::string&) { status = s; });
  // The answer is queued for the main thread, so nothing arrives before Drain. The callback writes
  // to a local, which is why the queue must be drained within the test.
  EXPECT_FALSE(status.has_value());
  MainThread::Drain();
  EXPECT_EQ(status, AnalyticsDependencies::Available);

  sink.LogEvent("new_user", "name", "CI");  // collection still off: dropped for good
  sink.SetCollectionEnabled(true);
  sink.LogEvent("new_user", "name", "타이틀");
  sink.LogEvent("h_stage_clear", "stage_id", "12");
  // Unescaped, the newline in this value would split the record and its tail would pass for an
  // event of its own. The exact comparison further down shows that it stays one value.
  sink.LogEvent("menu", "name", "a\"b\n{\"event\":\"forged\"}\\");
  // These bytes aren't valid UTF-8. The resulting line has to parse and be counted; its text isn't
  // compared.
  sink.LogEvent("menu", "name", "broken \xff\xfe utf-8");
  LogCapture log;
  sink.LogEvent("menu", "name", std::string(5000, 'v'));
  EXPECT_TRUE(log.Contains("was cut to 1000"));
  sink.SetCollectionEnabled(false);
  sink.LogEvent("menu", "name", "Option");

  std::string text = Testing::ReadWholeFile(sink.Path());
  EXPECT_NE(text.find("\\ud0c0\\uc774\\ud2c0"), std::string::npos);  // written with the JSON writer's escapes
  std::vector<Json::Value> lines = ReadLines(sink.Path());
  // Seven events were sent; the first and the last fell outside the time collection was on, which
  // leaves five.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0]["event"], "new_user");
  EXPECT_EQ(lines[0]["parameter"], "name");
  EXPECT_EQ(lines[0]["value"], "타이틀");
  EXPECT_EQ(lines[1]["event"], "h_stage_clear");
  EXPECT_EQ(lines[1]["value"], "12");
  EXPECT_EQ(lines[2]["value"], "a\"b\n{\"event\":\"forged\"}\\");
  EXPECT_EQ(lines[4]["value"].get<std::string>().size(), 1000u);
  for (const Json::Value& line : lines) {
    EXPECT_TRUE(line["unixMillis"].is_number_integer());
    // The sample date serves for its length alone, so the check holds at whatever time the test
    // runs.
    EXPECT_EQ(line["time"].get<std::string>().size(), std::string("2026-12-23T12:04:14.123+00:00").size());
  }

  JsonLinesAnalytics again(sink.Path());  // a later run appends
  // A new sink starts with collection off, even on an existing file, so it has to be switched on
  // again.
  again.SetCollectionEnabled(true);
  again.LogEvent("menu", "name", "Music");
  EXPECT_EQ(ReadLines(sink.Path()).size(), 6u);
}

TEST(JsonLinesAnalytics, AnUnwritableLogReportsMissingDependencies) {
  Testing::TempFolder folder;
  // A plain file takes the name of the needed folder, so the log's path can't be created or
  // opened.
  Testing::WriteWholeFile(folder.File("user"), "a file where the user folder should be");
  MainThread::Clear();
  JsonLinesAnalytics sink(folder.File("user/analytics.jsonl"));
  std::string detail;
  std::optional<AnalyticsDependencies> status;
  sink.CheckDependencies([&](AnalyticsDependencies s, const std::string& d) {
    status = s;
    detail = d;
  });
  MainThread::Drain();
  EXPECT_EQ(status, AnalyticsDependencies::Unavailable);
  EXPECT_NE(detail.find("cannot be opened"), std::string::npos);
}

TEST(JsonLinesAnalytics, TheStoredFileNameStaysInTheUserFolder) {
  Testing::TempFolder folder;
  Paths::SetUserDataFolder(folder.Path());
  // Settings and user folder are process-wide. The old store is kept here and put back at the end,
  // so later tests don't see this one.
  auto previous = InstallSettings(std::make_unique<MemorySettingsStore>());
  EXPECT_EQ(JsonLinesAnalytics::PathFromSettings(), folder.File("analytics.jsonl"));
  Settings().SetString(JsonLinesAnalytics::kFileKey, "events-2.jsonl");
  EXPECT_EQ(JsonLinesAnalytics::PathFromSettings(), folder.File("events-2.jsonl"));
  LogCapture log;
  // Two names climb out, one is absolute and one holds a separator. Each falls back to the default
  // name and logs one error, hence the count of 4.
  for (const char* hostile : {"../../.bashrc", "/etc/passwd", "..", "sub/file"}) {
    Settings().SetString(JsonLinesAnalytics::kFileKey, hostile);
    EXPECT_EQ(JsonLinesAnalytics::PathFromSettings(), folder.File("analytics.jsonl")) << hostile;
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 4u);
  InstallSettings(std::move(previous));
  Paths::SetUserDataFolder("");
}

TEST(RecordingAnalytics, KeepsAcceptedEventsAndCountsDroppedOnes) {
  MainThread::Clear();
  RecordingAnalytics sink;
  sink.SetDependencies(AnalyticsDependencies::Unavailable, "missing");
  std::string detail;
  sink.CheckDependencies([&](AnalyticsDependencies, const std::string& d) { detail = d; });
  MainThread::Drain();
  EXPECT_EQ(detail, "missing");
  sink.LogEvent("new_user", "name", "CI");
  sink.SetCollectionEnabled(true);
  // Dependencies are still unavailable here; the collection switch alone decides whether the
  // recorder keeps an event.
  sink.LogEvent("h_stage_fail", "stage_id", "3");
  EXPECT_EQ(sink.DroppedCount(), 1);
  EXPECT_EQ(sink.Events(), (std::vector<AnalyticsEvent>{{"h_stage_fail", "stage_id", "3"}}));
}

TEST(Base64, RoundTripsEveryLengthAndRefusesNonCanonicalText) {
  std::string bytes;
  // The check comes before the append, so lengths 0 to 299 are covered, with each remainder modulo
  // 3. Since 37 is odd, i * 37 runs through all 256 byte values before it repeats.
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(Base64::Decode(Base64::Encode(bytes)), bytes) << i;
    bytes += static_cast<char>(i * 37);
  }
  EXPECT_EQ(Base64::Encode("Tuffle"), "VHVmZmxl");
  EXPECT_EQ(Base64::Encode("Tuf"), "VHVm");
  EXPECT_EQ(Base64::Encode("Tu"), "VHU=");
  // In order: missing padding, padding in the middle, unused bits that aren't zero, too few
  // characters for a byte, a foreign character, text after padding, and a newline. "VHV=" differs
  // from "VHU=" just in the two bits the decoder would drop, so accepting it would give one value
  // two spellings.
  for (const char* bad : {"VHU", "VH=U", "VHV=", "V===", "VHU!", "VHU=VHU=", "VHV\n"}) {
    EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace Engine
