// The application: one frame loop with its clock, timing, random source, input, routines,
// fixed steps and the slots other engine modules fill (the scene system, the renderer).
// Engine::App() answers the running application; tests make a fresh one per test with ScopedApp.
//
// One Tick() is one frame, in this order (the game relies on it):
//   1. BeginFrame       the clock advances; Time gets this frame's values; frameCount += 1
//   2. ReadInput        Engine::MainThread posts run; input sources pump; the frame's input state
//   3. FixedSteps       deltaTime is added to an accumulator; every whole fixedDeltaTime in it is
//                       one step: fixed-step subscribers in subscription order, then routines
//                       waiting for a fixed step. At most maxFixedStepsPerFrame steps run in one
//                       frame; the rest of a larger backlog is dropped (no spiral after a stall).
//   4. Update           Start of components enabled since the previous frame, then Update
//   5. Routines         routines whose wait is over
//   6. LateUpdate
//   7. EndOfFrame       routines waiting for the end of the frame, then deferred destruction and
//                       scene activation (the scene system's end-of-frame work)
//   8. Render           the render hook, when one is set
// Idle frames (nothing due) do not allocate. An exception escaping a posted action, a fixed-step
// subscriber, a routine or a component hook is logged and the frame goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace Engine {

// The scene system's part of a frame (filled by the scene module's SceneManager).
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void StartAndUpdate() = 0;
  virtual void LateUpdate() = 0;
  // Deferred destruction and scene activation.
  virtual void EndOfFrame() = 0;
  // Called before the application goes away: destroy everything while the routines still exist.
  virtual void Shutdown() = 0;
};

// Wall-clock time of the last frame's phases, in microseconds (the debug overlay, benchmarks).
struct FrameProfile {
  double readInput = 0, fixedSteps = 0, update = 0, routines = 0, lateUpdate = 0, endOfFrame = 0, render = 0;
  double total = 0;
};

struct ApplicationOptions {
  std::unique_ptr<Clock> clock;  // none: a ManualClock of 1/60 s
  uint64_t seed = 0;
  int screenWidth = 1280;
  int screenHeight = 720;
};

class Application {
 public:
  explicit Application(ApplicationOptions options = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs one frame (see the phases above).
  void Tick();
  // Runs frames until Quit() is requested, pacing to targetFrameRate under a real clock.
  void Run();
  // Runs n frames (tests, the headless host's "frames N").
  void RunFrames(int n);

  Clock& GetClock() { return *_clock; }
  Time& GetTime() { return _time; }
  const Time& GetTime() const { return _time; }
  Random& GetRandom() { return _random; }
  Input& GetInput() { return _input; }
  RoutineScheduler& GetRoutines() { return _routines; }
  const FrameProfile& profile() const { return _profile; }

  // Fixed steps. A subscriber is called once per fixed step; answers a handle for removal.
  // Subscribing or removing during a step takes effect from the next step.
  int AddFixedStepListener(std::function<void()> listener);
  void RemoveFixedStepListener(int handle);
  void SetMaxFixedStepsPerFrame(int steps) { _maxFixedSteps = steps < 1 ? 1 : steps; }
  int maxFixedStepsPerFrame() const { return _maxFixedSteps; }

  // The scene system (SceneManager installs itself here; see scene/SceneManager.h).
  void SetSceneSystem(std::unique_ptr<FrameSystem> system);
  FrameSystem* GetSceneSystem() { return _sceneSystem.get(); }

  // Called in the render phase; the renderer module plugs in here. None: nothing is drawn.
  void SetRenderHook(std::function<void()> render) { _render = std::move(render); }

  // Screen (or virtual screen) size in pixels.
  void SetScreenSize(int width, int height);
  int screenWidth() const { return _screenWidth; }
  int screenHeight() const { return _screenHeight; }

  // Quit request: set by the game (Application.Quit), the window's close button, the script.
  // The first request calls the quit listeners (the game saves there); the loop then ends.
  void Quit();
  bool quitRequested() const { return _quitRequested; }

  // Focus, pause and quit notifications from the window or the script; listeners are called at
  // once, in the order they were added (quit listeners get true).
  using StateListener = std::function<void(bool)>;
  int AddFocusListener(StateListener listener);
  int AddPauseListener(StateListener listener);
  int AddQuitListener(StateListener listener);
  void RemoveStateListener(int handle);
  void NotifyFocus(bool hasFocus);
  void NotifyPause(bool paused);

  // Called every frame in the read-input phase, after input, with the frame's unscaled time
  // step: per-frame services that must be current before Update (the audio mixer's clock).
  int AddFrameStartListener(std::function<void(double)> listener);
  void RemoveFrameStartListener(int handle);

 private:
  void BeginFrame();
  void ReadInput();
  void RunFixedSteps();
  void RunUpdate();
  void RunRoutines();
  void RunLateUpdate();
  void RunEndOfFrame();
  void Render();

  std::unique_ptr<Clock> _clock;
  Time _time;
  Random _random;
  Input _input;
  RoutineScheduler _routines;
  std::unique_ptr<FrameSystem> _sceneSystem;
  std::function<void()> _render;
  FrameProfile _profile;

  struct FixedListener {
    int handle;
    std::function<void()> call;
    bool removed = false;
  };
  std::vector<FixedListener> _fixedListeners;
  std::vector<FixedListener> _fixedListenersAdded;
  std::vector<int> _fixedListenersRemoved;
  bool _inFixedStep = false;
  int _nextListener = 1;
  double _fixedAccumulator = 0;
  int _maxFixedSteps = 8;

  enum class StateKind { Focus, Pause, Quit };
  struct StateEntry {
    int handle;
    StateKind kind;
    StateListener call;
  };
  std::vector<StateEntry> _stateListeners;
  void NotifyState(StateKind kind, bool value);
  struct FrameStartEntry {
    int handle;
    std::function<void(double)> call;
  };
  std::vector<FrameStartEntry> _frameStartListeners;

  double _lastFrameTime = 0;
  double _startTime = 0;
  int _screenWidth;
  int _screenHeight;
  bool _quitRequested = false;
};

// The running application. When none has been set, a default one (manual clock) is made on
// first use so that code never reaches a null application.
Application& App();
// Makes `app` current (nullptr: back to the default one). Does not take ownership.
void SetApp(Application* app);
bool HasApp();

// A fresh application made current for its lifetime (one per test); the previous one is
// current again afterwards.
class ScopedApp {
 public:
  explicit ScopedApp(ApplicationOptions options = {});
  ~ScopedApp();
  ScopedApp(const ScopedApp&) = delete;
  ScopedApp& operator=(const ScopedApp&) = delete;
  Application& operator*() { return *_app; }
  Application* operator->() { return _app.get(); }
  Application& get() { return *_app; }

 private:
  std::unique_ptr<Application> _app;
  Application* _previous;
};

}  // namespace Engine
