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

PixelRect UiRenderer::ScreenBounds(const GameObject& object) {
  const RectTransform& rt = object.rectTransform();
  const Rect r = rt.rect();
  const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int i = 0; i < 4; ++i) {
    const Vector2 s = Canvas::LocalToScreen(rt, corners[i]);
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
  for (const UiLayer& layer : _layers) Walk(*layer.root, layer.alpha, true, list);
  list.Finish();
}

void UiRenderer::RenderFrame(Renderer& renderer, PixelSize viewport, Color clearColor) {
  if (TextDrawer* text = Ui().textDrawer) text->BeginFrame();
  Build(_list);
  renderer.Render(_list, viewport, clearColor);
}

void UiRenderer::Walk(GameObject& object, float alpha, bool layerRoot, DrawList& list) {
  if (!object.activeSelf() || object.IsDestroyed()) return;
  if (!layerRoot && IsLayerRoot(object)) return;  // drawn as its own layer
  for (auto& c : object.components()) {
    auto* g = dynamic_cast<const CanvasGroup*>(c.get());
    if (!g || !g->enabled()) continue;
    alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
  }
  if (!(alpha > 0)) return;  // nothing under a fully transparent group shows
  DrawGraphics(object, alpha, list);
  if (object.childCount() == 0) return;
  const bool clip = ClipsChildren(object);
  if (clip) {
    list.PushClip(ScreenBounds(object));
    ++_stats.clips;
  }
  for (auto& child : object.children()) Walk(*child, alpha, false, list);
  if (clip) list.PopClip();
}

void UiRenderer::DrawGraphics(GameObject& object, float alpha, DrawList& list) {
  const Mask* mask = object.GetComponent<Mask>();
  const bool hideOwn = mask && mask->enabled() && !mask->showMaskGraphic;
  bool mapped = false;
  UiDrawContext ctx;
  for (auto& c : object.components()) {
    auto* graphic = dynamic_cast<Graphic*>(c.get());
    if (!graphic || !graphic->enabled() || graphic->IsDestroyed() || hideOwn) continue;
    Color color = MultiplyColors(graphic->color, graphic->tint());
    color.a *= alpha;
    if (!(color.a > 0)) continue;
    if (!mapped) {
      // The element's local pixel space (origin at the pivot, y down) mapped to the screen by
      // three points of the one screen conversion.
      const RectTransform& rt = object.rectTransform();
      const Rect r = rt.rect();
      const Vector2 o = Canvas::LocalToScreen(rt, {0, 0});
      const Vector2 ex = Canvas::LocalToScreen(rt, {1, 0}) - o;
      const Vector2 ey = Canvas::LocalToScreen(rt, {0, -1}) - o;
      ctx.list = &list;
      ctx.localRect = {r.x, -(r.y + r.height), r.width, r.height};
      ctx.origin = o;
      ctx.axisX = ex;
      ctx.axisY = ey;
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
