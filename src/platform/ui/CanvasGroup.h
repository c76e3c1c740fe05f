// CanvasGroup: an opacity and input group over an element and everything under it. alpha is
// multiplied down the tree (a group at 0.5 under a group at 0.5 draws at 0.25); interactable
// false makes every button and slider under it non-interactable; blocksRaycasts false makes
// every graphic under it invisible to the raycast (touches go to what lies behind).
// ignoreParentGroups stops the groups above from applying. Used by popups, fades, tweens,
// the Animator ("alpha" tracks) and the UiRenderer.
#pragma once

#include "platform/scene/Component.h"

namespace Engine {

class GameObject;

class CanvasGroup final : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  template <class V>
  void VisitFields(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }
  ENGINE_SERIALIZED_FIELDS(Component)

  // The product of the enabled groups' alpha at and above the object (1 with none).
  static float GroupAlpha(const GameObject& object);
  // False when an enabled group at or above the object has interactable false.
  static bool GroupsAllowInteraction(const GameObject& object);
  // False when an enabled group at or above the object has blocksRaycasts false.
  static bool GroupsAllowRaycast(const GameObject& object);
};

}  // namespace Engine
