// Clipping and draw-order overlays.
// - Mask and RectMask2D clip everything under their element to the element's rectangle (its
//   screen bounding box): nothing outside is drawn, and the raycast ignores points outside it.
//   Mask draws its own graphic unless showMaskGraphic is false; RectMask2D has no graphic of its
//   own. Nested clips intersect. Used by scroll views, lists and the stage's picture frame.
// - OverrideSorting lifts its element's subtree out of its canvas into a layer of its own with
//   the given sorting order among the root canvases (drawn and raycast above lower orders);
//   group alpha from above still applies, clips from above do not.
#pragma once

#include "platform/scene/Component.h"

namespace Engine {

class Mask final : public Component {
 public:
  bool showMaskGraphic = true;
  template <class V>
  void VisitFields(V& v) {
    v("showMaskGraphic", showMaskGraphic);
  }
  ENGINE_SERIALIZED_FIELDS(Component)
};

class RectMask2D final : public Component {
 public:
  template <class V>
  void VisitFields(V&) {}
  ENGINE_SERIALIZED_FIELDS(Component)
};

class OverrideSorting final : public Component {
 public:
  int sortingOrder = 0;
  template <class V>
  void VisitFields(V& v) {
    v("sortingOrder", sortingOrder);
  }
  ENGINE_SERIALIZED_FIELDS(Component)
};

}  // namespace Engine
