// The tuffle-pack program: exit status 0 only when clean, 1 for faults (each printed), 2 for a
// bad command line.
#include <gtest/gtest.h>

#include <sstream>
#include <sys/wait.h>

#include <cstdio>

#include "tools/pack/PackFixture.h"

namespace Pack::Testing {
namespace {

struct ProgramRun {
  int status;
  std::string output;  // stdout and stderr
};

ProgramRun RunPack(const std::string& arguments) {
  std::string command = std::string(TUFFLE_BINARY_DIR) + "/bin/tuffle-pack " + arguments + " 2>&1";
  ProgramRun run{-1, {}};
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

using PackCommandLine = PackFixture;

TEST_F(PackCommandLine, ExitStatusTellsCleanFromFaulty) {
  std::string in = "--in " + Root().string() + " --in " + Root2().string();
  ProgramRun built = RunPack("build " + in + " --out " + Out().string() + " --jobs 2");
  EXPECT_EQ(built.status, 0) << built.output;
  EXPECT_EQ(built.output.find("\r["), std::string::npos) << "no progress bar when stdout is not a terminal";
  // The fixture's tree is no game (no data tables, an incomplete stage object, two archives that
  // refer to each other): only the content passes and the dependency cycle find fault with it,
  // and --verbose adds the notes without changing the verdict.
  ProgramRun checked = RunPack("check --verbose " + Out().string());
  EXPECT_EQ(checked.status, 1) << checked.output;
  std::istringstream lines(checked.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("fault: ", 0) != 0) continue;
    EXPECT_TRUE(line.find(": tables: ") != std::string::npos ||
                line.find("hidestage_7: HideStage_7: ") != std::string::npos ||
                line.find("dependency cycle of 2 archives (popups, ui)") != std::string::npos)
        << line;
  }
  ProgramRun listed = RunPack("list " + Out().string());
  EXPECT_EQ(listed.status, 0);
  EXPECT_NE(listed.output.find("hidestage_7"), std::string::npos) << listed.output;

  Write(Root() / "Resource" / "popups" / "Dangling.prefab", R"({"x":{"asset":"nowhere"}})");
  ProgramRun faulty = RunPack("build " + in + " --out " + Out().string());
  EXPECT_EQ(faulty.status, 1);
  EXPECT_NE(faulty.output.find("fault: Resource/popups/Dangling.prefab: refers to asset \"nowhere\""),
            std::string::npos)
      << faulty.output;
  EXPECT_EQ(RunPack("check " + Out().string()).status, 1);
  EXPECT_EQ(RunPack("check " + (_dir / "missing").string()).status, 1);
}

TEST_F(PackCommandLine, BadCommandLinesExitTwo) {
  for (const char* arguments : {"", "frobnicate", "build", "build --in x", "build --in x --out y --jobs 0",
                                "build --in x --out y --zstd-level 40", "check", "check a b"}) {
    ProgramRun run = RunPack(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_NE(run.output.find("usage: tuffle-pack"), std::string::npos) << arguments;
  }
}

}  // namespace
}  // namespace Pack::Testing
