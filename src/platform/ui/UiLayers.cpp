/*
 * Gathers the UI layers in draw order and finds what lies under a screen point. CollectUiLayers
 * lists the active roots and the subtrees lifted out of them, then sorts by order. A raycast walks
 * that list backwards and, inside a layer, tries later children first and the parent last, so the
 * first hit is the top-most. InspectUiNode condenses an element's components into the flags that
 * both this search and UiRenderer read, which keeps hit testing and drawing in agreement.
 */
#include "platform/ui/UiLayers.h"

#include <algorithm>
#include <typeinfo>

#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"

namespace Engine {

void InspectUiNode(const GameObject& object, UiNode& n) {
  n = UiNode{};
  for (auto& c : object.components()) {
    const Component* p = c.get();
    if (!p->enabled() || p->IsDestroyed()) continue;
    // Exact type checks first: they are much cheaper than a cast through the hierarchy.
    const std::type_info& t = typeid(*p);
    if (t == typeid(CanvasGroup)) {
      const auto* g = static_cast<const CanvasGroup*>(p);
      // Groups on one element multiply, so 0.5 and 0.4 give 0.2. A group that ignores its parents
      // instead replaces the alpha gathered so far and makes the walks drop the inherited one.
      if (g->ignoreParentGroups) {
        n.resetsAlpha = true;
        n.groupAlpha = g->alpha;
        n.unblocksRaycasts = g->blocksRaycasts;
      } else {
        n.groupAlpha *= g->alpha;
      }
      if (!g->blocksRaycasts) n.blocksRaycasts = false;
    } else if (t == typeid(Mask)) {
      n.clips = true;
      if (!static_cast<const Mask*>(p)->showMaskGraphic) n.hidesOwnGraphic = true;
    } else if (t == typeid(RectMask2D)) {
      n.clips = true;
    } else if (t == typeid(OverrideSorting)) {
      // A root is already a layer, so only an object with a parent can be lifted.
      n.lifted = object.parent() != nullptr;
    } else if (n.graphicCount < UiNode::kMaxGraphics) {
      const Graphic* g = t == typeid(Image)  ? static_cast<const Graphic*>(static_cast<const Image*>(p))
                         : t == typeid(Text) ? static_cast<const Graphic*>(static_cast<const Text*>(p))
                                             : dynamic_cast<const Graphic*>(p);
      // Graphics keep component order, which is also their drawing order; those beyond
      // kMaxGraphics are neither drawn nor hit.
      if (g) n.graphics[n.graphicCount++] = g;
    }
  }
}

namespace {

void FindLifted(GameObject& object, std::vector<UiLayer>& out) {
  UiNode n;
  for (auto& child : object.children()) {
    if (!child->activeSelf()) continue;
    if (child->components().empty() && child->children().empty()) continue;
    for (auto& c : child->components())
      if (typeid(*c) == typeid(OverrideSorting) && c->enabled() && !c->IsDestroyed()) {
        UiLayer layer;
        layer.root = child.get();
        layer.order = static_cast<const OverrideSorting*>(c.get())->sortingOrder;
        // Read from the parent, because the walk applies the child's own groups when it starts
        // there; reading them from the child would count its alpha twice.
        layer.alpha = CanvasGroup::GroupAlpha(object);
        layer.raycastBlocked = !CanvasGroup::GroupsAllowRaycast(object);
        out.push_back(layer);
        break;
      }
    // Continues below a lifted child as well, so nested lifted subtrees become layers of their
    // own, listed after the one that encloses them.
    FindLifted(*child, out);
  }
}

void AddRoots(const Scene& scene, std::vector<UiLayer>& out) {
  for (auto& root : scene.roots()) {
    if (!root->activeSelf() || root->IsDestroyed()) continue;
    UiLayer layer;
    layer.root = root.get();
    if (auto* canvas = root->GetComponent<Canvas>(); canvas && canvas->enabled())
      layer.order = canvas->sortingOrder;
    out.push_back(layer);
    FindLifted(*root, out);
  }
}

struct Search {
  Vector2 screen;
  Vector2 world;  // the screen point in the layer's world space
  // Null stops the search at the first hit; otherwise the hits are collected here and the search
  // goes on.
  std::vector<GameObject*>* all = nullptr;
  GameObject* top = nullptr;

  // Back to front; answers true when the search is over (the first hit, when one is wanted).
  bool Visit(GameObject& o, bool blocked, bool isLayerRoot) {
    if (!o.activeSelf() || o.IsDestroyed()) return false;
    const RectTransform& rt = o.rectTransform();
    const Vector3 scale = rt.localScale();
    if (scale.x == 0 || scale.y == 0) return false;  // a flattened subtree covers nothing
    UiNode n;
    InspectUiNode(o, n);
    if (n.lifted && !isLayerRoot) return false;  // searched as its own layer
    // A group that ignores its parents overrides the inherited state first; the next check comes
    // second so that any own group that stops raycasts still wins.
    if (n.resetsAlpha) blocked = !n.unblocksRaycasts;
    if (!n.blocksRaycasts) blocked = true;
    bool insideKnown = false, inside = false;
    // The inverse transform is done at most once per element, and not at all when neither clipping
    // nor a raycast target needs it.
    auto contains = [&] {
      if (!insideKnown) {
        inside = rt.rect().Contains(rt.InverseTransformPoint(world));
        insideKnown = true;
      }
      return inside;
    };
    if (n.clips && !contains()) return false;
    const auto& children = o.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (Visit(**it, blocked, false)) return true;
    // Tested only after the children, since a descendant whose group ignores its parents can still
    // be hit under a blocked element.
    if (blocked) return false;
    for (int i = 0; i < n.graphicCount; ++i) {
      const Graphic* g = n.graphics[i];
      if (!g->raycastTarget || !contains() || !g->IsRaycastLocationValid(screen)) continue;
      // One entry per object is enough, however many of its graphics are hit; false lets the
      // search continue behind it.
      if (all) {
        all->push_back(&o);
        return false;
      }
      top = &o;
      return true;
    }
    return false;
  }
};

void Raycast(Vector2 screen, Search& search) {
  // Reused between calls so that its storage is not allocated for each raycast.
  thread_local std::vector<UiLayer> layers;
  CollectUiLayers(layers);
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    // Converted per layer, because the mapping depends on the layer's root.
    search.world = Canvas::ScreenToWorld(*it->root, screen);
    if (search.Visit(*it->root, it->raycastBlocked, true)) return;
  }
}

}  // namespace

bool IsLayerRoot(const GameObject& object) {
  UiNode n;
  InspectUiNode(object, n);
  return n.lifted;
}

bool ClipsChildren(const GameObject& object) {
  UiNode n;
  InspectUiNode(object, n);
  return n.clips;
}

void CollectUiLayers(std::vector<UiLayer>& out) {
  out.clear();
  SceneManager& scenes = Scenes();
  AddRoots(scenes.activeScene(), out);
  AddRoots(scenes.keptObjects(), out);
  // Stability matters for equal orders: 0, 5, 0 becomes 0, 0, 5 with the two zeros still in the
  // order they were gathered.
  std::stable_sort(out.begin(), out.end(),
                   [](const UiLayer& a, const UiLayer& b) { return a.order < b.order; });
}

GameObject* RaycastTop(Vector2 screen) {
  Search search;
  search.screen = screen;
  Raycast(screen, search);
  return search.top;
}

void RaycastAll(Vector2 screen, std::vector<GameObject*>& hits) {
  hits.clear();
  Search search;
  search.screen = screen;
  search.all = &hits;
  Raycast(screen, search);
}

}  // namespace Engine
