// The one engine input event: what the window (through SdlInputTranslator) and the headless
// host's script (through ScriptedInput) hand to Input. Screen points are pixels with the origin
// at the top-left corner of the screen, y down (as the script commands give them).
// Keys are the keyboard's and the game controller's buttons the game reads (a controller's
// buttons are named by their place on an Xbox-style pad: A below, B right, X left, Y above);
// axes are the controller's sticks (-1 … 1, y down) and triggers (0 … 1).
#pragma once

#include <string_view>

#include "platform/core/Math.h"

namespace Engine {

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

enum class Key {
  Up,
  Down,
  Left,
  Right,
  Enter,
  Space,
  Tab,
  Shift,
  Plus,
  Minus,
  H,
  P,
  W,
  A,
  S,
  D,
  PadA,
  PadB,
  PadX,
  PadY,
  PadStart,
  PadBack,
  PadLeftShoulder,
  PadRightShoulder,
  PadUp,
  PadDown,
  PadLeft,
  PadRight,
  Count
};
enum class Axis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// Names as the automation scripts write them ("up", "enter", "pad-a", "pad-start"...).
std::string_view KeyName(Key key);
bool KeyFromName(std::string_view name, Key* key);
std::string_view AxisName(Axis axis);
bool AxisFromName(std::string_view name, Axis* axis);

struct InputEvent {
  enum class Type {
    TouchDown,  // a finger goes down: finger, position
    TouchUp,    // a finger goes up: finger, position
    TouchMove,  // a finger moves: finger, position
    MouseDown,  // button, position
    MouseUp,    // button, position
    MouseMove,  // position
    Wheel,      // wheel (positive: away from the user / zoom in), position
    BackKey,    // the device back key (Escape on desktop, B on a controller) went down
    KeyDown,    // key
    KeyUp,      // key
    AxisMove,   // axis, value (the axis's new position)
  };
  Type type = Type::MouseMove;
  int finger = 0;
  PointerButton button = PointerButton::Left;
  Vector2 position;
  float wheel = 0;
  Key key = Key::Enter;
  Axis axis = Axis::LeftX;
  float value = 0;

  static InputEvent Touch(Type t, int finger, Vector2 p) {
    InputEvent e;
    e.type = t;
    e.finger = finger;
    e.position = p;
    return e;
  }
  static InputEvent KeyEvent(Type t, Key k) {
    InputEvent e;
    e.type = t;
    e.key = k;
    return e;
  }
  static InputEvent AxisEvent(Axis a, float v) {
    InputEvent e;
    e.type = Type::AxisMove;
    e.axis = a;
    e.value = v;
    return e;
  }
  static InputEvent Mouse(Type t, PointerButton b, Vector2 p) {
    InputEvent e;
    e.type = t;
    e.button = b;
    e.position = p;
    return e;
  }
};

}  // namespace Engine
