// Per-frame input state, built once per frame from the queued input events (Application's
// read-input phase calls BeginFrame). Owned by Application: App().GetInput(). Read by the UI
// event system, the stage's pinch-zoom view, the back-key handlers and the automation runner.
//
// Contract:
// - Touches: each finger is a Touch with a phase. A finger that went down this frame is Began,
//   one that moved Moved, one that is down and still Stationary, one that went up Ended (it is
//   gone next frame). A finger changes phase at most once per frame: when a finger goes down and
//   up within one frame, the release is kept for the next frame, so every tap is seen as Began
//   in one frame and Ended in a later one.
// - With multiTouchEnabled false only the first finger down is tracked; others are ignored
//   until every finger is up.
// - The mouse: button states for Left/Right/Middle, position, wheel of this frame. The first
//   finger also drives the left mouse button and the mouse position (phones have no mouse:
//   pointer code reads one way for both).
// - backKeyDown() is true in the one frame in which the back key went down. ConsumeBackKey()
//   marks it handled for the rest of the frame (backKeyConsumed()).
// - Keys (keyboard and controller buttons): held, down this frame, up this frame; like a mouse
//   button a key changes at most once a frame (a press and release in one frame are seen over
//   two). Axes hold the controller's last reported stick and trigger positions.
// - events() lists the events applied this frame, in order (after the carry-over above).
// Sources (InputSource) are pumped first in BeginFrame; Push() queues events from anywhere on
// the main thread (they are applied at the next BeginFrame).
#pragma once

#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

namespace Engine {

class Input;

// Something that produces events each frame (the script player, the window's event pump).
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Called at the start of every frame with the frame's unscaled time step.
  virtual void Pump(Input& input, double frameSeconds) = 0;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels, origin top-left
  Vector2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Queues an event for the next BeginFrame.
  void Push(const InputEvent& event);
  // Sources are not owned; remove before destroying one.
  void AddSource(InputSource* source);
  void RemoveSource(InputSource* source);

  // Builds this frame's state from the queued events (Application calls it).
  void BeginFrame(double frameSeconds);

  // Touches.
  const std::vector<Touch>& touches() const { return _touches; }
  int touchCount() const { return static_cast<int>(_touches.size()); }
  const Touch* GetTouch(int index) const;
  bool multiTouchEnabled() const { return _multiTouch; }
  void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }

  // Mouse (and the first finger).
  Vector2 mousePosition() const { return _mousePosition; }
  bool GetMouseButton(PointerButton b) const { return _buttons[Index(b)].held; }
  bool GetMouseButtonDown(PointerButton b) const { return _buttons[Index(b)].down; }
  bool GetMouseButtonUp(PointerButton b) const { return _buttons[Index(b)].up; }
  float mouseWheel() const { return _wheel; }
  // Any pointer pressed / released this frame (finger or left button).
  bool anyPressed() const { return _buttons[0].down; }
  bool anyReleased() const { return _buttons[0].up; }

  // Keys and axes.
  bool GetKey(Key k) const { return _keys[KeyIndex(k)].held; }
  bool GetKeyDown(Key k) const { return _keys[KeyIndex(k)].down; }
  bool GetKeyUp(Key k) const { return _keys[KeyIndex(k)].up; }
  bool anyKeyDown() const { return _anyKeyDown; }
  bool anyKeyHeld() const;
  float GetAxis(Axis a) const { return _axes[static_cast<size_t>(a)]; }

  // Back key.
  bool backKeyDown() const { return _backDown; }
  bool backKeyConsumed() const { return _backConsumed; }
  void ConsumeBackKey() { _backConsumed = true; }

  const std::vector<InputEvent>& events() const { return _frameEvents; }

  // Forgets every finger, button and queued event (focus loss, scene tests).
  void Reset();

 private:
  struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
  };
  static int Index(PointerButton b) { return static_cast<int>(b); }
  static size_t KeyIndex(Key k) { return static_cast<size_t>(k); }
  // Applies one event; answers false when it must wait for the next frame.
  bool Apply(const InputEvent& e);
  Touch* FindTouch(int finger);

  std::vector<InputSource*> _sources;
  std::vector<InputEvent> _queue;
  std::vector<InputEvent> _carry;
  std::vector<InputEvent> _frameEvents;
  std::vector<Touch> _touches;
  std::vector<InputEvent> _pending;
  std::vector<Vector2> _heldKeys;  // (kind, id) of fingers/buttons whose events wait a frame
  std::vector<int> _changedFingers;
  std::array<ButtonState, 3> _buttons{};
  std::array<bool, 3> _buttonChanged{};
  std::array<ButtonState, static_cast<size_t>(Key::Count)> _keys{};
  std::array<bool, static_cast<size_t>(Key::Count)> _keyChanged{};
  std::array<float, static_cast<size_t>(Axis::Count)> _axes{};
  bool _anyKeyDown = false;
  Vector2 _mousePosition;
  int _primaryFinger = -1;
  float _wheel = 0;
  bool _backDown = false;
  bool _backConsumed = false;
  bool _multiTouch = true;
};

}  // namespace Engine
