// Layout sizes: ILayoutElement is what a layout group or a content size fitter asks of a child
// (minimum, preferred and flexible sizes); Image and Text answer from their sprite and text,
// layout groups from their children, and the LayoutElement component overrides any of them
// (a value below 0 leaves it to the others) or takes the child out of layout (ignoreLayout).
// LayoutUtility combines them for one element.
#pragma once

#include "platform/scene/Component.h"

namespace Engine {

class GameObject;

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual float minWidth() const { return 0; }
  virtual float preferredWidth() const { return 0; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return 0; }
  virtual float preferredHeight() const { return 0; }
  virtual float flexibleHeight() const { return -1; }
};

class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;

  template <class V>
  void VisitFields(V& v) {
    v("ignoreLayout", ignoreLayout);
    v("minWidth", minWidth);
    v("minHeight", minHeight);
    v("preferredWidth", preferredWidth);
    v("preferredHeight", preferredHeight);
    v("flexibleWidth", flexibleWidth);
    v("flexibleHeight", flexibleHeight);
  }
  ENGINE_SERIALIZED_FIELDS(Component)
};

struct LayoutSizes {
  float min = 0;
  float preferred = 0;
  float flexible = 0;
};

namespace LayoutUtility {
// axis 0: width, 1: height. Preferred is at least min; flexible is at least 0.
LayoutSizes GetSizes(const GameObject& object, int axis);
// The element takes part in its parent's layout: active and not ignoring layout.
bool TakesPartInLayout(const GameObject& object);
}  // namespace LayoutUtility

}  // namespace Engine
