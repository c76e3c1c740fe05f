/*
 * Queues scripted gestures and plays them back as input events, a frame at a time. The queueing
 * methods only append an Action to the deque; nothing reaches Input until Pump runs and hands the
 * front action to Play. The action itself keeps its frame count, elapsed time and end flag, so
 * Play picks up where it stopped the frame before. When Play answers true the action is popped,
 * and its successor waits for the next Pump.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>

namespace Engine {

using Type = InputEvent::Type;

void ScriptedInput::Tap(Vector2 p) { _actions.push_back({Action::Kind::Tap, p, p}); }

void ScriptedInput::Drag(Vector2 from, Vector2 to, double seconds) {
  Action a{Action::Kind::Drag, from, to};
  a.seconds = seconds;
  _actions.push_back(a);
}

void ScriptedInput::Pinch(Vector2 center, float factor, double seconds) {
  Action a{Action::Kind::Pinch, center, center};
  a.value = factor;
  a.seconds = seconds;
  _actions.push_back(a);
}

void ScriptedInput::Wheel(Vector2 p, float delta) {
  Action a{Action::Kind::Wheel, p, p};
  a.value = delta;
  _actions.push_back(a);
}

void ScriptedInput::Back() { _actions.push_back({Action::Kind::Back, {}, {}}); }

void ScriptedInput::Press(Key key) {
  Action a{Action::Kind::Press, {}, {}};
  a.key = key;
  _actions.push_back(a);
}

void ScriptedInput::Hold(Key key, double seconds) {
  Action a{Action::Kind::Hold, {}, {}};
  a.key = key;
  a.seconds = seconds;
  _actions.push_back(a);
}

void ScriptedInput::Stick(Axis axis, float value, double seconds) {
  Action a{Action::Kind::Stick, {}, {}};
  a.axis = axis;
  a.value = value;
  a.seconds = seconds;
  _actions.push_back(a);
}

void ScriptedInput::Pump(Input& input, double frameSeconds) {
  if (_actions.empty()) return;
  if (Play(_actions.front(), input, frameSeconds)) _actions.pop_front();
}

bool ScriptedInput::Play(Action& action, Input& input, double frameSeconds) {
  const int frame = action.frame++;
  // The starting frame adds no time. A drag of 0.1 s at 0.05 s a frame has elapsed 0, 0.05 and
  // 0.1, so it reaches b in frame 2 and lifts in frame 3.
  if (frame > 0) action.elapsed += frameSeconds;
  // Progress along a timed action: 0 in frame 0, 1 once its time has passed.
  auto progress = [&action] {
    // A zero duration counts as finished, which also avoids dividing by zero.
    if (action.seconds <= 0) return 1.0f;
    return static_cast<float>(std::min(1.0, action.elapsed / action.seconds));
  };
  switch (action.kind) {
    case Action::Kind::Tap:
      input.Push(InputEvent::Touch(frame == 0 ? Type::TouchDown : Type::TouchUp, 0, action.a));
      return frame >= 1;
    case Action::Kind::Back: {
      InputEvent e;
      e.type = Type::BackKey;
      input.Push(e);
      return true;
    }
    case Action::Kind::Press:
      input.Push(InputEvent::KeyEvent(frame == 0 ? Type::KeyDown : Type::KeyUp, action.key));
      return frame >= 1;
    case Action::Kind::Hold:
      if (frame == 0) {
        input.Push(InputEvent::KeyEvent(Type::KeyDown, action.key));
        return false;
      }
      // The small tolerance absorbs rounding: ten steps of 0.1 add up to just under 1, which would
      // otherwise hold the key a frame longer.
      if (action.elapsed + 1e-9 < action.seconds) return false;
      input.Push(InputEvent::KeyEvent(Type::KeyUp, action.key));
      return true;
    case Action::Kind::Stick:
      if (frame == 0) {
        input.Push(InputEvent::AxisEvent(action.axis, action.value));
        return false;
      }
      if (action.elapsed + 1e-9 < action.seconds) return false;
      // An axis keeps its last reported value in Input, so the stick has to be put back
      // explicitly.
      input.Push(InputEvent::AxisEvent(action.axis, 0));
      return true;
    case Action::Kind::Wheel:
      if (frame == 0) {
        input.Push(InputEvent::Mouse(Type::MouseMove, PointerButton::Left, action.a));
        input.Push(InputEvent::Mouse(Type::MouseDown, PointerButton::Right, action.a));
        InputEvent w = InputEvent::Mouse(Type::Wheel, PointerButton::Right, action.a);
        w.wheel = action.value;
        input.Push(w);
        return false;
      }
      input.Push(InputEvent::Mouse(Type::MouseUp, PointerButton::Right, action.a));
      return true;
    case Action::Kind::Drag: {
      if (frame == 0) {
        input.Push(InputEvent::Touch(Type::TouchDown, 0, action.a));
        return false;
      }
      if (action.reachedEnd) {
        input.Push(InputEvent::Touch(Type::TouchUp, 0, action.b));
        return true;
      }
      float t = progress();
      input.Push(InputEvent::Touch(Type::TouchMove, 0, t >= 1 ? action.b : Vector2::Lerp(action.a, action.b, t)));
      // The end is only noted here; lifting waits a frame so that the move to b is seen before the
      // release.
      action.reachedEnd = t >= 1;
      return false;
    }
    case Action::Kind::Pinch: {
      const float d0 = pinchStartDistance;
      auto place = [&](float t, Type type) {
        // With factor 1.5 the distance goes from 200 through 250 at t = 0.5 to 300 at t = 1.
        float d = d0 * (1 + (action.value - 1) * t);
        input.Push(InputEvent::Touch(type, 0, action.a - Vector2(d / 2, 0)));
        input.Push(InputEvent::Touch(type, 1, action.a + Vector2(d / 2, 0)));
      };
      if (frame == 0) {
        place(0, Type::TouchDown);
        return false;
      }
      if (action.reachedEnd) {
        place(1, Type::TouchUp);
        return true;
      }
      float t = progress();
      place(t, Type::TouchMove);
      action.reachedEnd = t >= 1;
      return false;
    }
  }
  // Each kind returns inside the switch; true here would drop an unhandled kind instead of
  // blocking the queue.
  return true;
}

}  // namespace Engine
