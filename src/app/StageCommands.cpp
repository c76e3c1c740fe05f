#include "StageCommands.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ScriptRunner.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "player/MyInfo.h"
#include "stage/StageAutomation.h"
#include "stage/StageCursor.h"

namespace WenloSoft::App {

namespace SA = WenloSoft::StageAutomation;


void AddStageCommands(ScriptCommandSet& commands, Engine::ScriptedInput& input) {
  commands.Add("tap-piece", {ArgKind::Int}, "tap-piece K: tap the K-th piece still on the picture (from 1)",
               [&input](const ScriptLine& l) {
                 int k = std::atoi(l.args[0].c_str());
                 auto point = SA::PieceScreenPoint(k);
                 if (!point) {
                   return Fail("no piece " + l.args[0] + " on the picture (" + std::to_string(SA::PiecesOnPicture()) +
                               " left, stage " + SA::StageStateName(SA::State()) + ")");
                 }
                 input.Tap(*point);
                 return StepResult{};
               });
  commands.Add("tap-miss", {}, "tap-miss: tap a point of the picture that lies in no piece's touch target",
               [&input](const ScriptLine&) {
                 auto point = SA::MissScreenPoint();
                 if (!point) return Fail(std::string("no free point on the picture (stage ") + SA::StageStateName(SA::State()) + ")");
                 input.Tap(*point);
                 return StepResult{};
               });
  commands.Add("key-aim", {ArgKind::Int},
               "key-aim K: hold the arrow keys for as long as the stage's cursor needs to reach the K-th "
               "piece still on "
               "the picture (the cursor must have the focus: press an arrow or tab first)",
               [&input](const ScriptLine& l) {
                 const StageCursor* cursor = StageCursor::current();
                 if (!cursor || !cursor->hasFocus())
                   return Fail("the stage's cursor does not have the focus");
                 auto point = SA::PieceScreenPoint(std::atoi(l.args[0].c_str()));
                 if (!point) return Fail("no piece " + l.args[0] + " on the picture");
                 const double speed = cursor->pixelsPerSecond();
                 const Engine::Vector2 d = *point - cursor->position();
                 // One key after the other, each for the time its distance takes (whole frames: the
                 // cursor lands within a frame's travel of the piece, well inside its touch target).
                 if (std::abs(d.x) >= 1)
                   input.Hold(d.x > 0 ? Engine::Key::Right : Engine::Key::Left, std::abs(d.x) / speed);
                 if (std::abs(d.y) >= 1)
                   input.Hold(d.y > 0 ? Engine::Key::Down : Engine::Key::Up, std::abs(d.y) / speed);
                 return StepResult{};
               });
  commands.Add("expect-pieces", {ArgKind::Int}, "expect-pieces N: the count of pieces still to find is N", [](const ScriptLine& l) {
    int have = SA::RemainWrongCount();
    if (have == std::atoi(l.args[0].c_str())) return StepResult{};
    return Fail("remainWrongCount is " + std::to_string(have) + " (stage " + SA::StageStateName(SA::State()) + ")");
  });
}

namespace {
// The way from a cleared stage into the next one, as a player goes: the clear popup's close
// (its first tap finishes its animation), the scene change back to the lobby, the lobby's start
// button when it shows, then its enter button, which plays the level the clear moved on to.
// Every wait is bounded in frames; a way that does not lead on is reported and answers false.
bool ThroughTheLobby(Engine::Application& app, Engine::ScriptedInput& input) {
  constexpr long long kWaitFrames = 60 * 20;
  auto active = [](const char* path) {
    Engine::GameObject* element = Engine::Scenes().FindPath(path);
    return element && element->activeInHierarchy() ? element : nullptr;
  };
  auto inScene = [](const char* name) { return Engine::Scenes().activeSceneName() == name; };
  // Taps the element whenever it shows and the last tap has played out, until done() holds.
  auto tapUntil = [&](const char* path, const std::function<bool()>& done) {
    return RunFramesUntil(
        app,
        [&] {
          if (done()) return true;
          if (Engine::GameObject* element = active(path); element && !input.Busy())
            input.Tap(Engine::Canvas::CenterOnScreen(element->rectTransform()));
          return false;
        },
        kWaitFrames);
  };
  if (!tapUntil("PopupGameClear/_aniDesc/_btnClose", [&] { return inScene("02_Lobby"); })) {
    std::fprintf(stderr, "autoplay: the clear popup did not lead back to the lobby\n");
    return false;
  }
  if (!tapUntil("_btnEnter", [&] {
        // The start button first, when the lobby shows it; the enter button gives the stage.
        if (Engine::GameObject* start = active("StartBtn"); start && !input.Busy())
          input.Tap(Engine::Canvas::CenterOnScreen(start->rectTransform()));
        return inScene("03_Ingame");
      })) {
    std::fprintf(stderr, "autoplay: the lobby did not enter the next stage\n");
    return false;
  }
  return true;
}
}  // namespace

int Autoplay(Engine::Application& app, Engine::ScriptedInput& input, int stages) {
  // Every wait is bounded in frames so that a stage that cannot be played ends the run.
  auto runUntil = [&app](const std::function<bool()>& done, long long maxFrames) {
    return RunFramesUntil(app, done, maxFrames);
  };
  constexpr long long kSetupFrames = 60 * 60;
  for (int stage = 1; stage <= stages; ++stage) {
    if (!runUntil([] { return SA::State() == SA::StageState::Playing || SA::State() == SA::StageState::Failed; },
                  kSetupFrames) ||
        SA::State() == SA::StageState::Failed) {
      std::fprintf(stderr, "autoplay: stage %d did not start: %s\n", stage, SA::SetupError().c_str());
      return 1;
    }
    int taps = 0;
    long long startFrame = app.GetTime().frameCount();
    const int level = MyInfo::Instance().account().selectLevel;
    while (SA::State() == SA::StageState::Playing && SA::RemainWrongCount() > 0) {
      auto point = SA::PieceScreenPoint(1);
      if (!point) break;
      input.Tap(*point);
      ++taps;
      // Let the tap play out and the find settle before the next one.
      if (!runUntil([&input] { return !input.Busy(); }, 600)) break;
      app.RunFrames(6);
      if (taps > 100) break;
    }
    if (!runUntil([] { return SA::State() == SA::StageState::Cleared; }, kSetupFrames)) {
      std::fprintf(stderr, "autoplay: stage %d did not clear after %d taps\n", stage, taps);
      return 1;
    }
    // Let the clear play out: it saves the record before the next level may open.
    const double until = app.GetTime().unscaledTime() + kShowClearedSeconds;
    runUntil([&app, until] { return app.GetTime().unscaledTime() >= until; }, kSetupFrames);
    std::printf("autoplay: stage %d (level %d) cleared with %d taps in %lld frames\n", stage,
                level, taps, app.GetTime().frameCount() - startFrame);
    std::fflush(stdout);
    if (stage < stages && !ThroughTheLobby(app, input)) return 1;
  }
  return 0;
}

}  // namespace WenloSoft::App
