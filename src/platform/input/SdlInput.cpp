#include "platform/input/SdlInput.h"

namespace Engine {

using Type = InputEvent::Type;

namespace {
bool MapButton(Uint8 sdlButton, PointerButton* out) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: *out = PointerButton::Left; return true;
    case SDL_BUTTON_RIGHT: *out = PointerButton::Right; return true;
    case SDL_BUTTON_MIDDLE: *out = PointerButton::Middle; return true;
    default: return false;
  }
}
}  // namespace

int SdlInputTranslator::FingerIndex(SDL_FingerID id, bool allocate) {
  for (size_t i = 0; i < _fingers.size(); ++i)
    if (_used[i] && _fingers[i] == id) return static_cast<int>(i);
  if (!allocate) return -1;
  for (size_t i = 0; i < _fingers.size(); ++i)
    if (!_used[i]) {
      _used[i] = true;
      _fingers[i] = id;
      return static_cast<int>(i);
    }
  _fingers.push_back(id);
  _used.push_back(true);
  return static_cast<int>(_fingers.size() - 1);
}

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
      Vector2 p = input.mousePosition();
#endif
#if SDL_VERSION_ATLEAST(2, 0, 18)
      float delta = event.wheel.preciseY;
#else
      float delta = static_cast<float>(event.wheel.y);
#endif
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
      if (delta == 0) return false;
      InputEvent e = InputEvent::Mouse(Type::Wheel, PointerButton::Left, p);
      e.wheel = delta;
      input.Push(e);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      Vector2 p(event.tfinger.x * static_cast<float>(screenWidth), event.tfinger.y * static_cast<float>(screenHeight));
      int finger = FingerIndex(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      if (finger < 0) return false;  // motion or release of a finger we never saw go down
      Type t = event.type == SDL_FINGERDOWN ? Type::TouchDown : event.type == SDL_FINGERUP ? Type::TouchUp : Type::TouchMove;
      if (event.type == SDL_FINGERUP) ReleaseFinger(event.tfinger.fingerId);
      input.Push(InputEvent::Touch(t, finger, p));
      return true;
    }
    case SDL_KEYDOWN: {
      if (event.key.repeat) return false;
      SDL_Keycode k = event.key.keysym.sym;
      if (k != SDLK_ESCAPE && k != SDLK_AC_BACK) return false;
      InputEvent e;
      e.type = Type::BackKey;
      input.Push(e);
      return true;
    }
    default: return false;
  }
}

}  // namespace Engine
