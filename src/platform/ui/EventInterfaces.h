// The pointer events the EventSystem delivers, and the interfaces a component implements to
// receive them (the UI controls and the game's own components alike). A handler is found by
// walking up from the element under the pointer to the nearest active, enabled component that
// implements the interface.
//
// Order for one finger: PointerDown on press; when it moves at least the drag threshold from
// the press point and a drag handler exists, BeginDrag then Drag on every later move (the press
// handler gets PointerUp at once when it is another element, and no click follows); on release
// PointerUp, EndDrag (when dragging) and PointerClick when the release is over the element that
// took the press.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"

namespace Engine {

class GameObject;

struct PointerEventData {
  int pointerId = 0;              // finger id, or -1 for the mouse
  Vector2 position;               // screen pixels, origin top-left
  Vector2 delta;                  // since the previous frame
  Vector2 pressPosition;          // where the press began
  Ref<GameObject> pressTarget;    // the element hit at the press (top-most raycast target)
  Ref<GameObject> currentTarget;  // the element hit now
  bool dragging = false;
  // Set by a handler to stop the event from being treated further (kept for callers).
  bool used = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& event) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& event) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& event) = 0;
};
// Called at the press on the drag handler that would take a drag (a scroll view stops its
// inertia here).
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& event) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& event) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& event) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& event) = 0;
};

// Keyboard and controller navigation (see EventSystem.h): a move of the focus, and the
// submit key (Enter, Space, a controller's A) on the selected control.
enum class MoveDirection { Left, Right, Up, Down };

// Something a button's animation transition can drive (the Animator implements it), so the UI
// does not depend on the animation module.
class ITransitionAnimator {
 public:
  virtual ~ITransitionAnimator() = default;
  virtual void SetTrigger(const std::string& name) = 0;
  virtual void ResetTrigger(const std::string& name) = 0;
};

}  // namespace Engine
