// The OpenGL 3.3 core backend of Renderer. Implements:
//   - textures: RGBA8 and Alpha8 (sampled as white with coverage alpha, through a swizzle),
//     created from pixels and updated in place (video frames, glyph pages);
//   - render targets (a framebuffer with an RGBA8 texture, rows top first);
//   - shaders of our own: "Sprite", "RevealMask" (see Material.h) and registered fragment
//     shaders; material properties set as uniforms by name;
//   - one vertex and index upload per frame; one draw call per command of the draw list (the
//     list has already merged sprites that share texture, material and blend);
//   - clips as scissor rectangles; reading the back buffer or a target back for screenshots.
// Budget: a steady frame allocates nothing (the upload buffers keep their size).
// Needs a current 3.3 core context (Window::Create makes one); without one CreateGlRenderer
// logs and answers none.
#pragma once

#include <memory>

#include "platform/render/Renderer.h"

namespace Engine {

std::unique_ptr<Renderer> CreateGlRenderer();

}  // namespace Engine
