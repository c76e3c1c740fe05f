// Where frame time comes from. The window uses RealClock (steady time); the headless host and
// tests use ManualClock, where every frame advances exactly one fixed step (1/60 s unless told),
// so every timing the game states comes out exact. Application owns one Clock.
#pragma once

#include <chrono>

namespace Engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Called once at the start of every frame, before Now() is read for that frame.
  virtual void BeginFrame() {}
  // Seconds since the clock was made.
  virtual double Now() const = 0;
  // Blocks until Now() >= seconds (frame pacing); a manual clock returns at once.
  virtual void SleepUntil(double seconds) { (void)seconds; }
  // True for clocks that never wait on real time (the headless host and tests).
  virtual bool IsManual() const { return false; }
};

class RealClock final : public Clock {
 public:
  RealClock();
  double Now() const override;
  void SleepUntil(double seconds) override;

 private:
  std::chrono::steady_clock::time_point _start;
};

// Advances by `step` seconds at the start of every frame. Time is kept as a whole count of
// steps so that frame n's time is exactly n * step, with no summing error.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(double step = 1.0 / 60.0) : _step(step) {}
  void BeginFrame() override { ++_ticks; }
  double Now() const override { return static_cast<double>(_ticks) * _step + _extra; }
  bool IsManual() const override { return true; }

  double Step() const { return _step; }
  // Changes the step for the following frames (time so far is kept).
  void SetStep(double step) {
    _extra = Now();
    _ticks = 0;
    _step = step;
  }

 private:
  double _step;
  long long _ticks = 0;
  double _extra = 0;
};

}  // namespace Engine
