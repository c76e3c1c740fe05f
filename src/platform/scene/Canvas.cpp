/*
 * Maps between screen pixels, canvas units and world points, and sizes root canvases to the
 * screen. Everything rests on scaleFactor, the number of pixels per canvas unit, taken from an
 * enabled camera or else from the scaler. Update compares the screen size and factor with the
 * values Refresh last stored, and calls Refresh when one differs. The static conversions go
 * through the topmost canvas above an object, then through the rectangles' own transforms.
 */
#include "platform/scene/Canvas.h"

#include <cmath>

#include "platform/scene/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace Engine {

void RegisterSceneComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Canvas>("Canvas");
  r.Register<CanvasScaler>("CanvasScaler");
  r.Register<Camera>("Camera");
}

namespace {
// The topmost canvas at or above the object: the one that maps the screen.
const Canvas* RootCanvasOf(const GameObject& object) {
  const Canvas* found = nullptr;
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

struct ScreenSize {
  float w, h;
};
ScreenSize ScreenOf(const GameObject& o) {
  const Application& app = o.manager().app();
  return {static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())};
}
}  // namespace

// Each path gives a positive factor, so callers can divide by it. A camera of size 5 on a
// 1080-pixel-high screen gives 1080 / 10 = 108.
float Canvas::scaleFactor() const {
  if (const Camera* camera = gameObject()->GetComponent<Camera>();
      camera && camera->enabled() && camera->orthographicSize > 0) {
    const ScreenSize s = ScreenOf(*gameObject());
    if (s.h > 0) return s.h / (2 * camera->orthographicSize);
  }
  const CanvasScaler* scaler = gameObject()->GetComponent<CanvasScaler>();
  if (!scaler || !scaler->scaleWithScreenSize) return 1;
  ScreenSize s = ScreenOf(*gameObject());
  Vector2 ref = scaler->referenceResolution;
  if (ref.x <= 0 || ref.y <= 0 || s.w <= 0 || s.h <= 0) return 1;
  float match = std::fmin(1.0f, std::fmax(0.0f, scaler->matchWidthOrHeight));
  // Blends the two ratios as logarithms, so doubling and halving weigh the same. Ratios of 2 and 8
  // with match 0.5 give logs 1 and 3, blended to 2, hence a factor of 4.
  float logW = std::log2(s.w / ref.x);
  float logH = std::log2(s.h / ref.y);
  return std::exp2(logW + (logH - logW) * match);
}

Vector2 Canvas::canvasSize() const {
  ScreenSize s = ScreenOf(*gameObject());
  float f = scaleFactor();
  return {s.w / f, s.h / f};
}

void Canvas::Refresh() {
  const Application& app = gameObject()->manager().app();
  // Stored before the nested-canvas return below; otherwise Update would find a difference on
  // every call for a nested canvas.
  _lastWidth = app.screenWidth();
  _lastHeight = app.screenHeight();
  _lastFactor = scaleFactor();
  // Only a root canvas follows the screen; a nested canvas is laid out by its parent.
  GameObject* parent = gameObject()->parent();
  if (parent && RootCanvasOf(*parent)) return;
  RectTransform& rt = rectTransform();
  // Centred anchors and pivot put the canvas origin mid-screen, as ScreenToCanvas assumes.
  rt.SetAnchorMin({0.5f, 0.5f});
  rt.SetAnchorMax({0.5f, 0.5f});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta(canvasSize());
}

void Canvas::Update() {
  const Application& app = gameObject()->manager().app();
  // A new screen size, or a camera that was resized, enabled or disabled.
  if (app.screenWidth() != _lastWidth || app.screenHeight() != _lastHeight || scaleFactor() != _lastFactor)
    Refresh();
}

// Moves the origin from the top-left corner to the centre and turns y upwards. On 1920×1080 with
// factor 2, the point (1920, 0) becomes (480, 270).
Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
  ScreenSize s = ScreenOf(*gameObject());
  float f = scaleFactor();
  return {(screen.x - s.w / 2) / f, (s.h / 2 - screen.y) / f};
}

Vector2 Canvas::CanvasToScreen(Vector2 canvas) const {
  ScreenSize s = ScreenOf(*gameObject());
  float f = scaleFactor();
  return {canvas.x * f + s.w / 2, s.h / 2 - canvas.y * f};
}

// Finds the nearest canvas, whereas the conversions below use the topmost one.
Canvas* Canvas::Of(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

Vector2 Canvas::ScreenToWorld(const GameObject& context, Vector2 screen) {
  if (const Canvas* c = RootCanvasOf(context)) return c->rectTransform().TransformPoint(c->ScreenToCanvas(screen));
  // Without a canvas one world unit is one pixel, measured from the screen's centre.
  ScreenSize s = ScreenOf(context);
  return {screen.x - s.w / 2, s.h / 2 - screen.y};
}

Vector2 Canvas::WorldToScreen(const GameObject& context, Vector2 world) {
  if (const Canvas* c = RootCanvasOf(context)) return c->CanvasToScreen(c->rectTransform().InverseTransformPoint(world));
  ScreenSize s = ScreenOf(context);
  return {world.x + s.w / 2, s.h / 2 - world.y};
}

// When this answers false, *local is not written. A null local is allowed and leaves just the
// test.
bool Canvas::ScreenToLocal(const RectTransform& rect, Vector2 screen, Vector2* local) {
  Vector2 world = ScreenToWorld(*rect.gameObject(), screen);
  Vector2 back = rect.InverseTransformPoint(world);
  // A degenerate transform answers the origin for every point: report it.
  if (rect.lossyScale().x == 0 || rect.lossyScale().y == 0) return false;
  if (local) *local = back;
  return true;
}

Vector2 Canvas::LocalToScreen(const RectTransform& rect, Vector2 local) {
  return WorldToScreen(*rect.gameObject(), rect.TransformPoint(local));
}

// The test is made in the rectangle's own space, so its rotation and scale are accounted for; a
// rectangle with zero scale contains no point.
bool Canvas::ContainsScreenPoint(const RectTransform& rect, Vector2 screen) {
  Vector2 local;
  if (!ScreenToLocal(rect, screen, &local)) return false;
  return rect.rect().Contains(local);
}

Vector2 Canvas::CenterOnScreen(const RectTransform& rect) { return LocalToScreen(rect, rect.rect().center()); }

}  // namespace Engine
