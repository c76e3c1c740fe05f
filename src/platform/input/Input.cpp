/*
 * Collects input events in a queue and turns them once a frame into the state the game polls:
 * touches, buttons, keys, axes, wheel and back key. BeginFrame() pumps the sources, clears what
 * lasted one frame, then offers each waiting event to Apply(). An event that would change a
 * finger, button or key a second time in the frame is refused and carried to the next, so a quick
 * press and release are both seen. The first finger down also drives mouse button 0 and the mouse
 * position.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>

namespace Engine {

namespace {
// Each name sits at the index of its Key value, so the table must follow the enum's order. A name
// left out at the end would become an empty string without a compile error.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames{
    "up",       "down",   "left",   "right",  "enter",    "space",    "tab",
    "shift",    "plus",   "minus",  "h",      "p",        "w",        "a",
    "s",        "d",      "pad-a",  "pad-b",  "pad-x",    "pad-y",    "pad-start",
    "pad-back", "pad-lb", "pad-rb", "pad-up", "pad-down", "pad-left", "pad-right"};
constexpr std::array<std::string_view, static_cast<size_t>(Axis::Count)> kAxisNames{
    "left-x", "left-y", "right-x", "right-y", "left-trigger", "right-trigger"};
}  // namespace

std::string_view KeyName(Key key) {
  const auto i = static_cast<size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : std::string_view("?");
}

// Needs an exact, case-sensitive match; on failure *key is left untouched.
bool KeyFromName(std::string_view name, Key* key) {
  for (size_t i = 0; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == name) {
      *key = static_cast<Key>(i);
      return true;
    }
  return false;
}

std::string_view AxisName(Axis axis) {
  const auto i = static_cast<size_t>(axis);
  return i < kAxisNames.size() ? kAxisNames[i] : std::string_view("?");
}

bool AxisFromName(std::string_view name, Axis* axis) {
  for (size_t i = 0; i < kAxisNames.size(); ++i)
    if (kAxisNames[i] == name) {
      *axis = static_cast<Axis>(i);
      return true;
    }
  return false;
}

// Nothing changes until BeginFrame() drains the queue. Events pushed while the sources are pumped
// still belong to that frame.
void Input::Push(const InputEvent& event) { _queue.push_back(event); }

bool Input::anyKeyHeld() const {
  return std::any_of(_keys.begin(), _keys.end(), [](const ButtonState& k) { return k.held; });
}

void Input::AddSource(InputSource* source) {
  // A source added twice would be pumped twice a frame. The plain pointer is kept, so remove a
  // source before destroying it.
  if (source && std::find(_sources.begin(), _sources.end(), source) == _sources.end()) _sources.push_back(source);
}

void Input::RemoveSource(InputSource* source) { std::erase(_sources, source); }

// The pointer leads into the touch list, which BeginFrame() and Reset() change, so do not keep it
// across frames.
const Touch* Input::GetTouch(int index) const {
  if (index < 0 || index >= static_cast<int>(_touches.size())) return nullptr;
  return &_touches[static_cast<size_t>(index)];
}

Touch* Input::FindTouch(int finger) {
  for (auto& t : _touches)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

// Forgets waiting and carried events as well, so nothing from before shows up later. Held buttons
// and keys are cleared without an up edge. The sources, the mouse position and the multi-touch
// setting stay.
void Input::Reset() {
  _queue.clear();
  _carry.clear();
  _frameEvents.clear();
  _touches.clear();
  _changedFingers.clear();
  _buttons = {};
  _buttonChanged = {};
  _keys = {};
  _keyChanged = {};
  _axes = {};
  _anyKeyDown = false;
  _primaryFinger = -1;
  _wheel = 0;
  _backDown = false;
  _backConsumed = false;
}

void Input::BeginFrame(double frameSeconds) {
  // Indexing copes with a source that adds another while being pumped, where an iterator could
  // become invalid; the new one is pumped in the same frame.
  for (size_t i = 0; i < _sources.size(); ++i) _sources[i]->Pump(*this, frameSeconds);

  // Last frame's ended fingers go; the rest are stationary until an event moves them.
  std::erase_if(_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : _touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // Only the one-frame edges are cleared; held lasts until a release.
  for (auto& b : _buttons) b.down = b.up = false;
  _buttonChanged = {};
  for (auto& k : _keys) k.down = k.up = false;
  _keyChanged = {};
  _anyKeyDown = false;
  _changedFingers.clear();
  _wheel = 0;
  _backDown = false;
  _backConsumed = false;
  _frameEvents.clear();

  // Events kept back last frame come first, then this frame's, in order. A finger or button
  // changes at most once a frame; once one event of a finger or button is kept back, so are
  // its later ones (their order is kept).
  _heldKeys.clear();
  _pending.clear();
  // The swap puts the carried events first and leaves _carry empty, ready to collect this frame's
  // refusals while _pending is being walked.
  _pending.swap(_carry);
  _pending.insert(_pending.end(), _queue.begin(), _queue.end());
  _queue.clear();
  // Names what an event acts on as a pair: the kind, then the finger, button or key. The kind
  // keeps finger 1 apart from button 1.
  auto keyOf = [](const InputEvent& e) -> Vector2 {
    switch (e.type) {
      case InputEvent::Type::TouchDown:
      case InputEvent::Type::TouchUp:
      case InputEvent::Type::TouchMove: return {0, static_cast<float>(e.finger)};
      case InputEvent::Type::MouseDown:
      case InputEvent::Type::MouseUp: return {1, static_cast<float>(static_cast<int>(e.button))};
      case InputEvent::Type::KeyDown:
      case InputEvent::Type::KeyUp:
        return {3, static_cast<float>(static_cast<int>(e.key))};
      default: return {2, 0};
    }
  };
  for (const InputEvent& e : _pending) {
    Vector2 key = keyOf(e);
    const bool ordered = key.x != 2;  // fingers, buttons and keys keep their order
    // Take down, up, down of one finger in a single frame. The first down applies, the up is
    // refused, and the second down must wait behind it, or Apply() would take it for a move. The
    // up then lands in the second frame and the new press in the third.
    bool held = ordered && std::find(_heldKeys.begin(), _heldKeys.end(), key) != _heldKeys.end();
    if (held || !Apply(e)) {
      _carry.push_back(e);
      if (ordered && !held) _heldKeys.push_back(key);
      continue;
    }
    _frameEvents.push_back(e);
  }
  // Every buffer is a member that keeps its capacity, so a frame without events allocates nothing.
}

// False means "offer this again next frame", not an error. Events that are ignored must answer
// true, or they would be carried forever.
bool Input::Apply(const InputEvent& e) {
  auto fingerChanged = [this](int f) {
    return std::find(_changedFingers.begin(), _changedFingers.end(), f) != _changedFingers.end();
  };
  switch (e.type) {
    case InputEvent::Type::TouchDown: {
      if (Touch* t = FindTouch(e.finger)) {
        if (t->phase == TouchPhase::Ended) return false;  // released this frame: press again next frame
        // A second down of a finger already down: a move.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        return true;
      }
      if (!_multiTouch && !_touches.empty()) return true;  // ignored
      _touches.push_back({e.finger, e.position, {}, TouchPhase::Began});
      _changedFingers.push_back(e.finger);
      // If button 0 has already changed this frame, the finger stays a plain touch and does not
      // drive the mouse during this contact.
      if (_primaryFinger < 0 && !_buttonChanged[0]) {
        _primaryFinger = e.finger;
        _buttons[0].held = true;
        _buttons[0].down = true;
        _buttonChanged[0] = true;
        _mousePosition = e.position;
      }
      return true;
    }
    case InputEvent::Type::TouchMove: {
      Touch* t = FindTouch(e.finger);
      // Covers fingers whose down was ignored while multi-touch was off: their moves and lifts are
      // dropped here and below.
      if (!t) return true;
      if (t->phase == TouchPhase::Ended) return false;
      // Several moves in a frame add up: from x 10 to 14 to 20 the delta is 4 + 6 = 10.
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      // A touch that began this frame stays Began, so moving at once does not hide the press.
      if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
      if (e.finger == _primaryFinger) _mousePosition = e.position;
      return true;
    }
    case InputEvent::Type::TouchUp: {
      Touch* t = FindTouch(e.finger);
      if (!t) return true;
      if (fingerChanged(e.finger)) return false;  // went down this frame: up next frame
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      t->phase = TouchPhase::Ended;
      _changedFingers.push_back(e.finger);
      if (e.finger == _primaryFinger) {
        if (_buttonChanged[0]) return false;
        _primaryFinger = -1;
        _buttons[0].held = false;
        _buttons[0].up = true;
        _buttonChanged[0] = true;
        _mousePosition = e.position;
      }
      return true;
    }
    case InputEvent::Type::MouseDown: {
      int b = Index(e.button);
      if (b < 0 || b > 2) return true;
      // Tested before the position is taken, so a carried click moves the pointer only when it is
      // applied.
      if (_buttonChanged[static_cast<size_t>(b)]) return false;
      auto& s = _buttons[static_cast<size_t>(b)];
      _mousePosition = e.position;
      // Already held, perhaps through the primary finger: no second down edge.
      if (s.held) return true;
      s.held = true;
      s.down = true;
      _buttonChanged[static_cast<size_t>(b)] = true;
      return true;
    }
    case InputEvent::Type::MouseUp: {
      int b = Index(e.button);
      if (b < 0 || b > 2) return true;
      if (_buttonChanged[static_cast<size_t>(b)]) return false;
      auto& s = _buttons[static_cast<size_t>(b)];
      _mousePosition = e.position;
      if (!s.held) return true;
      s.held = false;
      s.up = true;
      _buttonChanged[static_cast<size_t>(b)] = true;
      return true;
    }
    case InputEvent::Type::MouseMove:
      _mousePosition = e.position;
      return true;
    case InputEvent::Type::Wheel:
      _wheel += e.wheel;
      _mousePosition = e.position;
      return true;
    case InputEvent::Type::BackKey:
      // There is no held state to protect, so several presses within a frame merge into one.
      _backDown = true;
      return true;
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp: {
      const size_t k = KeyIndex(e.key);
      if (k >= _keys.size()) return true;
      // A repeat arriving in the frame of the press is carried too; next frame it changes nothing,
      // and a release behind it can still apply then.
      if (_keyChanged[k]) return false;
      auto& state = _keys[k];
      const bool down = e.type == InputEvent::Type::KeyDown;
      if (state.held == down) return true;  // a repeat, or a release of a key never pressed
      state.held = down;
      (down ? state.down : state.up) = true;
      if (down) _anyKeyDown = true;
      _keyChanged[k] = true;
      return true;
    }
    case InputEvent::Type::AxisMove: {
      const auto a = static_cast<size_t>(e.axis);
      // An axis keeps its last value until another event or Reset(); BeginFrame() does not return
      // it to zero.
      if (a < _axes.size()) _axes[a] = std::clamp(e.value, -1.0f, 1.0f);
      return true;
    }
  }
  return true;
}

}  // namespace Engine
