// The one engine input event: what the window (through SdlInputTranslator) and the headless
// host's script (through ScriptedInput) hand to Input. Screen points are pixels with the origin
// at the top-left corner of the screen, y down (as the script commands give them).
#pragma once

#include "platform/core/Math.h"

namespace Engine {

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct InputEvent {
  enum class Type {
    TouchDown,    // a finger goes down: finger, position
    TouchUp,      // a finger goes up: finger, position
    TouchMove,    // a finger moves: finger, position
    MouseDown,    // button, position
    MouseUp,      // button, position
    MouseMove,    // position
    Wheel,        // wheel (positive: away from the user / zoom in), position
    BackKey,      // the device back key (Escape on desktop) went down
  };
  Type type = Type::MouseMove;
  int finger = 0;
  PointerButton button = PointerButton::Left;
  Vector2 position;
  float wheel = 0;

  static InputEvent Touch(Type t, int finger, Vector2 p) {
    InputEvent e;
    e.type = t;
    e.finger = finger;
    e.position = p;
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
