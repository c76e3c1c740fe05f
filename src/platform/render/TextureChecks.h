// Size and rectangle checks shared by the backends, so both refuse the same bad input with the
// same log line. Internal to platform/render.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/render/RenderTypes.h"

namespace Engine {

inline constexpr int kMaxTextureSide = 16384;

bool CheckTextureSize(std::string_view backend, int width, int height);
bool CheckTextureUpdate(std::string_view backend, PixelSize size, int x, int y, int width, int height,
                        const uint8_t* pixels);

}  // namespace Engine
