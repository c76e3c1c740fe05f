// RawImage: a texture (a picture, a video frame, a render target's texture) drawn over the
// element's rectangle with a uvRect in texture fractions (x, y, width, height; y up from the
// bottom, so {0,0,1,1} is the whole texture the right way up). The texture is a reference
// ({"texture": "HideStage_7_color"}) resolved through the AssetResolver, or a handle set from
// code (video output).
#pragma once

#include <memory>

#include "platform/scene/AssetRef.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiAssets.h"

namespace Engine {

class RawImage : public Graphic {
 public:
  AssetRef texture;
  Rect uvRect{0, 0, 1, 1};

  template <class V>
  void VisitFields(V& v) {
    v("texture", texture);
    v("uvRect", uvRect);
  }
  ENGINE_SERIALIZED_FIELDS(Graphic)

  // A renderer texture set from code replaces the reference (0: back to the reference).
  void SetTexture(TextureId id, int width = 0, int height = 0);
  void SetTextureRef(AssetRef ref);
  // The texture drawn and its size (0 when none).
  TextureId GetTexture() const;
  PixelSize GetTextureSize() const;
  void SetNativeSize();

  void Draw(UiDrawContext& ctx) override;

 private:
  void Resolve() const;
  TextureId _codeTexture = 0;
  PixelSize _codeSize;
  mutable std::shared_ptr<const TextureAsset> _asset;
  mutable AssetRef _resolvedRef;
  mutable bool _resolved = false;
};

}  // namespace Engine
