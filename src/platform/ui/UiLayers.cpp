#include "platform/ui/UiLayers.h"

#include <algorithm>

#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"

namespace Engine {

namespace {

template <class T>
const T* EnabledComponent(const GameObject& o) {
  for (auto& c : o.components())
    if (auto* t = dynamic_cast<const T*>(c.get()); t && c->enabled() && !c->IsDestroyed()) return t;
  return nullptr;
}

void FindLifted(GameObject& object, std::vector<UiLayer>& out) {
  for (auto& child : object.children()) {
    if (!child->activeSelf()) continue;
    if (auto* o = EnabledComponent<OverrideSorting>(*child)) {
      UiLayer layer;
      layer.root = child.get();
      layer.order = o->sortingOrder;
      layer.alpha = CanvasGroup::GroupAlpha(object);
      layer.raycastBlocked = !CanvasGroup::GroupsAllowRaycast(object);
      out.push_back(layer);
    }
    FindLifted(*child, out);
  }
}

void AddRoots(const Scene& scene, std::vector<UiLayer>& out) {
  for (auto& root : scene.roots()) {
    if (!root->activeSelf() || root->IsDestroyed()) continue;
    UiLayer layer;
    layer.root = root.get();
    if (auto* canvas = EnabledComponent<Canvas>(*root)) layer.order = canvas->sortingOrder;
    out.push_back(layer);
    FindLifted(*root, out);
  }
}

// Back-to-front search of one subtree; answers true when hits should stop (first hit wanted).
bool Search(GameObject& o, Vector2 screen, bool blocked, bool isLayerRoot, std::vector<GameObject*>* all,
            GameObject** top) {
  if (!o.activeSelf() || o.IsDestroyed()) return false;
  if (!isLayerRoot && IsLayerRoot(o)) return false;  // searched as its own layer
  for (auto& c : o.components()) {
    auto* g = dynamic_cast<const CanvasGroup*>(c.get());
    if (!g || !g->enabled()) continue;
    if (g->ignoreParentGroups) blocked = false;
    if (!g->blocksRaycasts) blocked = true;
  }
  const RectTransform& rt = o.rectTransform();
  if (ClipsChildren(o) && !Canvas::ContainsScreenPoint(rt, screen)) return false;
  const auto& children = o.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (Search(**it, screen, blocked, false, all, top)) return true;
  if (blocked) return false;
  for (auto& c : o.components()) {
    auto* graphic = dynamic_cast<const Graphic*>(c.get());
    if (!graphic || !graphic->enabled() || !graphic->raycastTarget || graphic->IsDestroyed()) continue;
    if (!Canvas::ContainsScreenPoint(rt, screen) || !graphic->IsRaycastLocationValid(screen)) continue;
    if (all) {
      all->push_back(&o);
      return false;
    }
    *top = &o;
    return true;
  }
  return false;
}

void Raycast(Vector2 screen, std::vector<GameObject*>* all, GameObject** top) {
  thread_local std::vector<UiLayer> layers;
  CollectUiLayers(layers);
  for (auto it = layers.rbegin(); it != layers.rend(); ++it)
    if (Search(*it->root, screen, it->raycastBlocked, true, all, top)) return;
}

}  // namespace

bool IsLayerRoot(const GameObject& object) {
  return object.parent() && EnabledComponent<OverrideSorting>(object) != nullptr;
}

bool ClipsChildren(const GameObject& object) {
  return EnabledComponent<Mask>(object) || EnabledComponent<RectMask2D>(object);
}

void CollectUiLayers(std::vector<UiLayer>& out) {
  out.clear();
  SceneManager& scenes = Scenes();
  AddRoots(scenes.activeScene(), out);
  AddRoots(scenes.keptObjects(), out);
  std::stable_sort(out.begin(), out.end(), [](const UiLayer& a, const UiLayer& b) { return a.order < b.order; });
}

GameObject* RaycastTop(Vector2 screen) {
  GameObject* top = nullptr;
  Raycast(screen, nullptr, &top);
  return top;
}

void RaycastAll(Vector2 screen, std::vector<GameObject*>& hits) {
  hits.clear();
  GameObject* top = nullptr;
  Raycast(screen, &hits, &top);
}

}  // namespace Engine
