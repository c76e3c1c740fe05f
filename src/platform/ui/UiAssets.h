// The loaded assets the UI draws: a sprite (a named rectangle of a texture, with its 9-slice
// borders and pivot) and a plain texture. The archive loader hands these out through the scene
// module's AssetResolver for {"sprite": ...} and {"texture": ...} references (deriving its own
// asset classes from these); Image and RawImage resolve their references to them.
//
// Upload on first draw: a loader that keeps decoded pixels instead of a renderer texture
// overrides PixelsForUpload (and a sprite's SourceTexture); DrawTexture() then uploads them once
// through Ui().renderer and keeps the id. The texture is destroyed with the asset while the same
// renderer is still the registered one (the program clears Ui().renderer before destroying it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/ImageGeometry.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/AssetRef.h"

namespace Engine {

class Renderer;

class TextureAsset : public Asset {
 public:
  TextureAsset() = default;
  ~TextureAsset() override;
  // A copy has the values but not the upload (it uploads its own when drawn).
  TextureAsset(const TextureAsset& o)
      : Asset(), name(o.name), texture(o.texture), width(o.width), height(o.height) {}
  TextureAsset& operator=(const TextureAsset& o) {
    if (this == &o) return *this;
    ReleaseUpload();
    name = o.name;
    texture = o.texture;
    width = o.width;
    height = o.height;
    return *this;
  }

  std::string name;
  TextureId texture = 0;  // 0: not on the renderer (yet)
  int width = 0;
  int height = 0;

  // RGBA8 pixels, width × height × 4 bytes, rows top first; none when there is nothing to upload.
  virtual const std::vector<uint8_t>* PixelsForUpload() const { return nullptr; }
  // The texture to draw with, uploading the pixels on first use (0 when there is none).
  TextureId DrawTexture() const;
  // Forgets (and destroys) the uploaded texture, so changed pixels upload again when drawn.
  void ReleaseUpload() const;

 private:
  mutable TextureId _uploaded = 0;
  mutable Renderer* _uploadedTo = nullptr;
  mutable bool _uploadFailed = false;
};

class SpriteAsset : public Asset {
 public:
  std::string name;
  TextureId texture = 0;      // 0: the source texture's
  SpriteFrame frame;          // uv, size in pixels, borders
  Vector2 pivot{0.5f, 0.5f};  // fraction of the sprite, (0,0) bottom-left

  // The texture asset the frame points into, for uploading on first draw (none by default).
  virtual const TextureAsset* SourceTexture() const { return nullptr; }
  TextureId DrawTexture() const;
};

struct PixelImage;

// A sprite over a whole picture held in memory, uploaded on first draw and released with the
// sprite: for pictures read from plain files (the wallpapers) rather than from an archive. The
// pivot is a fraction of the picture.
std::shared_ptr<SpriteAsset> SpriteFromPixels(const std::string& name, PixelImage image,
                                              Vector2 pivot = {0.5f, 0.5f});

}  // namespace Engine
