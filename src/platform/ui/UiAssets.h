// The loaded assets the UI draws: a sprite (a named rectangle of a texture, with its 9-slice
// borders and pivot) and a plain texture. The archive loader hands these out through the scene
// module's AssetResolver for {"sprite": ...} and {"texture": ...} references; Image and
// RawImage resolve their references to them, and the UiRenderer draws them.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/render/ImageGeometry.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/AssetRef.h"

namespace Engine {

class SpriteAsset : public Asset {
 public:
  std::string name;
  TextureId texture = 0;
  SpriteFrame frame;            // uv, size in pixels, borders
  Vector2 pivot{0.5f, 0.5f};    // fraction of the sprite, (0,0) bottom-left
};

class TextureAsset : public Asset {
 public:
  std::string name;
  TextureId texture = 0;
  int width = 0;
  int height = 0;
};

}  // namespace Engine
