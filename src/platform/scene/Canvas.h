// Canvas: the root of a screen, and the one place where screen points, canvas space and an
// element's local space are converted into each other. Used by the UI event system (raycasts),
// the stage's fitting and pinch-zoom, the automation runner (tap at an element's centre).
//
// Spaces:
// - Screen: pixels, origin at the top-left of the screen, y down (input events, script commands).
// - Canvas: canvas units, origin at the canvas centre, y up. One canvas unit is scaleFactor()
//   pixels. With a CanvasScaler on the canvas object the factor follows its reference resolution
//   and match: f = 2^lerp(log2(screenW / refW), log2(screenH / refH), match) (match 0 = fit the
//   width, 1 = the height); without one f = 1. An enabled Camera on the canvas object sets
//   f = screenH / (2 * orthographicSize) instead (Camera.h). The canvas's own rectangle is sized to
//   screen / f (pivot at its centre) whenever the screen size or the factor changes.
// - World: the canvas object's parent space. A root canvas sits at the origin with scale 1, so
//   world space is canvas space. Local: an element's own space (see RectTransform.h).
// An element that is under no canvas converts as if under a root canvas with factor 1.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/JsonTypes.h"

namespace Engine {

class CanvasScaler : public Component {
 public:
  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0;
  // false: constant pixel size (factor 1).
  bool scaleWithScreenSize = true;

  template <class V>
  void VisitFields(V& v) {
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("scaleWithScreenSize", scaleWithScreenSize);
  }
  ENGINE_SERIALIZED_FIELDS(Component)
};

class Canvas : public Component {
 public:
  // Order among root canvases when drawing and raycasting (higher: in front).
  int sortingOrder = 0;
  template <class V>
  void VisitFields(V& v) {
    v("sortingOrder", sortingOrder);
  }
  ENGINE_SERIALIZED_FIELDS(Component)

  float scaleFactor() const;
  Vector2 canvasSize() const;
  // Sizes the canvas rectangle to the current screen (done at Awake, OnEnable and each frame the
  // screen size differs from the last one).
  void Refresh();

  // Screen <-> canvas.
  Vector2 ScreenToCanvas(Vector2 screen) const;
  Vector2 CanvasToScreen(Vector2 canvas) const;

  // The nearest canvas at or above the object (none when there is none).
  static Canvas* Of(const GameObject& object);

  // Screen point -> the element's local space (relative to its pivot). False when the element
  // has a degenerate (zero-scale) transform.
  static bool ScreenToLocal(const RectTransform& rect, Vector2 screen, Vector2* local);
  static Vector2 LocalToScreen(const RectTransform& rect, Vector2 local);
  static Vector2 WorldToScreen(const GameObject& context, Vector2 world);
  static Vector2 ScreenToWorld(const GameObject& context, Vector2 screen);
  // The screen point lies inside the element's rectangle.
  static bool ContainsScreenPoint(const RectTransform& rect, Vector2 screen);
  // The element's rectangle centre as a screen point (the script's tap PATH).
  static Vector2 CenterOnScreen(const RectTransform& rect);

 protected:
  void Awake() override { Refresh(); }
  void OnEnable() override { Refresh(); }
  void Update() override;

 private:
  int _lastWidth = -1;
  int _lastHeight = -1;
  float _lastFactor = 0;
};

}  // namespace Engine
