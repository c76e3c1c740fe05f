// Input played from a script: the headless host's tap, tapxy, drag, pinch, wheel and back
// commands become events here, frame by frame. Actions run one after another in the order
// they were queued; each starts in the frame after the previous one ends.
//
// Timelines (frame 0 = the first frame the action plays in):
// - Tap(p):            frame 0 finger 0 down at p; frame 1 up at p.
// - Drag(a, b, S):     frame 0 down at a; in each later frame the finger moves to
//                      lerp(a, b, min(1, t / S)) with t the time since frame 0; in the first frame
//                      where t >= S it is at b, and it goes up at b in the frame after.
// - Pinch(c, f, S):    fingers 0 and 1 go down at c -/+ (d0 / 2, 0) with d0 = pinchStartDistance
//                      (200 px); their distance grows to d0 * f along the same timeline as a
//                      drag; both go up the frame after.
// - Wheel(p, d):       frame 0 the mouse moves to p, the right button goes down and the wheel
//                      turns by d; frame 1 the right button goes up.
// - Back():            frame 0 the back key goes down.
// - Press(k):          frame 0 key k goes down; frame 1 up.
// - Hold(k, S):        frame 0 key k goes down; it goes up in the first frame where t >= S (so
//                      it is held for ceil(S / frame) frames).
// - Stick(a, v, S):    frame 0 axis a moves to v; it returns to 0 in the first frame where
//                      t >= S.
#pragma once

#include <deque>

#include "platform/input/Input.h"

namespace Engine {

class ScriptedInput final : public InputSource {
 public:
  static constexpr float pinchStartDistance = 200.0f;

  void Tap(Vector2 p);
  void Drag(Vector2 from, Vector2 to, double seconds);
  void Pinch(Vector2 center, float factor, double seconds);
  void Wheel(Vector2 p, float delta);
  void Back();
  void Press(Key key);
  void Hold(Key key, double seconds);
  void Stick(Axis axis, float value, double seconds);

  // True while actions are queued or playing.
  bool Busy() const { return !_actions.empty(); }
  void Clear() { _actions.clear(); }

  void Pump(Input& input, double frameSeconds) override;

 private:
  struct Action {
    enum class Kind { Tap, Drag, Pinch, Wheel, Back, Press, Hold, Stick } kind;
    Vector2 a, b;
    float value = 0;
    double seconds = 0;
    int frame = 0;       // frames played so far
    double elapsed = 0;  // time since frame 0
    bool reachedEnd = false;
    Key key = Key::Enter;
    Axis axis = Axis::LeftX;
  };
  // Plays one frame of the action; answers true when it has finished.
  bool Play(Action& action, Input& input, double frameSeconds);

  std::deque<Action> _actions;
};

}  // namespace Engine
