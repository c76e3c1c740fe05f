// Counts a frame's draw calls, triangles and texture binds the way the GL backend issues them,
// so the null backend reports the same figures a window would. Internal to the backends.
#pragma once

#include "platform/render/Renderer.h"

namespace Engine {

class FrameCounter {
 public:
  void Reset() {
    _stats = {};
    _bound = kNothingBound;
  }
  // A draw of indexCount indices with the given main texture.
  void Draw(TextureId texture, uint32_t indexCount) {
    if (texture != _bound) {
      ++_stats.textureBinds;
      _bound = texture;
    }
    ++_stats.drawCalls;
    _stats.triangles += static_cast<int>(indexCount / 3);
    _stats.quads = _stats.triangles / 2;
  }
  // A bind of a material's own texture on another texture unit.
  void ExtraBind() { ++_stats.textureBinds; }
  void TargetSwitch() { ++_stats.targetSwitches; }
  const FrameStats& Stats() const { return _stats; }

 private:
  static constexpr TextureId kNothingBound = 0xffffffffu;
  FrameStats _stats;
  TextureId _bound = kNothingBound;
};

// Walks a draw list in order and counts it as the GL backend would draw it.
FrameStats CountDrawList(const DrawList& list);

}  // namespace Engine
