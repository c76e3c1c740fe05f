// Vertices for the image modes of the UI: simple, sliced (9-slice with borders) and filled
// (horizontal, vertical, radial 360). Pure functions from an element's screen rectangle and a
// sprite's frame to triangles, so they are tested without a GL context. The UI's Image component
// calls them and hands the result to the draw list.
//
// Conventions: the rectangle is in screen pixels (y down); "bottom" and "top" in the fill
// origins mean the bottom and top edges as the player sees them. Radial fills sweep in the
// rectangle's normalised square (as sprite fills usually do), so a fill amount of 0.25 covers a
// quarter of the area, whatever the aspect.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/RenderTypes.h"

namespace Engine {

// A sprite inside its texture: texture coordinates, size in pixels and 9-slice borders in pixels
// (left, bottom, right, top, as sprite sheets store them).
struct SpriteFrame {
  UvRect uv;
  float width = 0;
  float height = 0;
  float borderLeft = 0;
  float borderBottom = 0;
  float borderRight = 0;
  float borderTop = 0;

  bool HasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
  // A sprite of a sheet: its rectangle in texture pixels (top-left origin, y down) and borders.
  static SpriteFrame FromSheet(int textureWidth, int textureHeight, float x, float y, float w, float h,
                               float left = 0, float bottom = 0, float right = 0, float top = 0);
};

// Triangles ready for the draw list: indices refer to this mesh's own vertices.
struct Mesh {
  std::vector<DrawVertex> vertices;
  std::vector<uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  bool IsEmpty() const { return indices.empty(); }
  // Appends a quad given by its corners top-left, top-right, bottom-right, bottom-left.
  void AddQuad(const DrawVertex& tl, const DrawVertex& tr, const DrawVertex& br, const DrawVertex& bl);
};

// A 2D affine map of screen pixels: p' = (a·x + c·y + tx, b·x + d·y + ty). The UI builds an
// element's geometry in its unrotated rectangle and maps it with the element's rotation and
// scale about its pivot (a splash turned by a random angle, a button pressed to 0.95).
struct ScreenTransform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This map after another: (this ∘ first)(p) = this(first(p)).
  ScreenTransform After(const ScreenTransform& first) const;
  // A turn about a point: positive degrees turn clockwise as seen on screen. A y-up UI rotation
  // of r degrees (counter-clockwise) is Rotation(centre, -r).
  static ScreenTransform Rotation(Vector2 centre, float degrees);
  static ScreenTransform Scaling(Vector2 centre, float sx, float sy);
};

// Maps the vertices of a mesh from index `first` on.
void TransformVertices(Mesh& mesh, size_t first, const ScreenTransform& transform);

enum class FillMethod { Horizontal, Vertical, Radial360 };

// Where a fill starts. Horizontal fills from the right for Right and from the left otherwise;
// vertical fills from the top for Top and from the bottom otherwise; radial fills start at the
// middle of the named edge and turn about the centre.
enum class FillOrigin { Bottom, Right, Top, Left };

struct FillSettings {
  FillMethod method = FillMethod::Radial360;
  FillOrigin origin = FillOrigin::Bottom;
  bool clockwise = true;
  float amount = 1;  // clamped to 0..1
};

// The whole sprite stretched over the rectangle; with preserveAspect it is fitted inside the
// rectangle, centred, keeping the sprite's width/height ratio.
void BuildSimpleImage(Mesh& out, const PixelRect& rect, const SpriteFrame& sprite, Color color,
                      bool preserveAspect = false);

// Corners keep their pixel size, edges stretch along one axis, the centre along both. When the
// rectangle is smaller than the two borders together, both borders shrink in proportion. A
// sprite without borders draws as a simple image. fillCenter false leaves the middle out.
// borderScale is screen pixels per sprite pixel (the canvas scale), so borders follow the UI's
// scaling while the texture side of the slices stays fixed.
void BuildSlicedImage(Mesh& out, const PixelRect& rect, const SpriteFrame& sprite, Color color,
                      bool fillCenter = true, float borderScale = 1);

// The part of the image selected by the fill; nothing at amount 0.
void BuildFilledImage(Mesh& out, const PixelRect& rect, const SpriteFrame& sprite, Color color,
                      const FillSettings& fill);

}  // namespace Engine
