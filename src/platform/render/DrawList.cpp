/*
 * Builds the command list as drawing is submitted. Geometry goes into shared vertex and index
 * arrays, and triangle commands refer to ranges of the latter. _levels holds a stack of clips for
 * each open target, and clip changes are written out already resolved. Call Clear before reusing a
 * list and Finish once the last submission is in.
 */
#include "platform/render/DrawList.h"

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace Engine {

void DrawList::Clear() {
  _commands.clear();
  _vertices.clear();
  _indices.clear();
  // The screen's level must remain, because the clip methods read _levels.back() unchecked.
  _levels.resize(1);
  _levels[0].clips.clear();
  _complained = false;
}

void DrawList::AddTriangles(const DrawState& state, std::span<const DrawVertex> vertices,
                            std::span<const uint32_t> indices) {
  if (indices.empty() || vertices.empty()) return;
  // Callers number vertices from 0. With 8 vertices already stored, their indices 0, 1, 2 are
  // stored as 8, 9, 10.
  const auto base = static_cast<uint32_t>(_vertices.size());
  const auto count = static_cast<uint32_t>(vertices.size());
  // An index past the given vertices would read another sprite's vertices (or past the
  // buffer): such a submission is a caller's fault and is dropped whole.
  for (uint32_t index : indices) {
    if (index >= count) {
      Complain("triangles with an index past their vertices");
      return;
    }
  }
  // Nothing is appended before this point, so a dropped submission leaves the list unchanged.
  _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
  const auto first = static_cast<uint32_t>(_indices.size());
  for (uint32_t index : indices) _indices.push_back(base + index);

  if (!_commands.empty()) {
    DrawCommand& last = _commands.back();
    // Extending the count is enough, since the last command's range ends where the new indices
    // begin. A clip or target command in between prevents the merge.
    if (last.kind == DrawCommandKind::Triangles && last.state == state) {
      last.indexCount += static_cast<uint32_t>(indices.size());
      return;
    }
  }
  DrawCommand command;
  command.kind = DrawCommandKind::Triangles;
  command.state = state;
  command.firstIndex = first;
  command.indexCount = static_cast<uint32_t>(indices.size());
  _commands.push_back(std::move(command));
}

void DrawList::AddQuad(const DrawState& state, const PixelRect& rect, const UvRect& uv, Color color) {
  const uint32_t c = PackColor(color);
  const DrawVertex v[4] = {{rect.x, rect.y, uv.u0, uv.v0, c},
                           {rect.Right(), rect.y, uv.u1, uv.v0, c},
                           {rect.Right(), rect.Bottom(), uv.u1, uv.v1, c},
                           {rect.x, rect.Bottom(), uv.u0, uv.v1, c}};
  static constexpr uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
  AddTriangles(state, v, kQuad);
}

bool DrawList::CurrentClip(PixelRect& out) const {
  const auto& clips = _levels.back().clips;
  if (clips.empty()) return false;
  out = clips.back();
  return true;
}

void DrawList::EmitClip() {
  DrawCommand command;
  command.kind = DrawCommandKind::SetClip;
  // When nothing clips, CurrentClip leaves the rectangle alone and clipped becomes false.
  command.clipped = CurrentClip(command.clip);
  // Two clip changes in a row: only the last one matters.
  if (!_commands.empty() && _commands.back().kind == DrawCommandKind::SetClip)
    _commands.back() = command;
  else
    _commands.push_back(command);
}

void DrawList::PushClip(const PixelRect& rect) {
  auto& clips = _levels.back().clips;
  // Stores the resolved rectangle, so a pop only has to expose the one beneath. A clip spanning x
  // 50 to 150 inside one spanning 0 to 100 is kept as 50 to 100.
  clips.push_back(clips.empty() ? rect : clips.back().Intersect(rect));
  EmitClip();
}

void DrawList::PopClip() {
  auto& clips = _levels.back().clips;
  if (clips.empty()) {
    Complain("PopClip without PushClip");
    return;
  }
  clips.pop_back();
  EmitClip();
}

void DrawList::BeginTarget(RenderTargetId target, bool clear, Color clearColor) {
  DrawCommand command;
  command.kind = DrawCommandKind::BeginTarget;
  command.target = target;
  command.clear = clear;
  command.clearColor = clearColor;
  _commands.push_back(command);
  _levels.emplace_back();
}

void DrawList::EndTarget() {
  if (_levels.size() <= 1) {
    Complain("EndTarget without BeginTarget");
    return;
  }
  // The level goes first, along with clips left open in it, so that EmitClip reads the outer
  // level. Its SetClip must follow the EndTarget command to apply to the outer target.
  _levels.pop_back();
  DrawCommand command;
  command.kind = DrawCommandKind::EndTarget;
  _commands.push_back(command);
  EmitClip();
}

void DrawList::Finish() {
  while (_levels.size() > 1) EndTarget();
  // If EndTarget has just emitted the screen's clip, EmitClip overwrites that command with the
  // unclipped one. A second Finish finds nothing open and adds nothing.
  if (!_levels[0].clips.empty()) {
    _levels[0].clips.clear();
    EmitClip();
  }
}

void DrawList::Complain(const char* what) {
  if (_complained) return;
  _complained = true;
  Log::Warning(fmt::format("DrawList: {} (ignored)", what));
}

}  // namespace Engine
