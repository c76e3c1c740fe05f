// The renderer interface: textures, render targets, shaders and the drawing of one frame's draw
// list. Backends:
//   OpenGL 3.3 core (GlRenderer.h): needs a current context (a Window, or a hidden one).
//   Null (CreateNullRenderer): keeps texture and target bookkeeping and counts what it would
//   draw, so headless runs and tests see the same statistics a window would.
// Everything is main-thread only. Failures log and answer 0 / false; drawing with a handle that
// does not exist draws with no texture rather than failing the frame.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/DrawList.h"
#include "platform/render/PixelImage.h"
#include "platform/render/RenderTypes.h"

namespace Engine {

// What the last Render call did.
struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int quads = 0;  // triangles / 2: a sprite is one quad, a glyph is one quad
  int textureBinds = 0;
  int targetSwitches = 0;
};

// The memory the pixels of a renderer's textures take (render targets included): now, and the
// most at once since the renderer was made.
struct TextureMemory {
  uint64_t bytes = 0;
  uint64_t peakBytes = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  TextureMemory HeldTextures() const { return _held; }
  virtual std::string_view BackendName() const = 0;

  // Pixels may be null (a cleared texture). Answers 0 and logs on a bad size (over 16384 a side).
  virtual TextureId CreateTexture(int width, int height, TextureFormat format, const uint8_t* pixels,
                                  TextureFilter filter = TextureFilter::Linear) = 0;
  // Replaces a rectangle of the texture in place (video frames, glyph pages); rows of the given
  // width, tightly packed. A rectangle outside the texture is refused with a log line.
  virtual bool UpdateTexture(TextureId texture, int x, int y, int width, int height,
                             const uint8_t* pixels) = 0;
  virtual void DestroyTexture(TextureId texture) = 0;
  virtual PixelSize TextureSize(TextureId texture) const = 0;

  // An RGBA8 target the draw list can draw into; its texture can then be drawn like any other
  // (rows top first, so it draws the right way up with UvRect{0,0,1,1}).
  virtual RenderTargetId CreateRenderTarget(int width, int height) = 0;
  virtual void DestroyRenderTarget(RenderTargetId target) = 0;
  virtual TextureId TargetTexture(RenderTargetId target) const = 0;

  // A fragment shader of our own, compiled against the sprite vertex stage (inputs: vec2 vUv,
  // vec4 vColor, vec2 vScreen in screen pixels; uniform sampler2D _MainTex). Materials name it.
  virtual bool RegisterShader(std::string_view name, std::string_view fragmentSource) = 0;

  // Clears the back buffer of the given size and draws the list into it.
  virtual void Render(const DrawList& list, PixelSize viewport, Color clearColor) = 0;
  // The back buffer as drawn by the last Render (before the window swaps it).
  virtual bool ReadBackBuffer(PixelImage& out) = 0;
  virtual bool ReadTarget(RenderTargetId target, PixelImage& out) = 0;

  virtual FrameStats LastFrameStats() const = 0;

 protected:
  // Kept by each renderer as its textures are made and destroyed.
  void NoteTextureMade(PixelSize size, TextureFormat format) {
    _held.bytes += PixelBytes(size, format);
    _held.peakBytes = std::max(_held.peakBytes, _held.bytes);
  }
  void NoteTextureGone(PixelSize size, TextureFormat format) {
    const uint64_t bytes = PixelBytes(size, format);
    _held.bytes = _held.bytes > bytes ? _held.bytes - bytes : 0;
  }

 private:
  static uint64_t PixelBytes(PixelSize size, TextureFormat format) {
    return static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height) *
           (format == TextureFormat::Alpha8 ? 1u : 4u);
  }
  TextureMemory _held;
};

std::unique_ptr<Renderer> CreateNullRenderer();

}  // namespace Engine
