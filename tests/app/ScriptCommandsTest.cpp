/*
 * Checks how ParseScript splits a script into arguments according to each command's declared
 * kinds, and that a bad line is reported with its number and a reason. The handlers do nothing,
 * since these tests parse lines without running them.
 */
#include "app/ScriptCommands.h"

#include <gtest/gtest.h>

namespace WenloSoft::App {
namespace {

ScriptCommandSet SampleCommands() {
  ScriptCommandSet set;
  auto none = [](const ScriptLine&) { return StepResult{}; };
  set.Add("frames", {ArgKind::Int}, "", none);
  set.Add("wait", {ArgKind::Number}, "", none);
  set.Add("expect", {ArgKind::Path, ArgKind::Word, ArgKind::OptionalRest}, "", none);
  set.Add("echo", {ArgKind::Rest}, "", none);
  set.Add("back", {}, "", none);
  return set;
}

TEST(ScriptParse, CommentsBlankLinesAndArguments) {
  ScriptError error;
  auto lines = ParseScript(
      "# set-up\n\nframes 3\n  wait 1.5  \nexpect Root/Button text 안녕  하세요\nexpect A/b active\necho  hi there\nback\n",
      SampleCommands(), error);
  ASSERT_TRUE(lines) << error.reason;
  ASSERT_EQ(lines->size(), 6u);
  EXPECT_EQ((*lines)[0].number, 3);
  EXPECT_EQ((*lines)[0].args, std::vector<std::string>{"3"});
  EXPECT_EQ((*lines)[1].args, std::vector<std::string>{"1.5"});
  // The rest argument keeps its inner spacing, here two spaces between the words.
  EXPECT_EQ((*lines)[2].args, (std::vector<std::string>{"Root/Button", "text", "안녕  하세요"}));
  // An omitted optional rest still yields an empty string, so "expect" has three arguments either
  // way.
  EXPECT_EQ((*lines)[3].args, (std::vector<std::string>{"A/b", "active", ""}));
  EXPECT_EQ((*lines)[4].args, std::vector<std::string>{"hi there"});
  EXPECT_TRUE((*lines)[5].args.empty());
}

TEST(ScriptParse, BadLinesNameTheirLine) {
  struct Case {
    const char* source;
    int line;
    const char* reasonPart;
  };
  // "nan" is refused although common number parsers accept it. "echo" without text fails because
  // its rest argument, unlike that of "expect", is required.
  const Case cases[] = {
      {"frames 1\nfrmes 2\n", 2, "unknown command"},
      {"frames\n", 1, "needs 1 argument"},
      {"frames x\n", 1, "not a whole number"},
      {"frames 1.5\n", 1, "not a whole number"},
      {"wait soon\n", 1, "not a number"},
      {"wait nan\n", 1, "not a number"},
      {"frames 1 2\n", 1, "unexpected '2'"},
      {"# c\n\necho\n", 3, "missing text"},
      {"back now\n", 1, "unexpected 'now'"},
  };
  for (const auto& c : cases) {
    ScriptError error;
    EXPECT_FALSE(ParseScript(c.source, SampleCommands(), error)) << c.source;
    EXPECT_EQ(error.line, c.line) << c.source;
    EXPECT_NE(error.reason.find(c.reasonPart), std::string::npos) << c.source << " -> " << error.reason;
  }
}

}  // namespace
}  // namespace WenloSoft::App
