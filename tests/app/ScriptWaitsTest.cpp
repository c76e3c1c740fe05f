// The script runner's conditional wait: wait-log runs frames until the line is written and goes
// on from that frame, or fails the script (exit 1) once its seconds have passed without it.
#include <gtest/gtest.h>

#include <string>

#include "app/ScriptRunner.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"

namespace WenloSoft::App {
namespace {

struct WaitLogCase {
  const char* name;
  int writeAtFrame;  // the frame in which the awaited line is written (0: never)
  const char* script;
  int exitCode;
  long long framesRun;  // frames the script ran in all (-1: not checked)
};

class ScriptWaits : public ::testing::TestWithParam<WaitLogCase> {};

TEST_P(ScriptWaits, WaitLogGoesOnWhenTheLineIsWrittenAndFailsAfterItsTime) {
  const WaitLogCase& c = GetParam();
  Engine::Log::ClearHistory();
  Engine::ScopedApp app;
  Engine::ScriptedInput input;
  app->GetInput().AddSource(&input);
  int listener = app->AddFrameStartListener([&](double) {
    if (app->GetTime().frameCount() == c.writeAtFrame) Engine::Log::Info("stage is ready now");
  });
  ScriptRunner runner(*app, input);
  EXPECT_EQ(runner.RunSource(c.script, c.name), c.exitCode);
  if (c.framesRun >= 0) {
    EXPECT_EQ(app->GetTime().frameCount(), c.framesRun);
  }
  app->RemoveFrameStartListener(listener);
  app->GetInput().RemoveSource(&input);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptWaits,
                         ::testing::Values(
                             // Written in frame 30: the wait ends there, the next line runs 5 more frames.
                             WaitLogCase{"written", 30, "wait-log 10 is ready\nframes 5\n", 0, 35},
                             // Never written: 1 s at 60 frames a second, then the script fails.
                             WaitLogCase{"never", 0, "wait-log 1 is ready\nframes 5\n", 1, 60},
                             // Written after the time is up: still a failure.
                             WaitLogCase{"too late", 120, "wait-log 1 is ready\n", 1, -1},
                             // Already written before the wait: it goes on at once.
                             WaitLogCase{"already", 1, "frames 3\nwait-log 1 is ready\nframes 2\n", 0, 5}),
                         [](const ::testing::TestParamInfo<WaitLogCase>& param) {
                           std::string name = param.param.name;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace WenloSoft::App
