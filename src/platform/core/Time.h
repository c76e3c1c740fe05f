// Frame timing as the game reads it: scaled and unscaled frame time, elapsed time, time scale,
// frame count, the fixed step and the target frame rate. Owned by Application (App().GetTime());
// Application writes it at the start of each frame, everybody else reads it.
//
// Contract (what the game relies on):
// - frameCount is 1 during the first Tick and grows by one per Tick.
// - unscaledDeltaTime is the clock time since the previous frame (the first frame: since the
//   clock started); deltaTime = unscaledDeltaTime * timeScale.
// - time sums deltaTime; unscaledTime is the clock time since the application started; both hold the time of the frame's
//   start for the whole frame (they do not move during Update).
// - During a fixed step, fixedTime is the time of that step; deltaTime keeps the frame's value.
// - realtimeSinceStartup is the clock's Now() (under the manual clock: the frame's time).
#pragma once

namespace Engine {

class Time {
 public:
  double deltaTime() const { return _deltaTime; }
  double unscaledDeltaTime() const { return _unscaledDeltaTime; }
  double time() const { return _time; }
  double unscaledTime() const { return _unscaledTime; }
  double fixedTime() const { return _fixedTime; }
  double realtimeSinceStartup() const { return _realtime; }
  double timeScale() const { return _timeScale; }
  long long frameCount() const { return _frameCount; }
  double fixedDeltaTime() const { return _fixedDeltaTime; }
  int targetFrameRate() const { return _targetFrameRate; }
  // Fixed steps run so far.
  long long fixedStepCount() const { return _fixedStepCount; }

  // Negative values are taken as 0 (time stands still; fixed steps stop).
  void SetTimeScale(double scale) { _timeScale = scale < 0 ? 0 : scale; }
  // Values <= 0 are ignored (the step stays).
  void SetFixedDeltaTime(double seconds) {
    if (seconds > 0) _fixedDeltaTime = seconds;
  }
  // <= 0 means "as fast as possible" (no pacing). Used by the real clock's pacing only.
  void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

 private:
  friend class Application;
  double _deltaTime = 0;
  double _unscaledDeltaTime = 0;
  double _time = 0;
  double _unscaledTime = 0;
  double _fixedTime = 0;
  double _realtime = 0;
  double _timeScale = 1;
  long long _frameCount = 0;
  long long _fixedStepCount = 0;
  double _fixedDeltaTime = 0.02;
  int _targetFrameRate = -1;
};

}  // namespace Engine
