#include "platform/ui/CanvasGroup.h"

#include "platform/scene/GameObject.h"

namespace Engine {

namespace {
// Calls visit(group) for each enabled group from the object upwards, stopping after a group that
// ignores its parents; visit answers false to stop early.
template <class F>
void WalkGroups(const GameObject& object, F&& visit) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (auto& c : o->components()) {
      auto* group = dynamic_cast<const CanvasGroup*>(c.get());
      if (!group || !group->enabled() || group->IsDestroyed()) continue;
      if (!visit(*group)) return;
      if (group->ignoreParentGroups) return;
    }
  }
}
}  // namespace

float CanvasGroup::GroupAlpha(const GameObject& object) {
  float a = 1;
  WalkGroups(object, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object) {
  bool allow = true;
  WalkGroups(object, [&](const CanvasGroup& g) {
    if (!g.interactable) allow = false;
    return allow;
  });
  return allow;
}

bool CanvasGroup::GroupsAllowRaycast(const GameObject& object) {
  bool allow = true;
  WalkGroups(object, [&](const CanvasGroup& g) {
    if (!g.blocksRaycasts) allow = false;
    return allow;
  });
  return allow;
}

}  // namespace Engine
