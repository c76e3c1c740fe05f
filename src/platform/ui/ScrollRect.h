// ScrollRect: a scroll view. Its content (an element named by relative path, moved through its
// anchored position) is dragged inside its viewport (by path; the scroll view's own element when
// empty) horizontally and/or vertically.
// - movementType Unrestricted lets the content go anywhere; Clamped keeps the viewport inside
//   the content's bounds (a content smaller than the viewport stays at its start edge); Elastic
//   lets a drag pull past the bounds with resistance and springs back over `elasticity` seconds.
// - inertia: after a drag the content keeps its release velocity, slowing by decelerationRate
//   per second (0.135 keeps 13.5% of the speed after one second); below 1 unit/s it stops.
// - normalizedPosition: 0..1 per axis (x: 0 left edge shown, 1 right edge; y: 0 bottom, 1 top).
// - onValueChanged is called with the normalized position whenever the content moved.
// Time is unscaled (scroll views keep moving while the game is paused). Used by the episode
// scroll, the stage's pinch view (which derives from it), the list controls and the menus.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/EnumJson.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/UiEvent.h"

namespace Engine {

class GameObject;
class RectTransform;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
ENGINE_JSON_ENUM(MovementType, {{MovementType::Unrestricted, "Unrestricted"},
                                {MovementType::Elastic, "Elastic"},
                                {MovementType::Clamped, "Clamped"}})

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  std::string content;   // relative path of the content element
  std::string viewport;  // relative path of the viewport ("" = this element)
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;
  UiEvent<Vector2> onValueChanged;

  template <class V>
  void VisitFields(V& v) {
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
    v("elasticity", elasticity);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
    v("scrollSensitivity", scrollSensitivity);
  }
  ENGINE_SERIALIZED_FIELDS(Component)

  RectTransform* contentRect() const;
  RectTransform* viewportRect() const;
  // Replace the elements from code.
  void SetContent(GameObject* element);
  void SetViewport(GameObject* element);

  Vector2 velocity() const { return _velocity; }
  void SetVelocity(Vector2 v) { _velocity = v; }
  void StopMovement() { _velocity = {0, 0}; }
  // Moves the content by delta (its parent's units) at once, kept within the bounds (keyboard
  // and controller scrolling); any inertia stops.
  void ScrollBy(Vector2 delta);
  bool isDragging() const { return _dragging; }

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);

  // The content's bounds and the viewport's rectangle, both in the viewport's local space.
  Rect ContentBounds() const;
  Rect ViewBounds() const;

  void OnInitializePotentialDrag(PointerEventData& event) override;
  void OnBeginDrag(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;
  void OnEndDrag(PointerEventData& event) override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  // Moves the content's anchored position (axes that do not scroll are kept).
  void SetContentAnchoredPosition(Vector2 position);
  // How far the content must move to be back inside the bounds, given an extra move `delta`.
  Vector2 CalculateOffset(Vector2 delta) const;

 private:
  void SetNormalizedAxis(int axis, float value);
  Ref<GameObject> _content;
  Ref<GameObject> _viewport;
  Vector2 _velocity;
  Vector2 _pointerStartLocal;
  Vector2 _contentStartPosition;
  Vector2 _lastFramePosition;
  bool _dragging = false;
};

}  // namespace Engine

ENGINE_JSON_ENUM_NAME(Engine::MovementType)
