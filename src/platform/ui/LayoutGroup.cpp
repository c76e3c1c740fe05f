/*
 * Arranges the children of layout groups and fits elements to their content. Sizes adds the
 * children up along the main axis and takes the largest across it; SetLayout shares out the
 * group's current size from those totals and writes the child rectangles. Both rely on ChildSizes,
 * so the slots match the totals. In LateUpdate a group or fitter with another one above it leaves
 * the rebuild to that one, whose pass covers the whole active subtree.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "platform/scene/GameObject.h"

namespace Engine {

namespace {

// Fraction of the spare room before the content: horizontal 0 left .. 1 right, vertical 0 top
// .. 1 bottom.
float AlignFraction(TextAnchor a, int axis) {
  // The remainder picks the column and the quotient the row: value 5 is column 2, row 1, so 1
  // horizontally and 0.5 vertically.
  const int i = static_cast<int>(a);
  return axis == 0 ? static_cast<float>(i % 3) * 0.5f : static_cast<float>(i / 3) * 0.5f;
}

float Along(Vector2 v, int axis) {
  return axis == 0 ? v.x : v.y;
}

// Anchors the child at the group's left (x) or top (y) edge, `pos` from that edge, with `size`
// along the axis (size < 0 keeps the current size).
void SetChildAlongAxis(GameObject& child, int axis, float pos, float size) {
  RectTransform& r = child.rectTransform();
  const Vector2 current = r.size();
  if (size < 0) size = Along(current, axis);
  Vector2 amin = r.anchorMin(), amax = r.anchorMax(), sd = r.sizeDelta(), ap = r.anchoredPosition();
  const Vector2 pivot = r.pivot();
  if (axis == 0) {
    // With both anchors on one edge, sizeDelta is the size itself and the position is the pivot's:
    // pos 10, size 40, pivot 0.5 gives 30.
    amin.x = amax.x = 0;
    sd.x = size;
    ap.x = pos + size * pivot.x;
  } else {
    amin.y = amax.y = 1;
    sd.y = size;
    // Anchored y runs upwards from the top edge, hence the minus signs: pos 10, size 40, pivot 0.5
    // gives -30.
    ap.y = -pos - size * (1 - pivot.y);
  }
  r.SetAnchorMin(amin);
  r.SetAnchorMax(amax);
  r.SetSizeDelta(sd);
  r.SetAnchoredPosition(ap);
}

void LayoutChildren(const GameObject& group, std::vector<GameObject*>& out, bool reverse) {
  out.clear();
  for (auto& c : group.children())
    if (LayoutUtility::TakesPartInLayout(*c)) out.push_back(c.get());
  if (reverse) std::reverse(out.begin(), out.end());
}

template <class T>
T* EnabledOn(const GameObject& o) {
  for (auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->enabled() && !c->IsDestroyed()) return t;
  return nullptr;
}

bool ControlledFromAbove(const GameObject& o) {
  // Looks past the direct parent, so a plain element between two groups doesn't make the inner one
  // start its own rebuild.
  for (const GameObject* p = o.parent(); p; p = p->parent())
    if (EnabledOn<LayoutGroup>(*p) || EnabledOn<ContentSizeFitter>(*p)) return true;
  return false;
}

}  // namespace

LayoutSizes LayoutGroup::ChildSizes(const GameObject& child, int axis) const {
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  LayoutSizes s;
  if (control) {
    s = LayoutUtility::GetSizes(child, axis);
  } else {
    // A child whose size isn't controlled counts with its current size, and with min equal to
    // preferred its slot can't shrink.
    s.min = s.preferred = Along(child.rectTransform().size(), axis);
    s.flexible = 0;
  }
  // Also applies to uncontrolled children: their slot grows, but they keep their own size and are
  // aligned inside it.
  if (expand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

LayoutSizes LayoutGroup::Sizes(int axis) const {
  std::vector<GameObject*> children;
  // Sums and maxima don't depend on order, so reverseArrangement is left out here.
  LayoutChildren(*gameObject(), children, false);
  const bool main = (axis == 1) == _vertical;
  const float pad = axis == 0 ? static_cast<float>(padding.left + padding.right)
                              : static_cast<float>(padding.top + padding.bottom);
  LayoutSizes total;
  for (GameObject* c : children) {
    const LayoutSizes s = ChildSizes(*c, axis);
    if (main) {
      total.min += s.min;
      total.preferred += s.preferred;
      total.flexible += s.flexible;
    } else {
      total.min = std::max(total.min, s.min);
      total.preferred = std::max(total.preferred, s.preferred);
      total.flexible = std::max(total.flexible, s.flexible);
    }
  }
  if (main && children.size() > 1) {
    const float gaps = spacing * static_cast<float>(children.size() - 1);
    total.min += gaps;
    total.preferred += gaps;
  }
  total.min += pad;
  total.preferred += pad;
  return total;
}

void LayoutGroup::SetLayout() {
  if (!gameObject()) return;
  std::vector<GameObject*> children;
  LayoutChildren(*gameObject(), children, reverseArrangement);
  if (children.empty()) return;
  const Vector2 size = rectTransform().size();
  // Width goes first, so child heights are measured with the new widths already set.
  for (int axis = 0; axis < 2; ++axis) {
    const bool main = (axis == 1) == _vertical;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float padStart = axis == 0 ? static_cast<float>(padding.left) : static_cast<float>(padding.top);
    const float padTotal = axis == 0 ? static_cast<float>(padding.left + padding.right)
                                     : static_cast<float>(padding.top + padding.bottom);
    const float full = Along(size, axis);
    const float inner = full - padTotal;
    const float align = AlignFraction(childAlignment, axis);
    if (main) {
      const LayoutSizes total = Sizes(axis);
      float lerp = 1;
      // Total min 100, preferred 200 and a size of 150 give 0.5, so each slot lies halfway between
      // its min and preferred. The totals include padding and gaps, so they are compared with
      // full, not inner. Equal totals would divide by zero.
      if (total.min != total.preferred)
        lerp = std::clamp((full - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
      float flexMultiplier = 0;
      if (full > total.preferred && total.flexible > 0)
        flexMultiplier = (full - total.preferred) / total.flexible;
      float pos = padStart;
      // Flexible slots use up the spare room, so alignment shifts the content only when there are
      // none.
      if (total.flexible == 0 && total.preferred < full) pos += (full - total.preferred) * align;
      for (GameObject* c : children) {
        const LayoutSizes s = ChildSizes(*c, axis);
        // In a group smaller than the total min, slots stay at their min and run past the edge.
        const float slot = s.min + (s.preferred - s.min) * lerp + s.flexible * flexMultiplier;
        if (control) {
          SetChildAlongAxis(*c, axis, pos, slot);
        } else {
          const float own = Along(c->rectTransform().size(), axis);
          SetChildAlongAxis(*c, axis, pos + (slot - own) * align, -1);
        }
        pos += slot + spacing;
      }
    } else {
      for (GameObject* c : children) {
        const LayoutSizes s = ChildSizes(*c, axis);
        // With inner 100, min 20 and preferred 60 the child gets 60, or 100 if it is flexible.
        // std::clamp needs an upper bound no lower than min, which the inner std::max and GetSizes
        // ensure.
        const float required =
            std::clamp(inner, s.min, s.flexible > 0 ? std::max(s.min, inner) : s.preferred);
        const float start = padStart + (inner - required) * align;
        if (control) {
          SetChildAlongAxis(*c, axis, start, required);
        } else {
          const float own = Along(c->rectTransform().size(), axis);
          SetChildAlongAxis(*c, axis, start + (required - own) * align, -1);
        }
      }
    }
  }
}

void LayoutGroup::LateUpdate() {
  if (!ControlledFromAbove(*gameObject())) LayoutRebuilder::ForceRebuildLayoutImmediate(*gameObject());
}

void ContentSizeFitter::SetLayoutHorizontal() {
  if (horizontalFit == FitMode::Unconstrained || !gameObject()) return;
  const LayoutSizes s = LayoutUtility::GetSizes(*gameObject(), 0);
  RectTransform& r = rectTransform();
  r.SetSize({horizontalFit == FitMode::MinSize ? s.min : s.preferred, r.size().y});
}

void ContentSizeFitter::SetLayoutVertical() {
  if (verticalFit == FitMode::Unconstrained || !gameObject()) return;
  const LayoutSizes s = LayoutUtility::GetSizes(*gameObject(), 1);
  RectTransform& r = rectTransform();
  r.SetSize({r.size().x, verticalFit == FitMode::MinSize ? s.min : s.preferred});
}

void ContentSizeFitter::LateUpdate() {
  const GameObject& o = *gameObject();
  // A group on the same object starts the rebuild, and Pass runs this fitter as part of it.
  if (EnabledOn<LayoutGroup>(o) || ControlledFromAbove(o)) return;
  LayoutRebuilder::ForceRebuildLayoutImmediate(*gameObject());
}

namespace LayoutRebuilder {

namespace {
void Pass(GameObject& o) {
  if (!o.activeSelf()) return;
  // Children go first, so their fitted sizes are in place when this element is measured. The
  // fitter then runs before the group, which shares out the size just set.
  for (auto& c : o.children()) Pass(*c);
  if (auto* fitter = EnabledOn<ContentSizeFitter>(o)) {
    fitter->SetLayoutHorizontal();
    fitter->SetLayoutVertical();
  }
  if (auto* group = EnabledOn<LayoutGroup>(o)) group->SetLayout();
}
}  // namespace

void ForceRebuildLayoutImmediate(GameObject& root) {
  // Two passes: a group that sizes its children in the first lets them lay out their own
  // children at the new size in the second.
  Pass(root);
  Pass(root);
}

}  // namespace LayoutRebuilder

}  // namespace Engine
