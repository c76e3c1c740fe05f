/*
 * Moves a level in a straight line to its target as Update adds time, landing exactly on it; a
 * duration of zero, below zero or not finite jumps there at once.
 */
#include "platform/audio/VolumeFade.h"

#include <cmath>

namespace Engine {
namespace {
constexpr double kTimeSlack = 1e-9;
}

void VolumeFade::Start(float from, float to, double seconds) {
  _from = from;
  _to = to;
  _elapsed = 0.0;
  _duration = std::isfinite(seconds) ? seconds : 0.0;
  _running = _duration > kTimeSlack;
  _value = _running ? from : to;
}

void VolumeFade::Retarget(float to) {
  if (!_running) {
    _to = _value = to;
    return;
  }
  // Keeps the original end time: 0.2 s into a 0.5 s fade, the new target is reached in 0.3 s.
  Start(_value, to, _duration - _elapsed);
}

float VolumeFade::Update(double deltaSeconds) {
  if (!_running) return _value;
  if (deltaSeconds > 0.0) _elapsed += deltaSeconds;
  if (_elapsed + kTimeSlack >= _duration) {
    _value = _to;
    _running = false;
  } else {
    const double t = _elapsed / _duration;
    _value = static_cast<float>(_from + (_to - _from) * t);
  }
  return _value;
}

}  // namespace Engine
