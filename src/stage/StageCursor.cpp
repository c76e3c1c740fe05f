#include "stage/StageCursor.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "stage/PinchableScrollRect.h"

namespace WenloSoft {

using Engine::Axis;
using Engine::InputEvent;
using Engine::Key;
using Engine::Vector2;

namespace {
constexpr float kTriggerPulled = 0.5f;

Engine::Ref<StageCursor>& Live() {
  static Engine::Ref<StageCursor> live;
  return live;
}

float KeyAxis(const Engine::Input& input, Key minus, Key plus, Key padMinus, Key padPlus, Axis stick) {
  float v = 0;
  if (input.GetKey(minus) || input.GetKey(padMinus)) v -= 1;
  if (input.GetKey(plus) || input.GetKey(padPlus)) v += 1;
  v += input.GetAxis(stick);
  return std::clamp(v, -1.0f, 1.0f);
}
}  // namespace

StageCursor* StageCursor::current() {
  return Live().get();
}

void StageCursor::Awake() {
  Selectable::Awake();
  // The focus shows as the cursor, not as a grown or tinted picture.
  transition = Engine::SelectableTransition::None;
  selectedScale = 1;
  showFocusFrame = false;  // the cursor is the focus's mark here
  selectFirst = true;
  _view = gameObject()->GetComponent<PinchableScrollRect>();
  _image = gameObject()->FindChild("_cursor");
  if (_image) _image->SetActive(false);
}

void StageCursor::OnEnable() {
  Selectable::OnEnable();
  Live() = this;
}

void StageCursor::OnDisable() {
  if (Live().get() == this) Live() = nullptr;
  if (_image) _image->SetActive(false);
  Selectable::OnDisable();
}

bool StageCursor::hasFocus() const {
  const Engine::EventSystem* events = Engine::EventSystem::current();
  return isSelected() && events && events->selected() == this;
}

float StageCursor::pixelsPerSecond() const {
  return speed * static_cast<float>(Engine::App().screenHeight());
}

Vector2 StageCursor::Clamp(Vector2 screen) const {
  // Inside the view frame (the free area on shapes the picture was not drawn for).
  const Engine::RectTransform& frame =
      _view && _view->viewportRect() ? *_view->viewportRect() : rectTransform();
  Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const Vector2& w : frame.GetWorldCorners()) {
    const Vector2 s = Engine::Canvas::WorldToScreen(*gameObject(), w);
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
  }
  if (lo.x > hi.x) return screen;
  return {std::clamp(screen.x, lo.x, hi.x - 1), std::clamp(screen.y, lo.y, hi.y - 1)};
}

void StageCursor::SetPosition(Vector2 screen) {
  _position = Clamp(screen);
  _placed = true;
  PlaceImage();
}

void StageCursor::PlaceImage() {
  if (!_image) return;
  Vector2 local;
  if (Engine::Canvas::ScreenToLocal(rectTransform(), _position, &local))
    _image->rectTransform().SetLocalPosition({local.x, local.y, 0});
}

bool StageCursor::OnMove(Engine::MoveDirection) {
  return true;  // the arrows drive the cursor (Update), not the focus
}

void StageCursor::OnSubmit() {
  // A finger's tap at the cursor: down in the next frame, up in the one after.
  Engine::Input& input = Engine::App().GetInput();
  ++_ownTaps;
  input.Push(InputEvent::Touch(InputEvent::Type::TouchDown, 0, _position));
  input.Push(InputEvent::Touch(InputEvent::Type::TouchUp, 0, _position));
}

void StageCursor::Update() {
  Selectable::Update();
  const bool focus = hasFocus();
  if (_image && _image->activeSelf() != focus) _image->SetActive(focus);
  if (!_placed) {
    const Engine::Application& app = Engine::App();
    SetPosition({static_cast<float>(app.screenWidth()) / 2, static_cast<float>(app.screenHeight()) / 2});
  }
  const bool gained = focus && !_hadFocus;
  _hadFocus = focus;
  if (!focus) {
    _ownTaps = 0;
    return;
  }
  Engine::Input& input = Engine::App().GetInput();
  // A press that is not one of the cursor's own taps means the pointer has taken over (the
  // event system keeps the focus for presses on the picture, which is under the cursor).
  if (input.anyPressed()) {
    if (_ownTaps > 0) {
      --_ownTaps;
    } else if (Engine::EventSystem* events = Engine::EventSystem::current()) {
      events->SetSelected(nullptr);
      if (_image) _image->SetActive(false);
      return;
    }
  }
  const float dt = static_cast<float>(Engine::App().GetTime().unscaledDeltaTime());

  Vector2 move{KeyAxis(input, Key::Left, Key::Right, Key::PadLeft, Key::PadRight, Axis::LeftX),
               KeyAxis(input, Key::Up, Key::Down, Key::PadUp, Key::PadDown, Axis::LeftY)};
  // The press that gave the focus only gives it: the cursor moves once that key is let go.
  if (gained) _waitForRelease = true;
  if (_waitForRelease) {
    if (move.x == 0 && move.y == 0) _waitForRelease = false;
    move = {0, 0};
  }
  if (move.x != 0 || move.y != 0)
    SetPosition(_position + move * (pixelsPerSecond() * dt));
  else
    PlaceImage();  // the view may have moved under it

  if (_view) {
    float x = 0, y = 0;
    if (input.GetKey(Key::A)) x -= 1;
    if (input.GetKey(Key::D)) x += 1;
    if (input.GetKey(Key::W)) y -= 1;
    if (input.GetKey(Key::S)) y += 1;
    x = std::clamp(x + input.GetAxis(Axis::RightX), -1.0f, 1.0f);
    y = std::clamp(y + input.GetAxis(Axis::RightY), -1.0f, 1.0f);
    if (x != 0 || y != 0) {
      const Engine::Canvas* canvas = Engine::Canvas::Of(*gameObject());
      const float units = panSpeed * (canvas ? canvas->canvasSize().y : 768) * dt;
      // Looking right moves the picture left; looking down (screen y) moves it up (canvas y).
      _view->ScrollBy({-x * units, y * units});
    }
    // A trigger zooms once each time it is pulled past half way (like a key going down).
    const bool zoomInTrigger = input.GetAxis(Axis::RightTrigger) >= kTriggerPulled;
    const bool zoomOutTrigger = input.GetAxis(Axis::LeftTrigger) >= kTriggerPulled;
    int notch = 0;
    if (input.GetKeyDown(Key::Plus) || input.GetKeyDown(Key::PadRightShoulder) ||
        (zoomInTrigger && !_zoomInPulled))
      ++notch;
    if (input.GetKeyDown(Key::Minus) || input.GetKeyDown(Key::PadLeftShoulder) ||
        (zoomOutTrigger && !_zoomOutPulled))
      --notch;
    _zoomInPulled = zoomInTrigger;
    _zoomOutPulled = zoomOutTrigger;
    if (notch != 0) {
      InputEvent wheel = InputEvent::Mouse(InputEvent::Type::Wheel, Engine::PointerButton::Left, _position);
      wheel.wheel = static_cast<float>(notch);
      input.Push(wheel);
    }
  }
}

}  // namespace WenloSoft
