/*
 * Turns SDL events into engine input events and queues them on an Input. Translate does the
 * dispatching: the mapping helpers pick the engine's button, key or axis, and it answers true when
 * it pushed something, false when the event was ignored or only registered a controller. Two
 * things outlive a single event: the finger slots, which turn SDL's finger ids into small indexes,
 * and the list of open controllers, which the destructor closes. OpenControllers starts SDL's
 * controller subsystem; the controllers themselves are opened as SDL announces them.
 */
#include "platform/input/SdlInput.h"

#include <algorithm>
#include <cmath>

namespace Engine {

using Type = InputEvent::Type;

namespace {
// Answers false and leaves *out unset for other buttons, such as the side buttons, so callers must
// check the answer before reading it.
bool MapButton(Uint8 sdlButton, PointerButton* out) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: *out = PointerButton::Left; return true;
    case SDL_BUTTON_RIGHT: *out = PointerButton::Right; return true;
    case SDL_BUTTON_MIDDLE: *out = PointerButton::Middle; return true;
    default: return false;
  }
}
// Works on keycodes, which follow the keyboard layout rather than the physical place of a key. As
// in MapButton, *out is set only when the answer is true.
bool MapKey(SDL_Keycode k, Key* out) {
  switch (k) {
    case SDLK_UP:
      *out = Key::Up;
      return true;
    case SDLK_DOWN:
      *out = Key::Down;
      return true;
    case SDLK_LEFT:
      *out = Key::Left;
      return true;
    case SDLK_RIGHT:
      *out = Key::Right;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      *out = Key::Enter;
      return true;
    case SDLK_SPACE:
      *out = Key::Space;
      return true;
    case SDLK_TAB:
      *out = Key::Tab;
      return true;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      *out = Key::Shift;
      return true;
    case SDLK_PLUS:
    // On a US layout plus is Shift with the equals key, and SDL reports the unshifted code, so
    // equals has to count as Plus.
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      *out = Key::Plus;
      return true;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      *out = Key::Minus;
      return true;
    case SDLK_h:
      *out = Key::H;
      return true;
    case SDLK_p:
      *out = Key::P;
      return true;
    case SDLK_w:
      *out = Key::W;
      return true;
    case SDLK_a:
      *out = Key::A;
      return true;
    case SDLK_s:
      *out = Key::S;
      return true;
    case SDLK_d:
      *out = Key::D;
      return true;
    default:
      return false;
  }
}

// Buttons without an engine key, such as the guide button and the stick clicks, answer false and
// are dropped by Translate.
bool MapPadButton(Uint8 b, Key* out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      *out = Key::PadA;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      *out = Key::PadB;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      *out = Key::PadX;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      *out = Key::PadY;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      *out = Key::PadStart;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      *out = Key::PadBack;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      *out = Key::PadLeftShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      *out = Key::PadRightShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      *out = Key::PadUp;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      *out = Key::PadDown;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      *out = Key::PadLeft;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      *out = Key::PadRight;
      return true;
    default:
      return false;
  }
}

bool MapPadAxis(Uint8 a, Axis* out) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      *out = Axis::LeftX;
      return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
      *out = Axis::LeftY;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      *out = Axis::RightX;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      *out = Axis::RightY;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      *out = Axis::LeftTrigger;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      *out = Axis::RightTrigger;
      return true;
    default:
      return false;
  }
}
}  // namespace

