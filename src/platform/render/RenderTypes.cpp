#include "platform/render/RenderTypes.h"

#include <algorithm>
#include <cmath>

namespace Engine {

PixelRect PixelRect::Intersect(const PixelRect& o) const {
  const float left = std::max(x, o.x);
  const float top = std::max(y, o.y);
  const float right = std::min(Right(), o.Right());
  const float bottom = std::min(Bottom(), o.Bottom());
  if (!(right > left) || !(bottom > top)) return {left, top, 0, 0};
  return {left, top, right - left, bottom - top};
}

namespace {
uint32_t ToByte(float channel) {
  if (!(channel > 0)) return 0;  // also maps NaN to 0
  if (channel >= 1) return 255;
  return static_cast<uint32_t>(std::lround(channel * 255.0f));
}
}  // namespace

uint32_t PackColor(const Color& color) {
  // Little-endian memory order r, g, b, a, read by GL as four normalized unsigned bytes.
  return ToByte(color.r) | (ToByte(color.g) << 8) | (ToByte(color.b) << 16) | (ToByte(color.a) << 24);
}

}  // namespace Engine
