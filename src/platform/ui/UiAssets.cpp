/*
 * Puts sprites and textures on the renderer when they are first drawn. A sprite without a texture
 * id of its own asks its source texture, which uploads its pixels and remembers the id with the
 * renderer that made it. A failed upload is remembered too, so it is not retried every frame until
 * ReleaseUpload clears the record.
 */
#include "platform/ui/UiAssets.h"

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiServices.h"

namespace Engine {

namespace {
class PixelTexture final : public TextureAsset {
 public:
  std::vector<uint8_t> pixels;
  const std::vector<uint8_t>* PixelsForUpload() const override { return &pixels; }
};

class PixelSprite final : public SpriteAsset {
 public:
  // Shared ownership keeps the texture alive as long as the sprite, since SourceTexture hands out
  // a bare pointer.
  std::shared_ptr<const PixelTexture> source;
  const TextureAsset* SourceTexture() const override { return source.get(); }
};
}  // namespace

std::shared_ptr<SpriteAsset> SpriteFromPixels(const std::string& name, PixelImage image, Vector2 pivot) {
  auto texture = std::make_shared<PixelTexture>();
  texture->name = name;
  texture->width = image.width;
  texture->height = image.height;
  texture->pixels = std::move(image.rgba);
  auto sprite = std::make_shared<PixelSprite>();
  sprite->name = name;
  sprite->frame =
      SpriteFrame::FromSheet(texture->width, texture->height, 0, 0, static_cast<float>(texture->width),
                             static_cast<float>(texture->height));
  sprite->pivot = pivot;
  sprite->source = std::move(texture);
  return sprite;
}

TextureAsset::~TextureAsset() {
  ReleaseUpload();
}

void TextureAsset::ReleaseUpload() const {
  // An id means something only to the renderer that created it; if another one or none is
  // registered now, the id is just forgotten.
  if (_uploaded && _uploadedTo && Ui().renderer == _uploadedTo) _uploadedTo->DestroyTexture(_uploaded);
  _uploaded = 0;
  _uploadedTo = nullptr;
  _uploadFailed = false;
}

TextureId TextureAsset::DrawTexture() const {
  if (texture) return texture;
  if (_uploaded) return _uploaded;
  if (_uploadFailed) return 0;
  Renderer* renderer = Ui().renderer;
  const std::vector<uint8_t>* pixels = PixelsForUpload();
  // Not recorded as a failure, so drawing succeeds later once a renderer is registered.
  if (!renderer || !pixels) return 0;
  // Negative sizes count as 0, and the product is formed in size_t rather than int. A 2 x 3
  // picture needs 24 bytes.
  const size_t need =
      static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0) * 4;
  if (need == 0 || pixels->size() < need) {
    // Never read past the pixels a loader handed over.
    Log::Error(fmt::format("Texture \"{}\": {} bytes of pixels for {} x {}; not drawn", name, pixels->size(),
                           width, height));
    _uploadFailed = true;
    return 0;
  }
  _uploaded = renderer->CreateTexture(width, height, TextureFormat::Rgba8, pixels->data());
  _uploadedTo = renderer;
  if (!_uploaded) _uploadFailed = true;
  return _uploaded;
}

TextureId SpriteAsset::DrawTexture() const {
  if (texture) return texture;
  if (const TextureAsset* source = SourceTexture()) return source->DrawTexture();
  return 0;
}

}  // namespace Engine
