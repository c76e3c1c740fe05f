/*
 * Merges what the enabled components of one element ask for into a single set of sizes per axis.
 * Providers are combined by maximum first, then the values of a LayoutElement that are 0 or more
 * replace the merged ones, and the result is clamped last. Overrides wait until the loop ends, so
 * their place among the components doesn't matter.
 */
#include "platform/ui/LayoutElement.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace Engine {

namespace LayoutUtility {

LayoutSizes GetSizes(const GameObject& object, int axis) {
  LayoutSizes s;
  bool any = false;
  const LayoutElement* overrides = nullptr;
  for (auto& c : object.components()) {
    if (!c->enabled() || c->IsDestroyed()) continue;
    if (auto* le = dynamic_cast<const LayoutElement*>(c.get())) {
      // With several enabled LayoutElements, the last one in component order wins.
      overrides = le;
      continue;
    }
    auto* e = dynamic_cast<const ILayoutElement*>(c.get());
    if (!e) continue;
    const float mn = axis == 0 ? e->minWidth() : e->minHeight();
    const float pr = axis == 0 ? e->preferredWidth() : e->preferredHeight();
    const float fl = axis == 0 ? e->flexibleWidth() : e->flexibleHeight();
    // Several providers on one element: the largest of each value.
    s.min = any ? std::max(s.min, mn) : mn;
    s.preferred = any ? std::max(s.preferred, pr) : pr;
    s.flexible = any ? std::max(s.flexible, fl) : fl;
    any = true;
  }
  if (overrides) {
    const float mn = axis == 0 ? overrides->minWidth : overrides->minHeight;
    const float pr = axis == 0 ? overrides->preferredWidth : overrides->preferredHeight;
    const float fl = axis == 0 ? overrides->flexibleWidth : overrides->flexibleHeight;
    if (mn >= 0) s.min = mn;
    if (pr >= 0) s.preferred = pr;
    if (fl >= 0) s.flexible = fl;
  }
  s.min = std::max(0.0f, s.min);
  // A preferred size of 30 with a min overridden to 50 comes out as 50.
  s.preferred = std::max(s.min, s.preferred);
  s.flexible = std::max(0.0f, s.flexible);
  return s;
}

bool TakesPartInLayout(const GameObject& object) {
  if (!object.activeSelf() || object.IsDestroyed()) return false;
  auto* le = object.GetComponent<LayoutElement>();
  return !(le && le->enabled() && le->ignoreLayout);
}

}  // namespace LayoutUtility

}  // namespace Engine
