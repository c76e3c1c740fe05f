// VolumeFade: a volume that moves in a straight line from one value to another over a given
// time, driven by Update(deltaSeconds). It lands exactly on its target when the summed time
// reaches the duration (a nanosecond of rounding is forgiven), so fades under the manual
// clock end on the frame the game expects. Used by PlaylistPlayer; usable by any owner of an
// AudioSource.
#pragma once

namespace Engine {

class VolumeFade {
 public:
  // Starts at from; a duration of 0 or less jumps to the target at once.
  void Start(float from, float to, double seconds);
  // Keeps the remaining time but heads for a new target from where the fade is now.
  void Retarget(float to);
  void Cancel() { _running = false; }
  // Moves the fade on and answers the value.
  float Update(double deltaSeconds);

  bool running() const { return _running; }
  float value() const { return _value; }
  float target() const { return _to; }

 private:
  float _from = 0.0f;
  float _to = 0.0f;
  float _value = 0.0f;
  double _duration = 0.0;
  double _elapsed = 0.0;
  bool _running = false;
};

}  // namespace Engine
