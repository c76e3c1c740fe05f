// One frame's drawing, as an ordered list of commands in screen pixels: the seam between the UI
// layer (which walks the scene tree and fills the list in sibling order) and the renderer
// backends (which draw it). Nothing here knows of the scene tree or of GL.
//
// Contract:
// - Triangles draw in submission order. Consecutive triangles with the same texture, material
//   and blend mode merge into one command (one draw call): sprites of one atlas batch by
//   themselves; nothing is reordered, so overlaps always look as submitted.
// - PushClip/PopClip nest; each push intersects with the clip around it (scroll views inside
//   scroll views). The list resolves the stack itself, so backends see only SetClip commands.
// - BeginTarget/EndTarget draw into a render target; inside, the clip starts unset and the
//   screen coordinates are the target's pixels. EndTarget restores the outer clip.
// - Unbalanced pops and ends are logged once per list and ignored; Finish() closes whatever is
//   still open, and a backend given an unfinished list ends its open targets itself.
// - Colours are final (tint × group alpha, multiplied by the caller). Materials are held by
//   shared pointer: they must not change between submission and Render.
// Budget: Clear() keeps the capacity, so a steady frame does not allocate.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/render/ImageGeometry.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"

namespace Engine {

struct DrawState {
  TextureId texture = 0;
  std::shared_ptr<const Material> material;  // none = the built-in sprite shader
  BlendMode blend = BlendMode::Alpha;

  bool operator==(const DrawState& o) const {
    return texture == o.texture && material == o.material && blend == o.blend;
  }
};

enum class DrawCommandKind { Triangles, SetClip, BeginTarget, EndTarget };

struct DrawCommand {
  DrawCommandKind kind = DrawCommandKind::Triangles;
  // Triangles: a range of the list's index array (indices refer to the list's vertex array).
  DrawState state;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  // SetClip: clipped is false for "no clip"; the rectangle may be empty (draws nothing).
  bool clipped = false;
  PixelRect clip;
  // BeginTarget: the target, and whether to clear it first with clearColor.
  RenderTargetId target = 0;
  bool clear = true;
  Color clearColor{0, 0, 0, 0};
};

class DrawList {
 public:
  void Clear();

  void AddTriangles(const DrawState& state, std::span<const DrawVertex> vertices,
                    std::span<const uint32_t> indices);
  void AddMesh(const DrawState& state, const Mesh& mesh) { AddTriangles(state, mesh.vertices, mesh.indices); }
  // A quad covering rect with the given texture coordinates.
  void AddQuad(const DrawState& state, const PixelRect& rect, const UvRect& uv, Color color);

  void PushClip(const PixelRect& rect);
  void PopClip();
  void BeginTarget(RenderTargetId target, bool clear = true, Color clearColor = {0, 0, 0, 0});
  void EndTarget();

  const std::vector<DrawCommand>& Commands() const { return _commands; }
  const std::vector<DrawVertex>& Vertices() const { return _vertices; }
  const std::vector<uint32_t>& Indices() const { return _indices; }
  // Closes open clips and targets (idempotent).
  void Finish();
  // The clip in force for the next submission (none when not clipped).
  bool CurrentClip(PixelRect& out) const;

 private:
  struct ClipLevel {
    std::vector<PixelRect> clips;
  };
  void EmitClip();
  void Complain(const char* what);

  std::vector<DrawCommand> _commands;
  std::vector<DrawVertex> _vertices;
  std::vector<uint32_t> _indices;
  std::vector<ClipLevel> _levels{ClipLevel{}};  // one per open target, the screen first
  bool _complained = false;
};

}  // namespace Engine
