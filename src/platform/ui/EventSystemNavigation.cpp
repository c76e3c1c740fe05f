// The EventSystem's keyboard and controller navigation: the focus, moves, cycling, submit (see
// EventSystem.h for the rules).
#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/scene/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLayers.h"

namespace Engine {

namespace {
constexpr float kStickThreshold = 0.5f;

Vector2 CentreOf(const Selectable& s) {
  return Canvas::CenterOnScreen(s.rectTransform());
}

// The direction pressed this frame or held, from the keys, the d-pad and the left stick.
int HeldDirection(const Input& input) {
  const float x = input.GetAxis(Axis::LeftX), y = input.GetAxis(Axis::LeftY);
  if (input.GetKey(Key::Left) || input.GetKey(Key::PadLeft) || x <= -kStickThreshold)
    return static_cast<int>(MoveDirection::Left);
  if (input.GetKey(Key::Right) || input.GetKey(Key::PadRight) || x >= kStickThreshold)
    return static_cast<int>(MoveDirection::Right);
  if (input.GetKey(Key::Up) || input.GetKey(Key::PadUp) || y <= -kStickThreshold)
    return static_cast<int>(MoveDirection::Up);
  if (input.GetKey(Key::Down) || input.GetKey(Key::PadDown) || y >= kStickThreshold)
    return static_cast<int>(MoveDirection::Down);
  return -1;
}
}  // namespace

Selectable* EventSystem::selected() const {
  Selectable* s = _selected.get();
  return s && !s->IsDestroyed() ? s : nullptr;
}

void EventSystem::SetSelected(Selectable* selectable) {
  Selectable* old = selected();
  _focusHeld = selectable != nullptr;
  if (old == selectable) return;
  if (old) old->SetSelected(false);
  _selected = selectable;
  if (selectable) selectable->SetSelected(true);
  PlaceFocusFrame(selectable);
}

void EventSystem::PlaceFocusFrame(Selectable* on) {
  GameObject* frame = _focusFrame.get();
  if (!on || !on->showFocusFrame || focusFrame.empty() || !on->gameObject()) {
    if (frame) frame->SetActive(false);
    return;
  }
  if (!frame) {
    frame = GameObject::Create("_focusFrame", on->gameObject());
    auto* image = frame->AddComponent<Image>();
    image->sprite = focusFrame;
    image->type = ImageType::Sliced;
    image->raycastTarget = false;
    _focusFrame = frame;
  } else {
    frame->SetParent(on->gameObject(), false);
  }
  RectTransform& rt = frame->rectTransform();
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({1, 1});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetAnchoredPosition({0, 0});
  rt.SetSizeDelta({2 * focusFramePadding, 2 * focusFramePadding});
  frame->SetAsLastSibling();  // over the control's own label and icon
  frame->SetActive(true);
}

bool EventSystem::IsReachable(const Selectable& s) {
  if (!s.navigable || !s.IsInteractable() || !s.gameObject()) return false;
  const Vector2 centre = CentreOf(s);
  const Application& app = App();
  if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(app.screenWidth()) ||
      centre.y > static_cast<float>(app.screenHeight()))
    return false;
  GameObject* hit = Engine::RaycastTop(centre);
  return hit && (hit == s.gameObject() || hit->IsChildOf(s.gameObject()));
}

std::vector<Selectable*> EventSystem::Reachable() {
  std::vector<Selectable*> out;
  for (Selectable* s : Selectable::AllEnabled())
    if (IsReachable(*s)) out.push_back(s);
  // Reading order: rows of about the same height first (a few pixels apart count as one row).
  std::stable_sort(out.begin(), out.end(), [](const Selectable* a, const Selectable* b) {
    const Vector2 pa = CentreOf(*a), pb = CentreOf(*b);
    if (std::fabs(pa.y - pb.y) > 8) return pa.y < pb.y;
    return pa.x < pb.x;
  });
  return out;
}

Selectable* EventSystem::DefaultSelection() const {
  const std::vector<Selectable*> reachable = Reachable();
  for (Selectable* s : reachable)
    if (s->selectFirst) return s;
  return reachable.empty() ? nullptr : reachable.front();
}

