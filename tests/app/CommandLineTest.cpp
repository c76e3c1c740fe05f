/*
 * Pins what ParseCommandLine accepts, refuses and derives, and how RunSeed turns a parsed line
 * into a seed. Accepted lines are checked through the fields of the result, refused ones through
 * an empty result together with an error message.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace WenloSoft::App {
namespace {

TEST(CommandLine, FlagsAndValues) {
  CommandLineError error;
  auto cl = ParseCommandLine({"--script", "a.script", "--seed", "42", "--data", "d", "--user", "u", "--screen",
                              "1136x640", "--level", "7", "--autoplay", "3"},
                             error);
  ASSERT_TRUE(cl) << error.message;
  EXPECT_TRUE(cl->headless);  // a script always runs headless
  EXPECT_EQ(cl->scriptPath, "a.script");
  EXPECT_EQ(cl->seed, 42u);
  EXPECT_EQ(cl->dataDir, "d");
  EXPECT_EQ(cl->userDir, "u");
  EXPECT_EQ(cl->screenWidth, 1136);
  EXPECT_EQ(cl->screenHeight, 640);
  EXPECT_EQ(cl->level, 7);
  EXPECT_EQ(cl->autoplayStages, 3);
}

TEST(CommandLine, BadFlagsAreRefused) {
  // Covers an unknown flag, missing values, and values that are malformed or out of range. "12x"
  // must fail although it begins with digits, and "99999x9" has the right form but is refused for
  // its size.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},         {"--seed"},          {"--seed", "-1"},       {"--seed", "12x"},
      {"--screen", "640"}, {"--screen", "0x0"}, {"--screen", "axb"},    {"--level", "0"},
      {"--autoplay", ""},  {"--data"},          {"--screen", "99999x9"},
  };
  for (const auto& args : cases) {
    CommandLineError error;
    EXPECT_FALSE(ParseCommandLine(args, error)) << args[0];
    EXPECT_FALSE(error.message.empty());
  }
}

TEST(CommandLine, TheTitleIsTheStartUnlessALevelOrAutoplayGoesStraightIntoAStage) {
  struct Case {
    std::vector<std::string> args;
    bool directStart;
    int level;
  };
  // Level 0 means that no number was given: both the plain title start and "--level next" have it,
  // so directStart is what tells them apart. A scene name alone does not set directStart.
  const Case cases[] = {
      {{}, false, 0},
      {{"--scene", "02_Lobby"}, false, 0},
      {{"--level", "7"}, true, 7},
      {{"--level", "next"}, true, 0},
      {{"--level", "next", "--seed", "3"}, true, 0},
      {{"--autoplay", "2"}, true, 0},
  };
  for (const Case& c : cases) {
    CommandLineError error;
    auto cl = ParseCommandLine(c.args, error);
    ASSERT_TRUE(cl) << error.message;
    EXPECT_EQ(cl->directStart, c.directStart) << testing::PrintToString(c.args);
    EXPECT_EQ(cl->level, c.level) << testing::PrintToString(c.args);
  }
  CommandLineError error;
  EXPECT_FALSE(ParseCommandLine({"--level", "later"}, error)) << "only a number or next";
}

TEST(CommandLine, WithoutASeedEachRunDrawsAnewAndCanBeReplayed) {
  CommandLineError error;
  auto unseeded = ParseCommandLine({"--headless"}, error);
  ASSERT_TRUE(unseeded);
  // The parsed line keeps the seed unset instead of filling in a default, which lets RunSeed see
  // that it has to draw one.
  EXPECT_FALSE(unseeded->seed);
  // Fresh seeds differ from run to run (a fixed seed would give one value) ...
  std::set<uint64_t> seeds;
  // Eight calls on the same parsed line stand for eight runs. The set drops duplicates, so a
  // single repeated seed would bring its size below 8.
  for (int i = 0; i < 8; ++i) seeds.insert(RunSeed(*unseeded));
  EXPECT_EQ(seeds.size(), 8u);
  // ... and each one, written as the log writes it, is taken back by --seed as the same seed.
  for (uint64_t seed : seeds) {
    // The decimal text must survive the round trip for whatever value was drawn, so the parser has
    // to accept the whole range that RunSeed can produce.
    auto replay = ParseCommandLine({"--seed", std::to_string(seed)}, error);
    ASSERT_TRUE(replay) << seed << ": " << error.message;
    EXPECT_EQ(RunSeed(*replay), seed);
  }
}

}  // namespace
}  // namespace WenloSoft::App
