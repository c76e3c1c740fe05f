// Layout groups and the content size fitter.
// HorizontalLayoutGroup / VerticalLayoutGroup place their active children (those not ignoring
// layout) in a row or a column inside the padding, with spacing between them:
// - along the axis, a child's slot is its preferred size (with childControl the sizes come from
//   its layout element; without, its current size), plus a share of the spare room by
//   flexible size (childForceExpand gives every child a flexible size of at least 1); when
//   nothing is flexible the row as a whole is placed by childAlignment;
// - across the axis, with childControl a child gets its preferred size (the inner size with
//   childForceExpand); it is placed inside the inner size by childAlignment;
// - without childControl a child keeps its size and sits in its slot by childAlignment.
// Children are anchored at the group's top-left corner (anchors and their pivot kept).
// ContentSizeFitter sizes its own element to its preferred (or minimum) size on each axis it
// fits (a text's laid-out size, a layout group's content).
// LayoutRebuilder::ForceRebuildLayoutImmediate(object) lays out the object's subtree now,
// children before parents; groups and fitters also run it themselves in LateUpdate when no
// group or fitter above them will.
#pragma once

#include "platform/render/TextLayout.h"
#include "platform/scene/Component.h"
#include "platform/ui/EnumJson.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"

namespace Engine {

class GameObject;

struct Padding {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  template <class V>
  void VisitFields(V& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
  }
};

class LayoutGroup : public Component, public ILayoutElement {
 public:
  Padding padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool reverseArrangement = false;

  template <class V>
  void VisitFields(V& v) {
    v("padding", padding);
    v("spacing", spacing);
    v("childAlignment", childAlignment);
    v("childControlWidth", childControlWidth);
    v("childControlHeight", childControlHeight);
    v("childForceExpandWidth", childForceExpandWidth);
    v("childForceExpandHeight", childForceExpandHeight);
    v("reverseArrangement", reverseArrangement);
  }
  ENGINE_SERIALIZED_FIELDS(Component)

  // Places the children now (their own layout first is the rebuilder's job).
  void SetLayout();

  float minWidth() const override { return Sizes(0).min; }
  float preferredWidth() const override { return Sizes(0).preferred; }
  float flexibleWidth() const override { return Sizes(0).flexible; }
  float minHeight() const override { return Sizes(1).min; }
  float preferredHeight() const override { return Sizes(1).preferred; }
  float flexibleHeight() const override { return Sizes(1).flexible; }

 protected:
  explicit LayoutGroup(bool vertical) : _vertical(vertical) {}
  void LateUpdate() override;

 private:
  LayoutSizes Sizes(int axis) const;
  LayoutSizes ChildSizes(const GameObject& child, int axis) const;
  bool _vertical;
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(false) {}
  template <class V>
  void VisitFields(V&) {}
  ENGINE_SERIALIZED_FIELDS(LayoutGroup)
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(true) {}
  template <class V>
  void VisitFields(V&) {}
  ENGINE_SERIALIZED_FIELDS(LayoutGroup)
};

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
ENGINE_JSON_ENUM(FitMode, {{FitMode::Unconstrained, "Unconstrained"},
                           {FitMode::MinSize, "MinSize"},
                           {FitMode::PreferredSize, "PreferredSize"}})

class ContentSizeFitter : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  template <class V>
  void VisitFields(V& v) {
    v("horizontalFit", horizontalFit);
    v("verticalFit", verticalFit);
  }
  ENGINE_SERIALIZED_FIELDS(Component)

  void SetLayoutHorizontal();
  void SetLayoutVertical();

 protected:
  void LateUpdate() override;
};

namespace LayoutRebuilder {
void ForceRebuildLayoutImmediate(GameObject& root);
}

}  // namespace Engine

ENGINE_JSON_ENUM_NAME(Engine::FitMode)
