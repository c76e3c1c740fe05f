/*
 * Two bounds checks that log a refusal naming the calling backend and return false, leaving the
 * caller to skip the operation.
 */
#include "platform/render/TextureChecks.h"

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace Engine {

bool CheckTextureSize(std::string_view backend, int width, int height) {
  if (width > 0 && height > 0 && width <= kMaxTextureSide && height <= kMaxTextureSide) return true;
  Log::Error(fmt::format("Renderer({}): texture size {}x{} refused", backend, width, height));
  return false;
}

// The start may equal the texture's size, but then no room is left for a positive width or height.
// On a 100-wide texture, x = 60 with width 50 is refused because 50 > 40. Null pixels get the same
// message.
bool CheckTextureUpdate(std::string_view backend, PixelSize size, int x, int y, int width, int height,
                        const uint8_t* pixels) {
  // Written so that no sum can overflow: every term is already known to be within 0..16384.
  const bool inside = pixels != nullptr && x >= 0 && y >= 0 && width > 0 && height > 0 && x <= size.width &&
                      y <= size.height && width <= size.width - x && height <= size.height - y;
  if (inside) return true;
  Log::Error(fmt::format("Renderer({}): update {}x{} at ({}, {}) outside the {}x{} texture", backend, width,
                         height, x, y, size.width, size.height));
  return false;
}

}  // namespace Engine
