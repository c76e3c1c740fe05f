#include "platform/core/Application.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

namespace Engine {

namespace {
// Fixed steps are counted with a small tolerance so that, for example, 0.2 s of 1/60 s frames
// (12 frames summing to 0.19999...) gives its step in the 12th frame, not the 13th.
constexpr double kStepTolerance = 1e-9;
}  // namespace

Application::Application(ApplicationOptions options)
    : _clock(options.clock ? std::move(options.clock) : std::make_unique<ManualClock>()),
      _random(options.seed),
      _routines(_time),
      _screenWidth(options.screenWidth),
      _screenHeight(options.screenHeight) {
  _lastFrameTime = _clock->Now();
  _startTime = _lastFrameTime;
  _fixedListeners.reserve(8);
}

Application::~Application() {
  // Destroy the scene tree while routines and time still exist: objects end their routines.
  if (_sceneSystem) _sceneSystem->Shutdown();
  _sceneSystem.reset();
  _routines.StopAll();
}

void Application::Tick() {
  using Steady = std::chrono::steady_clock;
  auto mark = Steady::now();
  const auto start = mark;
  // Elapsed microseconds since the previous mark (the profile uses the real clock even under
  // the manual one: it measures cost, not game time).
  auto lap = [&mark] {
    auto now = Steady::now();
    double us = std::chrono::duration<double, std::micro>(now - mark).count();
    mark = now;
    return us;
  };
  BeginFrame();
  ReadInput();
  _profile.readInput = lap();
  RunFixedSteps();
  _profile.fixedSteps = lap();
  RunUpdate();
  _profile.update = lap();
  RunRoutines();
  _profile.routines = lap();
  RunLateUpdate();
  _profile.lateUpdate = lap();
  RunEndOfFrame();
  _profile.endOfFrame = lap();
  Render();
  _profile.render = lap();
  _profile.total = std::chrono::duration<double, std::micro>(mark - start).count();
}

void Application::RunFrames(int n) {
  for (int i = 0; i < n && !_quitRequested; ++i) Tick();
}

void Application::Run() {
  while (!_quitRequested) {
    double frameStart = _clock->Now();
    Tick();
    int fps = _time.targetFrameRate();
    if (fps > 0 && !_clock->IsManual()) _clock->SleepUntil(frameStart + 1.0 / fps);
  }
}

void Application::BeginFrame() {
  _clock->BeginFrame();
  double now = _clock->Now();
  double unscaled = std::max(0.0, now - _lastFrameTime);
  _lastFrameTime = now;
  _time._frameCount += 1;
  _time._unscaledDeltaTime = unscaled;
  _time._deltaTime = unscaled * _time._timeScale;
  _time._unscaledTime = now - _startTime;  // exact under the manual clock (no summing error)
  _time._time += _time._deltaTime;
  _time._realtime = now;
}

void Application::ReadInput() {
  MainThread::Drain();
  _input.BeginFrame(_time._unscaledDeltaTime);
  // By index: a listener may add or remove listeners; removed ones are compacted afterwards.
  for (size_t i = 0; i < _frameStartListeners.size(); ++i) {
    if (_frameStartListeners[i].call) _frameStartListeners[i].call(_time._unscaledDeltaTime);
  }
  std::erase_if(_frameStartListeners, [](const FrameStartEntry& e) { return !e.call; });
}

void Application::RunFixedSteps() {
  const double step = _time._fixedDeltaTime;
  _fixedAccumulator += _time._deltaTime;
  int steps = 0;
  while (_fixedAccumulator + kStepTolerance >= step) {
    if (steps == _maxFixedSteps) {
      // Catch-up cap: drop the whole steps still owed, keep the fraction.
      while (_fixedAccumulator + kStepTolerance >= step) _fixedAccumulator -= step;
      break;
    }
    _fixedAccumulator -= step;
    ++steps;
    _time._fixedStepCount += 1;
    _time._fixedTime += step;
    _inFixedStep = true;
    // Index walk: listeners added during the step wait in _fixedListenersAdded.
    for (size_t i = 0; i < _fixedListeners.size(); ++i) {
      if (_fixedListeners[i].removed || !_fixedListeners[i].call) continue;
      try {
        _fixedListeners[i].call();
      } catch (const std::exception& e) {
        Log::Write(LogLevel::Exception, std::string("Fixed step: ") + e.what());
      } catch (...) {
        Log::Write(LogLevel::Exception, "Fixed step: unknown exception");
      }
    }
    _inFixedStep = false;
    if (!_fixedListenersRemoved.empty()) {
      for (int h : _fixedListenersRemoved)
        std::erase_if(_fixedListeners, [h](const FixedListener& l) { return l.handle == h; });
      _fixedListenersRemoved.clear();
    }
    if (!_fixedListenersAdded.empty()) {
      for (auto& l : _fixedListenersAdded) _fixedListeners.push_back(std::move(l));
      _fixedListenersAdded.clear();
    }
    _routines.ResumeFixedStep();
  }
  if (_fixedAccumulator < 0) _fixedAccumulator = 0;
}

void Application::RunUpdate() {
  if (_sceneSystem) _sceneSystem->StartAndUpdate();
}

void Application::RunRoutines() { _routines.ResumeDue(); }

void Application::RunLateUpdate() {
  if (_sceneSystem) _sceneSystem->LateUpdate();
}

void Application::RunEndOfFrame() {
  _routines.ResumeEndOfFrame();
  if (_sceneSystem) _sceneSystem->EndOfFrame();
}

void Application::Render() {
  if (_render) _render();
}

int Application::AddFixedStepListener(std::function<void()> listener) {
  int handle = _nextListener++;
  if (_inFixedStep)
    _fixedListenersAdded.push_back({handle, std::move(listener), false});
  else
    _fixedListeners.push_back({handle, std::move(listener), false});
  return handle;
}

void Application::RemoveFixedStepListener(int handle) {
  std::erase_if(_fixedListenersAdded, [handle](const FixedListener& l) { return l.handle == handle; });
  if (_inFixedStep) {
    // The listener may be the one running: mark it now, erase after the step.
    for (auto& l : _fixedListeners)
      if (l.handle == handle) {
        l.removed = true;
        _fixedListenersRemoved.push_back(handle);
        return;
      }
    return;
  }
  std::erase_if(_fixedListeners, [handle](const FixedListener& l) { return l.handle == handle; });
}

void Application::SetSceneSystem(std::unique_ptr<FrameSystem> system) {
  if (_sceneSystem) _sceneSystem->Shutdown();
  _sceneSystem = std::move(system);
}

void Application::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warning("Application: ignored screen size " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  _screenWidth = width;
  _screenHeight = height;
}

int Application::AddFocusListener(StateListener listener) {
  int handle = _nextListener++;
  _stateListeners.push_back({handle, StateKind::Focus, std::move(listener)});
  return handle;
}

int Application::AddPauseListener(StateListener listener) {
  int handle = _nextListener++;
  _stateListeners.push_back({handle, StateKind::Pause, std::move(listener)});
  return handle;
}

int Application::AddQuitListener(StateListener listener) {
  int handle = _nextListener++;
  _stateListeners.push_back({handle, StateKind::Quit, std::move(listener)});
  return handle;
}

void Application::RemoveStateListener(int handle) {
  std::erase_if(_stateListeners, [handle](const StateEntry& e) { return e.handle == handle; });
}

void Application::NotifyState(StateKind kind, bool value) {
  auto copy = _stateListeners;  // listeners may remove themselves
  for (auto& e : copy)
    if (e.kind == kind && e.call) e.call(value);
}

void Application::NotifyFocus(bool hasFocus) { NotifyState(StateKind::Focus, hasFocus); }
void Application::NotifyPause(bool paused) { NotifyState(StateKind::Pause, paused); }

void Application::Quit() {
  if (_quitRequested) return;
  _quitRequested = true;
  NotifyState(StateKind::Quit, true);
}

int Application::AddFrameStartListener(std::function<void(double)> listener) {
  int handle = _nextListener++;
  _frameStartListeners.push_back({handle, std::move(listener)});
  return handle;
}

void Application::RemoveFrameStartListener(int handle) {
  for (auto& e : _frameStartListeners)
    if (e.handle == handle) e.call = nullptr;  // compacted after the current frame's calls
}

namespace {
Application* g_current = nullptr;
Application& DefaultApp() {
  static Application* app = new Application();  // lives to the end of the process
  return *app;
}
}  // namespace

Application& App() { return g_current ? *g_current : DefaultApp(); }
void SetApp(Application* app) { g_current = app; }
bool HasApp() { return g_current != nullptr; }

ScopedApp::ScopedApp(ApplicationOptions options) : _previous(g_current) {
  _app = std::make_unique<Application>(std::move(options));
  g_current = _app.get();
}

ScopedApp::~ScopedApp() {
  _app.reset();  // destroyed while still current: teardown code may reach App()
  g_current = _previous;
}

}  // namespace Engine