// Controllers are closed while their subsystem is still running. The subsystem is quit only if
// OpenControllers started it, which keeps SDL's start and quit counts balanced.
SdlInputTranslator::~SdlInputTranslator() {
  for (SDL_GameController* c : _controllers) SDL_GameControllerClose(c);
  if (_controllerSystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlInputTranslator::OpenControllers() {
  // Repeated calls must not start the subsystem again, since the destructor quits it just once.
  // After a failure the flag stays false, so a later call tries again.
  if (_controllerSystem) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    if (_report) _report(std::string("Input: no game controller support: ") + SDL_GetError());
    return false;
  }
  _controllerSystem = true;
  return true;
}

// Scales a raw reading to -1 … 1, with readings inside the dead zone as 0. The rest is stretched
// so that the value grows from 0 at the zone's edge and still reaches 1: with a zone of 0.2, for
// example, 0.6 would become (0.6 - 0.2) / 0.8 = 0.5.
float SdlInputTranslator::AxisValue(Sint16 raw) {
  // The raw range is lopsided: -32768 / 32767 falls just below -1, hence the clamp.
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  const float magnitude = std::fabs(v);
  if (magnitude < DEAD_ZONE) return 0;
  return std::copysign((magnitude - DEAD_ZONE) / (1 - DEAD_ZONE), v);
}

// Finds the slot of an SDL finger, or with allocate gives it the lowest free one; -1 means
// unknown. If ids 70 and 71 hold slots 0 and 1 and 70 lifts, a new id 72 gets slot 0 while 71
// keeps 1.
int SdlInputTranslator::FingerIndex(SDL_FingerID id, bool allocate) {
  // A released slot still holds its old id, so the used flag has to be checked along with it.
  for (size_t i = 0; i < _fingers.size(); ++i)
    if (_used[i] && _fingers[i] == id) return static_cast<int>(i);
  if (!allocate) return -1;
  for (size_t i = 0; i < _fingers.size(); ++i)
    if (!_used[i]) {
      _used[i] = true;
      _fingers[i] = id;
      return static_cast<int>(i);
    }
  // The two vectors run in parallel and must grow together.
  _fingers.push_back(id);
  _used.push_back(true);
  return static_cast<int>(_fingers.size() - 1);
}

// Only clears the flag; erasing the slot would shift the indexes of fingers that are still down.
void SdlInputTranslator::ReleaseFinger(SDL_FingerID id) {
  int i = FingerIndex(id, false);
  if (i >= 0) _used[static_cast<size_t>(i)] = false;
}

bool SdlInputTranslator::Translate(const SDL_Event& event, Input& input, int screenWidth, int screenHeight) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return false;  // the finger events carry it
      PointerButton b;
      if (!MapButton(event.button.button, &b)) return false;
      Vector2 p(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      input.Push(InputEvent::Mouse(event.type == SDL_MOUSEBUTTONDOWN ? Type::MouseDown : Type::MouseUp, b, p));
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      Vector2 p(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      input.Push(InputEvent::Mouse(Type::MouseMove, PointerButton::Left, p));
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
#if SDL_VERSION_ATLEAST(2, 26, 0)
      Vector2 p(static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY));
#else
      // Older SDL gives the wheel event no position, so this takes the one Input already holds;
      // mouse moves still queued are not in it yet.
      Vector2 p = input.mousePosition();
#endif
#if SDL_VERSION_ATLEAST(2, 0, 18)
      float delta = event.wheel.preciseY;
#else
      float delta = static_cast<float>(event.wheel.y);
#endif
      // A flipped ("natural") scroll direction is turned back so that positive keeps meaning away
      // from the user.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
      // A purely horizontal scroll has no vertical part and ends here.
      if (delta == 0) return false;
      InputEvent e = InputEvent::Mouse(Type::Wheel, PointerButton::Left, p);
      e.wheel = delta;
      input.Push(e);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // SDL gives finger positions as fractions of the window: x = 0.5 on a 1920 pixel wide screen
      // becomes 960.
      Vector2 p(event.tfinger.x * static_cast<float>(screenWidth), event.tfinger.y * static_cast<float>(screenHeight));
      int finger = FingerIndex(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      if (finger < 0) return false;  // motion or release of a finger we never saw go down
      Type t = event.type == SDL_FINGERDOWN ? Type::TouchDown : event.type == SDL_FINGERUP ? Type::TouchUp : Type::TouchMove;
      // The slot may be freed only after its index was read above; the event being pushed carries
      // its own copy.
      if (event.type == SDL_FINGERUP) ReleaseFinger(event.tfinger.fingerId);
      input.Push(InputEvent::Touch(t, finger, p));
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped because a held key is already tracked as state by Input.
      if (event.key.repeat) return false;
      const SDL_Keycode k = event.key.keysym.sym;
      if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
        // The back key is a single event on the press, so its release has nothing to report.
        if (event.type == SDL_KEYUP) return false;
        InputEvent e;
        e.type = Type::BackKey;
        input.Push(e);
        return true;
      }
      Key key;
      if (!MapKey(k, &key)) return false;
      input.Push(InputEvent::KeyEvent(event.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp, key));
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // For an added device, which is a device index; for a removed one it is an instance id,
      // hence the different lookup there.
      SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which);
      if (!c) {
        if (_report)
          _report("Input: cannot open game controller " + std::to_string(event.cdevice.which) + ": " +
                  SDL_GetError());
        return false;
      }
      // SDL sends an addition for a controller it already reported when the subsystem started.
      if (std::find(_controllers.begin(), _controllers.end(), c) != _controllers.end()) {
        // Opening an open controller again returns the same pointer with its reference count
        // raised, so this close gives back only the extra reference.
        SDL_GameControllerClose(c);
        return false;
      }
      _controllers.push_back(c);
      const char* name = SDL_GameControllerName(c);
      if (_report) _report(std::string("Input: game controller \"") + (name ? name : "?") + "\" connected");
      return false;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      // The lookup gives null for a controller that is not open, which the check below filters
      // out.
      SDL_GameController* c = SDL_GameControllerFromInstanceID(event.cdevice.which);
      auto it = std::find(_controllers.begin(), _controllers.end(), c);
      if (c && it != _controllers.end()) {
        SDL_GameControllerClose(c);
        _controllers.erase(it);
        // A stick that was pushed when the controller went reads 0 again, and a button held
        // then is let go (a release of a key that is not held is dropped by Input).
        for (int a = 0; a < static_cast<int>(Axis::Count); ++a)
          input.Push(InputEvent::AxisEvent(static_cast<Axis>(a), 0));
        // Relies on the controller keys being the last block of Key, from PadA up to Count; a
        // keyboard key added after PadA would be released here too.
        for (int k = static_cast<int>(Key::PadA); k < static_cast<int>(Key::Count); ++k)
          input.Push(InputEvent::KeyEvent(Type::KeyUp, static_cast<Key>(k)));
        return true;
      }
      return false;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Key key;
      if (!MapPadButton(event.cbutton.button, &key)) return false;
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      input.Push(InputEvent::KeyEvent(down ? Type::KeyDown : Type::KeyUp, key));
      // B counts both as a key and as the back key, so one press pushes two events; its release
      // pushes only the KeyUp.
      if (down && key == Key::PadB) {
        InputEvent e;
        e.type = Type::BackKey;
        input.Push(e);
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Axis axis;
      if (!MapPadAxis(event.caxis.axis, &axis)) return false;
      input.Push(InputEvent::AxisEvent(axis, AxisValue(event.caxis.value)));
      return true;
    }
    default: return false;
  }
}

}  // namespace Engine
