/*
 * Turns the frame's touches or left mouse button into press, move and release steps, and sends the
 * resulting events to components found from the raycast hit. Each held finger or mouse button has
 * one entry in _pointers, which remembers the handlers chosen at the press, so later events go to
 * those even when the pointer has moved elsewhere. Update drives Press, Move and Release, and
 * cancels entries that the input stopped reporting. Enabled systems share a list, and only the
 * newest active one handles input.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayers.h"

namespace Engine {

namespace {
// Enabled event systems, most recent last.
std::vector<Ref<EventSystem>>& Live() {
  static std::vector<Ref<EventSystem>> live;
  return live;
}

// Handler interfaces are unrelated to Component, so this casts across the object's actual type; a
// null handler gives null.
template <class T>
Component* AsComponent(T* handler) {
  return dynamic_cast<Component*>(handler);
}

// The nearest component that takes part in drags (any of begin / drag / end).
Component* FindDragHandler(GameObject* element) {
  for (GameObject* o = element; o; o = o->parent())
    for (auto& c : o->components()) {
      Component* p = c.get();
      // Inactive or destroyed components are passed over, so a handler further up can still take
      // the drag.
      if (!p->isActiveAndEnabled() || p->IsDestroyed()) continue;
      if (dynamic_cast<IDragHandler*>(p) || dynamic_cast<IBeginDragHandler*>(p) || dynamic_cast<IEndDragHandler*>(p))
        return p;
    }
  return nullptr;
}

// Handlers are remembered as components and looked up again for each event: one that has since
// been destroyed, or does not implement T, gives null and the event is skipped.
template <class T>
T* As(const Ref<Component>& ref) {
  Component* c = ref.get();
  if (!c || c->IsDestroyed()) return nullptr;
  return dynamic_cast<T*>(c);
}
}  // namespace

EventSystem* EventSystem::current() {
  auto& live = Live();
  // Searched from the back, so the most recently enabled system wins and an older one takes over
  // when it goes.
  for (auto it = live.rbegin(); it != live.rend(); ++it)
    if (EventSystem* e = it->get(); e && e->isActiveAndEnabled()) return e;
  return nullptr;
}

GameObject* EventSystem::RaycastTop(Vector2 screen) {
  // The qualification matters: a plain RaycastTop would find this member and call itself.
  return Engine::RaycastTop(screen);
}

Button* EventSystem::NearestButton(GameObject* element) {
  for (GameObject* o = element; o; o = o->parent())
    if (auto* b = o->GetComponent<Button>()) return b;
  return nullptr;
}

bool EventSystem::isPointerDown() const {
  return !_pointers.empty();
}
bool EventSystem::isDragging() const {
  return std::any_of(_pointers.begin(), _pointers.end(), [](const Pointer& p) { return p.data.dragging; });
}
int EventSystem::touchCount() const {
  return App().GetInput().touchCount();
}
bool EventSystem::backKeyDown() const {
  return App().GetInput().backKeyDown();
}
// Answers for the earliest press still held, since new pointers are added at the back.
GameObject* EventSystem::pressTarget() const {
  return _pointers.empty() ? nullptr : _pointers.front().data.pressTarget.get();
}

void EventSystem::OnEnable() {
  auto& live = Live();
  // Removing its own entry first keeps the system listed once and moves it to the newest place;
  // dead references are dropped too.
  live.erase(std::remove_if(live.begin(), live.end(),
                            [this](const Ref<EventSystem>& r) { return !r || r.get() == this; }),
             live.end());
  live.push_back(this);
}

void EventSystem::OnDisable() {
  // Held pointers are ended while the system is still listed, so their handlers get the closing up
  // and end-drag events.
  CancelAll();
  SetSelected(nullptr);
  auto& live = Live();
  live.erase(std::remove_if(live.begin(), live.end(),
                            [this](const Ref<EventSystem>& r) { return !r || r.get() == this; }),
             live.end());
}

void EventSystem::OnDestroy() {
  _pointers.clear();
}

// The result is valid only until _pointers changes, as adding or erasing entries can move them.
EventSystem::Pointer* EventSystem::Find(int id) {
  for (auto& p : _pointers)
    if (p.id == id) return &p;
  return nullptr;
}

void EventSystem::Update() {
  // With two live event systems (a scene's and a kept one) only the current one reads input,
  // so a tap is never delivered twice.
  if (current() != this) {
    CancelAll();
    return;
  }
  Input& input = App().GetInput();
  _pressedThisFrame = false;
  _releasedThisFrame = false;
  for (auto& p : _pointers) p.seen = false;

  // A press and release reported in the same frame runs all three steps, so a quick tap still
  // clicks. The entry is looked up after Press because Press adds it.
  auto handle = [&](int id, Vector2 position, bool began, bool ended) {
    if (began) {
      // A pointer still known from before (a missed release) is cancelled first.
      if (Pointer* old = Find(id)) Cancel(*old);
      Press(id, position);
    }
    if (Pointer* p = Find(id)) {
      p->seen = true;
      Move(*p, position);
      if (ended) Release(*p, position);
    }
  };

  if (input.touchCount() > 0) {
    for (const Touch& t : input.touches()) {
      const bool began = t.phase == TouchPhase::Began;
      const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      handle(t.fingerId, t.position, began, ended);
    }
  } else if (input.GetMouseButtonDown(PointerButton::Left) || input.GetMouseButton(PointerButton::Left) ||
             input.GetMouseButtonUp(PointerButton::Left) || Find(-1)) {
    const bool began = input.GetMouseButtonDown(PointerButton::Left);
    const bool ended =
        input.GetMouseButtonUp(PointerButton::Left) || !input.GetMouseButton(PointerButton::Left);
    handle(-1, input.mousePosition(), began, ended);
  }
  // Pointers the input no longer reports (focus loss, Input::Reset) end without a click.
  for (size_t i = 0; i < _pointers.size();) {
    if (!_pointers[i].seen) {
      Cancel(_pointers[i]);
      continue;  // Cancel erased it
    }
    ++i;
  }
  _pointerPosition = input.touchCount() > 0 ? input.touches().front().position : input.mousePosition();
  _pressedThisFrame = _pressedThisFrame || input.anyPressed();
  _releasedThisFrame = _releasedThisFrame || input.anyReleased();
  Navigate(input);
}

void EventSystem::Press(int id, Vector2 position) {
  Pointer p;
  p.id = id;
  p.data.pointerId = id;
  p.data.position = position;
  p.data.pressPosition = position;
  GameObject* hit = Engine::RaycastTop(position);
  p.data.pressTarget = hit;
  p.data.currentTarget = hit;
  if (hit) {
    auto* down = FindHandler<IPointerDownHandler>(hit);
    auto* click = FindHandler<IPointerClickHandler>(hit);
    Component* drag = FindDragHandler(hit);
    p.down = AsComponent(down);
    p.click = AsComponent(click);
    p.drag = drag;
    // Without a press handler, the click handler is the one told of the release, if it also takes
    // up events.
    p.up = p.down ? p.down : p.click;
    p.eligibleForClick = click != nullptr;
    if (auto* init = As<IInitializePotentialDragHandler>(p.drag)) init->OnInitializePotentialDrag(p.data);
    if (down) down->OnPointerDown(p.data);
  }
  _pressedThisFrame = true;
  _pointers.push_back(std::move(p));
}

void EventSystem::Move(Pointer& p, Vector2 position) {
  p.data.delta = position - p.data.position;
  p.data.position = position;
  // Without a drag handler the pointer can move any distance and still click.
  if (!p.drag.get()) return;
  if (!p.data.dragging) {
    const Vector2 d = position - p.data.pressPosition;
    const float t = static_cast<float>(dragThreshold);
    // Squared lengths avoid a square root. With a threshold of 10, a move of (6, 7) gives 85 and
    // waits, while (6, 8) gives 100 and starts the drag.
    if (d.x * d.x + d.y * d.y < t * t) return;
    p.data.dragging = true;
    // The drag takes over from a press on another element: that press ends without a click.
    if (Component* up = p.up.get(); up && up != p.drag.get()) {
      if (auto* h = As<IPointerUpHandler>(p.up)) h->OnPointerUp(p.data);
      // Cleared so that Release or Cancel does not send a second up.
      p.up = {};
      p.down = {};
    }
    p.eligibleForClick = false;
    if (auto* begin = As<IBeginDragHandler>(p.drag)) begin->OnBeginDrag(p.data);
    // The first drag event follows in the same frame, so the movement that crossed the threshold
    // is delivered.
    if (auto* drag = As<IDragHandler>(p.drag)) drag->OnDrag(p.data);
    return;
  }
  if (p.data.delta.x != 0 || p.data.delta.y != 0)
    if (auto* drag = As<IDragHandler>(p.drag)) drag->OnDrag(p.data);
}

void EventSystem::Release(Pointer& p, Vector2 position) {
  p.data.position = position;
  GameObject* hit = Engine::RaycastTop(position);
  p.data.currentTarget = hit;
  // The entry is taken out before any handler runs, so a handler that disables this system cannot
  // end the same pointer twice. After the erase, p no longer refers to this pointer.
  Pointer done = std::move(p);
  _pointers.erase(
      std::remove_if(_pointers.begin(), _pointers.end(), [&](const Pointer& q) { return q.id == done.id; }),
      _pointers.end());
  if (auto* up = As<IPointerUpHandler>(done.up)) up->OnPointerUp(done.data);
  if (done.data.dragging)
    if (auto* end = As<IEndDragHandler>(done.drag)) end->OnEndDrag(done.data);
  if (done.eligibleForClick && hit) {
    auto* click = FindHandler<IPointerClickHandler>(hit);
    // Handlers are compared rather than elements, so a press on one child of a button and a
    // release on another still clicks it.
    if (click && AsComponent(click) == done.click.get())
      if (auto* c = As<IPointerClickHandler>(done.click)) c->OnPointerClick(done.data);
  }
  _releasedThisFrame = true;
}

// Ends a pointer as Release does, but never clicks. The entry is erased first here too, so p must
// not be used afterwards.
void EventSystem::Cancel(Pointer& p) {
  Pointer done = std::move(p);
  _pointers.erase(
      std::remove_if(_pointers.begin(), _pointers.end(), [&](const Pointer& q) { return q.id == done.id; }),
      _pointers.end());
  if (auto* up = As<IPointerUpHandler>(done.up)) up->OnPointerUp(done.data);
  if (done.data.dragging)
    if (auto* end = As<IEndDragHandler>(done.drag)) end->OnEndDrag(done.data);
}

void EventSystem::CancelAll() {
  while (!_pointers.empty()) Cancel(_pointers.front());
}

}  // namespace Engine
