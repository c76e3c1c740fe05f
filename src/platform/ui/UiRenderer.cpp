/*
 * Turns the UI layers into a DrawList each frame and passes it to the renderer. Build sets the
 * world-to-screen mapping of a layer before walking it, because DrawGraphics depends on that
 * mapping. Walk goes parent first, carrying the group alpha down and clipping the children, and
 * DrawGraphics gives each visible graphic a context with its colour and screen mapping.
 */
#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/render/TextDrawer.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/UiServices.h"

namespace Engine {

// Answers the axis-aligned box around all four corners, so a rotated element gets a larger one: a
// 10 x 10 square turned by 45 degrees gives about 14.1 x 14.1 at scale 1.
PixelRect UiRenderer::ScreenBounds(const GameObject& object) {
  const RectTransform& rt = object.rectTransform();
  const Rect r = rt.rect();
  const Vector2 corners[4] = {
      {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int i = 0; i < 4; ++i) {
    const Vector2 s = Canvas::LocalToScreen(rt, corners[i]);
    // The first corner seeds the box; starting from zeros would stretch it to the screen origin.
    if (i == 0) {
      x0 = x1 = s.x;
      y0 = y1 = s.y;
      continue;
    }
    x0 = std::min(x0, s.x);
    x1 = std::max(x1, s.x);
    y0 = std::min(y0, s.y);
    y1 = std::max(y1, s.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void UiRenderer::Build(DrawList& list) {
  list.Clear();
  _stats = {};
  CollectUiLayers(_layers);
  _stats.layers = static_cast<int>(_layers.size());
  for (const UiLayer& layer : _layers) {
    // One screen conversion per layer; elements map their local points to world space.
    _worldOrigin = Canvas::WorldToScreen(*layer.root, {0, 0});
    // Subtracting the origin leaves the screen step of one world unit: (402, 300) less (400, 300)
    // is (2, 0).
    _worldX = Canvas::WorldToScreen(*layer.root, {1, 0}) - _worldOrigin;
    _worldY = Canvas::WorldToScreen(*layer.root, {0, 1}) - _worldOrigin;
    Walk(*layer.root, layer.alpha, true, list);
  }
  list.Finish();
}

void UiRenderer::RenderFrame(Renderer& renderer, PixelSize viewport, Color clearColor) {
  // Has to precede Build, since textures upload through Ui().renderer while being drawn. A
  // renderer already registered is kept.
  if (!Ui().renderer) Ui().renderer = &renderer;
  if (TextDrawer* text = Ui().textDrawer) text->BeginFrame();
  Build(_list);
  renderer.Render(_list, viewport, clearColor);
}

void UiRenderer::Walk(GameObject& object, float alpha, bool layerRoot, DrawList& list) {
  if (!object.activeSelf() || object.IsDestroyed()) return;
  UiNode node;
  InspectUiNode(object, node);
  if (!layerRoot && node.lifted) return;  // drawn as its own layer
  // An inherited 0.5 and an own 0.8 give 0.4, or 0.8 when the group ignores its parents.
  alpha = node.resetsAlpha ? node.groupAlpha : alpha * node.groupAlpha;
  if (!(alpha > 0)) return;  // nothing under a fully transparent group shows
  // Drawn before the clip is pushed, so an element's own graphics lie beneath its children and are
  // not cut by its own clip.
  if (node.graphicCount > 0 && !node.hidesOwnGraphic) DrawGraphics(object, node, alpha, list);
  if (object.childCount() == 0) return;
  const bool clip = node.clips;
  if (clip) {
    list.PushClip(ScreenBounds(object));
    ++_stats.clips;
  }
  // Nothing may return between the push and the pop, or the clip would stay on for later elements.
  for (auto& child : object.children()) Walk(*child, alpha, false, list);
  if (clip) list.PopClip();
}

void UiRenderer::DrawGraphics(GameObject& object, const UiNode& node, float alpha, DrawList& list) {
  // The mapping is worked out for the first visible graphic and shared by the rest, so fully
  // transparent elements skip it.
  bool mapped = false;
  UiDrawContext ctx;
  for (int i = 0; i < node.graphicCount; ++i) {
    // The node holds the object's own graphics; drawing changes them (layouts, caches).
    auto* graphic = const_cast<Graphic*>(node.graphics[i]);
    Color color = MultiplyColors(graphic->color, graphic->tint());
    color.a *= alpha;
    if (!(color.a > 0)) continue;
    if (!mapped) {
      // The element's local pixel space (origin at the pivot, y down) mapped to the screen
      // through three of its points.
      const RectTransform& rt = object.rectTransform();
      const Rect r = rt.rect();
      const Vector2 o = WorldToScreen(rt.TransformPoint({0, 0}));
      const Vector2 ex = WorldToScreen(rt.TransformPoint({1, 0})) - o;
      const Vector2 ey = WorldToScreen(rt.TransformPoint({0, -1})) - o;
      ctx.list = &list;
      // Flips y: with r.y = -20 and height 30 the top edge is 10 above the pivot, so the local top
      // is -10.
      ctx.localRect = {r.x, -(r.y + r.height), r.width, r.height};
      ctx.origin = o;
      ctx.axisX = ex;
      ctx.axisY = ey;
      // The length of the x axis, which rotation leaves unchanged: (3, 4) gives 5.
      ctx.pixelScale = std::sqrt(ex.x * ex.x + ex.y * ex.y);
      ctx.scratch = &_scratch;
      mapped = true;
    }
    ctx.color = color;
    ctx.material = graphic->material();
    graphic->Draw(ctx);
    ++_stats.graphics;
  }
}

}  // namespace Engine
