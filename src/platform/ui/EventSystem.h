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
// Keyboard and controller navigation (after the pointers, every frame; EventSystemNavigation.cpp):
// - The focus is one Selectable (selected()). A control can take it only while it is
//   reachable: navigable, interactable, and the top-most raycast target at its centre is the
//   control or an element under it (so the controls under a popup are out of reach).
// - Moves: the arrow keys, the controller's d-pad and left stick (pushed past half way). A
//   move goes first to the focused control (Selectable::OnMove may keep it); otherwise the
//   focus goes to the nearest reachable control in that direction. A held move repeats after
//   repeatDelay, every repeatInterval (unscaled time). Tab (Shift+Tab back) and the
//   controller's Back button cycle through the reachable controls in reading order.
// - Submit: Enter, Space or the controller's A on the focused control (OnSubmit).
// - With nothing focused (or the focused control out of reach), a move, Tab or submit gives
//   the focus to the reachable control marked selectFirst, else the first in reading order;
//   that press does nothing else. A pointer press anywhere but on the focused control ends
//   the focus (the pointer has taken over).
// - A focused control that goes out of reach (a popup opens over it, or it closes) hands the
//   focus on to the default control of what is on top, in the first frame there is one (keys
//   going down in that frame do nothing more); a pointer press in between cancels that.
// - The focused control shows the focusFrame sprite over it (a child "_focusFrame" that takes
//   no touches), unless the control has showFocusFrame off.
// Queries for the game: RaycastTop, NearestButton, pointer position and state, touch count, the
// back key this frame. The drag threshold is in whole pixels (default 10; the game sets it from
// the screen's dots per inch).
#pragma once

#include "platform/scene/AssetRef.h"

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/EventInterfaces.h"

namespace Engine {

class Button;
class GameObject;
class Input;
class Selectable;

class EventSystem : public Component {
 public:
  int dragThreshold = 10;
  float repeatDelay = 0.4f;
  float repeatInterval = 0.12f;
  AssetRef focusFrame;          // drawn over the focused control (sliced); none: no frame
  float focusFramePadding = 8;  // how far the frame reaches out beyond the control's rectangle
  template <class V>
  void VisitFields(V& v) {
    v("dragThreshold", dragThreshold);
    v("repeatDelay", repeatDelay);
    v("repeatInterval", repeatInterval);
    v("focusFrame", focusFrame);
    v("focusFramePadding", focusFramePadding);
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

  // Focus.
  Selectable* selected() const;
  void SetSelected(Selectable* selectable);
  static bool IsReachable(const Selectable& selectable);
  // The reachable controls in reading order (top to bottom, then left to right).
  static std::vector<Selectable*> Reachable();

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
  void Navigate(Input& input);
  // The focus for a first navigation press: selectFirst, else the first in reading order.
  Selectable* DefaultSelection() const;
  Selectable* Neighbour(const Selectable& from, MoveDirection direction) const;
  // Puts the focus frame on the control (or hides it: none, or a control that shows its focus
  // in its own way).
  void PlaceFocusFrame(Selectable* on);

  std::vector<Pointer> _pointers;
  Vector2 _pointerPosition;
  bool _pressedThisFrame = false;
  bool _releasedThisFrame = false;
  Ref<Selectable> _selected;
  Ref<GameObject> _focusFrame;  // the element "_focusFrame", under the focused control
  bool _focusHeld = false;    // a control was given the focus (it may have been destroyed since)
  bool _regainFocus = false;  // the focus went out of reach; the next default control takes it
  int _heldMove = -1;         // the direction held (MoveDirection), or -1
  double _heldFor = 0;
  double _nextRepeat = 0;
};

template <class T>
T* EventSystem::FindHandler(GameObject* element) {
  for (GameObject* o = element; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->isActiveAndEnabled() && !c->IsDestroyed()) return t;
  return nullptr;
}
}  // namespace Engine