Selectable* EventSystem::Neighbour(const Selectable& from, MoveDirection direction) const {
  const Vector2 origin = CentreOf(from);
  Vector2 axis;
  switch (direction) {
    case MoveDirection::Left:
      axis = {-1, 0};
      break;
    case MoveDirection::Right:
      axis = {1, 0};
      break;
    case MoveDirection::Up:
      axis = {0, -1};
      break;  // screen y runs down
    case MoveDirection::Down:
      axis = {0, 1};
      break;
  }
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* s : Reachable()) {
    if (s == &from) continue;
    const Vector2 d = CentreOf(*s) - origin;
    const float along = d.x * axis.x + d.y * axis.y;
    if (along <= 0.5f) continue;
    const float across = std::fabs(d.x * axis.y - d.y * axis.x);
    // The nearest ahead, with a sideways offset counting twice: a control straight ahead wins
    // over a nearer one far to the side.
    const float score = along + 2 * across;
    if (!best || score < bestScore) {
      best = s;
      bestScore = score;
    }
  }
  return best;
}

void EventSystem::Navigate(Input& input) {
  Selectable* focus = selected();
  // The focused control was destroyed (its popup went): as if it went out of reach.
  if (!focus && _focusHeld) {
    _focusHeld = false;
    _regainFocus = true;
  }
  // The pointer has taken over: a press that is not on the focused control ends the focus.
  if (input.anyPressed()) {
    _regainFocus = false;
    if (focus) {
      GameObject* target = pressTarget();
      if (!target || !(target == focus->gameObject() || target->IsChildOf(focus->gameObject()))) {
        SetSelected(nullptr);
        focus = nullptr;
      }
    }
  }
  // The focused control went out of reach (a popup opened over it, or it closed): the focus
  // goes on to the default control of what is on top now, as soon as there is one.
  if (focus && !IsReachable(*focus)) {
    SetSelected(nullptr);
    focus = nullptr;
    _regainFocus = true;
  }
  if (!focus && _regainFocus) {
    if (Selectable* next = DefaultSelection()) {
      SetSelected(next);
      _regainFocus = false;
      _heldMove = HeldDirection(input);  // a move held now does not repeat on the new control
      _heldFor = 0;
      _nextRepeat = repeatDelay;
      return;  // a key going down in this frame was meant for the control that went
    }
  }

  const double dt = App().GetTime().unscaledDeltaTime();
  const int held = HeldDirection(input);
  bool move = false;
  if (held != _heldMove) {
    _heldMove = held;
    _heldFor = 0;
    _nextRepeat = repeatDelay;
    move = held >= 0;
  } else if (held >= 0) {
    _heldFor += dt;
    if (_heldFor + 1e-6 >= _nextRepeat) {  // frame times add up with rounding
      move = true;
      _nextRepeat += repeatInterval;
    }
  }
  const bool cycle = input.GetKeyDown(Key::Tab) || input.GetKeyDown(Key::PadBack);
  const bool submit =
      input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Space) || input.GetKeyDown(Key::PadA);
  if (!move && !cycle && !submit) return;

  if (!focus) {
    SetSelected(DefaultSelection());
    return;
  }
  if (cycle) {
    const std::vector<Selectable*> order = Reachable();
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), focus);
    const bool back = input.GetKey(Key::Shift);
    const ptrdiff_t n = static_cast<ptrdiff_t>(order.size());
    ptrdiff_t i = it == order.end() ? 0 : (it - order.begin()) + (back ? n - 1 : 1);
    SetSelected(order[static_cast<size_t>(i % n)]);
    return;
  }
  if (move) {
    const auto direction = static_cast<MoveDirection>(_heldMove);
    Ref<Selectable> keep = focus;
    if (focus->OnMove(direction)) return;
    if (!keep) return;
    if (Selectable* next = Neighbour(*focus, direction)) SetSelected(next);
    return;
  }
  focus->OnSubmit();
}

}  // namespace Engine
