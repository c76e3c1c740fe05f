// UiRenderer: the bridge from the UI tree to the renderer. Each render phase it walks the
// layers of the loaded scene and the kept objects (UiLayers.h: root canvases by sortingOrder,
// OverrideSorting subtrees) in sibling order and fills a DrawList:
// - every active element's enabled Graphic (Image in all its modes, RawImage, Text) draws
//   with colour × transition tint × the alpha of every CanvasGroup above it, in screen pixels
//   through the scene module's one conversion (Canvas::LocalToScreen), so canvas scaling,
//   element scale and rotation all apply;
// - a graphic with a material override draws with that material;
// - a Mask or RectMask2D clips its subtree to its screen rectangle (nested clips intersect);
// - elements whose group alpha is 0 draw nothing (their subtree is skipped).
// Sprites and textures resolve through the AssetResolver (Image, RawImage). Main thread only.
// Budget: a steady frame does not allocate (the list and the scratch mesh keep their capacity).
#pragma once

#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/ImageGeometry.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiLayers.h"

namespace Engine {

class GameObject;
class Renderer;

class UiRenderer {
 public:
  struct Stats {
    int graphics = 0;  // graphics drawn
    int clips = 0;     // clip rectangles pushed
    int layers = 0;
  };

  // Clears the list and fills it with the current UI; the list is finished.
  void Build(DrawList& list);
  // One frame: glyph cache bookkeeping, Build into the owned list, and the renderer's Render.
  void RenderFrame(Renderer& renderer, PixelSize viewport, Color clearColor);

  const Stats& stats() const { return _stats; }
  const DrawList& list() const { return _list; }

  // The element's rectangle on screen as a bounding box of its corners (pixels, y down).
  static PixelRect ScreenBounds(const GameObject& object);

 private:
  void Walk(GameObject& object, float alpha, bool layerRoot, DrawList& list);
  void DrawGraphics(GameObject& object, const UiNode& node, float alpha, DrawList& list);

  // The current layer's world -> screen map (affine: the canvas's transform and its scale).
  Vector2 _worldOrigin;
  Vector2 _worldX{1, 0};
  Vector2 _worldY{0, -1};
  Vector2 WorldToScreen(Vector2 w) const { return _worldOrigin + _worldX * w.x + _worldY * w.y; }

  DrawList _list;
  Mesh _scratch;
  std::vector<UiLayer> _layers;
  Stats _stats;
};

}  // namespace Engine
