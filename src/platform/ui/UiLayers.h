// The UI tree in draw order, shared by the UiRenderer (which draws front to back in this order)
// and the raycast (which searches it back to front). A layer is a root object of the loaded
// scene or of the kept objects (ordered by its Canvas's sortingOrder, 0 without one) or a
// subtree lifted out by OverrideSorting. Layers are stably sorted by order: equal orders keep
// scene roots first, then kept roots, each in their sibling order, and a lifted subtree after
// the layer it came from.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace Engine {

class GameObject;
class RectTransform;

struct UiLayer {
  GameObject* root = nullptr;
  int order = 0;
  float alpha = 1;              // product of the group alphas above a lifted subtree
  bool raycastBlocked = false;  // a group above a lifted subtree has blocksRaycasts false
};

// What the walks need to know of one element, found in one pass over its components.
class Graphic;
class CanvasGroup;
struct UiNode {
  static constexpr int kMaxGraphics = 4;
  const Graphic* graphics[kMaxGraphics] = {};
  int graphicCount = 0;
  float groupAlpha = 1;           // product of its own enabled groups
  bool resetsAlpha = false;       // a group that ignores its parents
  bool blocksRaycasts = true;     // false when an own group stops raycasts
  bool unblocksRaycasts = false;  // a group that ignores its parents and blocks
  bool clips = false;             // Mask or RectMask2D
  bool hidesOwnGraphic = false;   // a Mask with showMaskGraphic false
  bool lifted = false;            // OverrideSorting
};
void InspectUiNode(const GameObject& object, UiNode& out);

// Fills out (cleared first) with the layers of the current scene manager.
void CollectUiLayers(std::vector<UiLayer>& out);

// The object lifts its subtree into a layer of its own (an enabled OverrideSorting, not root).
bool IsLayerRoot(const GameObject& object);
// The object clips its subtree (an enabled Mask or RectMask2D).
bool ClipsChildren(const GameObject& object);

// Raycasts. The top-most raycast target (an enabled Graphic with raycastTarget) under the
// screen point, skipping inactive objects, graphics under a CanvasGroup with blocksRaycasts
// false, and points outside a clipping ancestor; none when nothing is hit.
GameObject* RaycastTop(Vector2 screen);
// Every raycast target under the point, top-most first.
void RaycastAll(Vector2 screen, std::vector<GameObject*>& hits);

}  // namespace Engine
