// Graphic: the base of every drawn UI element (Image, RawImage, Text). It owns the colour, the
// raycast-target flag, a transition tint (set by buttons, not serialized) and an optional
// material override (the colour reveal's masked material). UiRenderer calls Draw in sibling
// order; the EventSystem's raycast asks IsRaycastLocationValid.
//
// UiDrawContext: what a graphic draws into. Meshes are built in the element's local pixel space
// (origin at the pivot, y down: localRect = {rect.x, -(rect.y + rect.height), w, h}); Submit maps
// their vertices to screen pixels (rotation and scale included) and adds them to the draw list.
#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Component.h"
#include "platform/scene/JsonTypes.h"

namespace Engine {

struct UiDrawContext {
  DrawList* list = nullptr;
  PixelRect localRect;   // the element's rectangle, local pixels (y down)
  Color color;           // colour × tint × the alpha of every CanvasGroup above
  float pixelScale = 1;  // screen pixels per local unit (sliced borders follow it)
  // Affine map local pixels (y down) -> screen pixels.
  Vector2 origin;
  Vector2 axisX{1, 0};
  Vector2 axisY{0, 1};
  Mesh* scratch = nullptr;                   // reusable mesh (no allocation in a steady frame)
  std::shared_ptr<const Material> material;  // the graphic's override, or none

  Vector2 ToScreen(float x, float y) const {
    return {origin.x + axisX.x * x + axisY.x * y, origin.y + axisX.y * x + axisY.y * y};
  }
  // Transforms the mesh's vertices to the screen in place, then adds it with the state (the
  // material override, when set, replaces the state's material).
  void Submit(const DrawState& state, Mesh& mesh) const;
};

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  template <class V>
  void VisitFields(V& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
  }
  ENGINE_SERIALIZED_FIELDS(Component)

  void SetAlpha(float alpha) { color.a = alpha; }
  // A colour multiplied into the drawn colour by transitions (buttons' colour tint).
  Color tint() const { return _tint; }
  void SetTint(Color tint) { _tint = tint; }

  // The material override; none draws with the default sprite shader.
  const std::shared_ptr<Material>& material() const { return _material; }
  void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

  // Adds the element's triangles (ctx.color is already final).
  virtual void Draw(UiDrawContext& ctx) = 0;
  // A raycast that found the point inside the rectangle asks this too (default: yes).
  virtual bool IsRaycastLocationValid(Vector2 screen) const {
    (void)screen;
    return true;
  }

 private:
  Color _tint{1, 1, 1, 1};
  std::shared_ptr<Material> _material;
};

}  // namespace Engine
