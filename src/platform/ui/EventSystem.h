// EventSystem: turns the frame's input (Engine::Input: touches, the mouse, the back key) into
// UI events. One per scene (or one kept across scenes); EventSystem::current() answers the one
// enabled most recently, and only that one reads input (a second one stays idle). It processes
// input in its Update, so it should be among the first components enabled in a scene.
//
// Per pointer (each finger; the left mouse button when no finger is down):
// - press: raycast to the top-most target (see UiLayers.h); PointerDown goes to the nearest
//   IPointerDownHandler at or above it; the nearest IPointerClickHandler is remembered; the
//   nearest component with any drag interface (begin, drag or end) is the potential drag
//   (IInitializePotentialDrag is called on it).
// - move: once the pointer is dragThreshold pixels or more from the press point and there is a
//   drag handler, the drag begins (BeginDrag, Drag); if the press went to another element it gets
//   PointerUp and no click follows. Later moves call Drag.
// - release: PointerUp to the press handler; EndDrag when dragging; PointerClick when the click
//   handler under the release point is the one remembered at the press (and no drag took over).
// Disabling the event system (or destroying it) cancels every pointer: presses get PointerUp and
// drags EndDrag, with no click.
// Queries for the game: RaycastTop, NearestButton, pointer position and state, touch count, the
// back key this frame. The drag threshold is in whole pixels (default 10; the game sets it from
// the screen's dots per inch).
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/EventInterfaces.h"

namespace Engine {

class Button;
class GameObject;

class EventSystem : public Component {
 public:
  int dragThreshold = 10;
  template <class V>
  void VisitFields(V& v) {
    v("dragThreshold", dragThreshold);
  }
  ENGINE_SERIALIZED_FIELDS(Component)

  // The most recently enabled live event system, or none.
  static EventSystem* current();

  int pixelDragThreshold() const { return dragThreshold; }
  void SetPixelDragThreshold(int pixels) { dragThreshold = pixels < 0 ? 0 : pixels; }

  // The top-most raycast target under a screen point (pixels, origin top-left).
  static GameObject* RaycastTop(Vector2 screen);
  // The nearest Button at or above the element (none when there is none).
  static Button* NearestButton(GameObject* element);
  // The nearest active, enabled component implementing T at or above the element.
  template <class T>
  static T* FindHandler(GameObject* element);

  // Pointer state of this frame (the first finger, or the mouse).
  Vector2 pointerPosition() const { return _pointerPosition; }
  bool pointerPressedThisFrame() const { return _pressedThisFrame; }
  bool pointerReleasedThisFrame() const { return _releasedThisFrame; }
  bool isPointerDown() const;
  int touchCount() const;
  bool isDragging() const;
  // The element hit by the press of the first pointer that is down, or none.
  GameObject* pressTarget() const;
  bool backKeyDown() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  struct Pointer {
    int id = 0;
    PointerEventData data;
    Ref<Component> down;   // took PointerDown (IPointerDownHandler)
    Ref<Component> up;     // gets PointerUp (the down handler, else the click handler)
    Ref<Component> click;  // IPointerClickHandler at the press
    Ref<Component> drag;   // IDragHandler at the press
    bool eligibleForClick = false;
    bool seen = false;
  };
  Pointer* Find(int id);
  void Press(int id, Vector2 position);
  void Move(Pointer& p, Vector2 position);
  void Release(Pointer& p, Vector2 position);
  void Cancel(Pointer& p);
  void CancelAll();

  std::vector<Pointer> _pointers;
  Vector2 _pointerPosition;
  bool _pressedThisFrame = false;
  bool _releasedThisFrame = false;
};

template <class T>
T* EventSystem::FindHandler(GameObject* element) {
  for (GameObject* o = element; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->isActiveAndEnabled() && !c->IsDestroyed()) return t;
  return nullptr;
}
}  // namespace Engine
