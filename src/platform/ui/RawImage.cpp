/*
 * Draws one textured quad whose texture comes either from a handle set in code or from an asset
 * reference. A nonzero handle wins in both GetTexture and GetTextureSize; otherwise both go
 * through Resolve, which keeps the looked-up asset until the reference changes.
 */
#include "platform/ui/RawImage.h"

#include "platform/scene/GameObject.h"

namespace Engine {

void RawImage::SetTexture(TextureId id, int width, int height) {
  _codeTexture = id;
  _codeSize = {width, height};
}

void RawImage::SetTextureRef(AssetRef ref) {
  texture = std::move(ref);
  _codeTexture = 0;
  _resolved = false;
}

void RawImage::Resolve() const {
  // The public texture field can be assigned directly, so the reference is compared as well as the
  // flag. A lookup that found nothing is remembered too.
  if (_resolved && _resolvedRef == texture) return;
  _resolved = true;
  _resolvedRef = texture;
  _asset = texture.empty() ? nullptr : ResolveAsset<TextureAsset>(texture);
}

TextureId RawImage::GetTexture() const {
  if (_codeTexture) return _codeTexture;
  Resolve();
  return _asset ? _asset->DrawTexture() : 0;
}

PixelSize RawImage::GetTextureSize() const {
  if (_codeTexture) return _codeSize;
  Resolve();
  return _asset ? PixelSize{_asset->width, _asset->height} : PixelSize{};
}

void RawImage::SetNativeSize() {
  const PixelSize s = GetTextureSize();
  // A handle set without a size reports 0 x 0, and the element then keeps its present size.
  if (s.width <= 0 || s.height <= 0) return;
  rectTransform().SetSize({static_cast<float>(s.width), static_cast<float>(s.height)});
}

// A uvRect of {0, 0.5, 1, 0.5}, the upper half, gives v0 = 0 and v1 = 0.5.
void RawImage::Draw(UiDrawContext& ctx) {
  // uvRect is y-up from the bottom; texture coordinates are y-down from the top row.
  const UvRect uv{uvRect.x, 1 - (uvRect.y + uvRect.height), uvRect.x + uvRect.width, 1 - uvRect.y};
  const uint32_t packed = PackColor(ctx.color);
  const PixelRect& r = ctx.localRect;
  Mesh& mesh = *ctx.scratch;
  mesh.Clear();
  mesh.AddQuad({r.x, r.y, uv.u0, uv.v0, packed}, {r.Right(), r.y, uv.u1, uv.v0, packed},
               {r.Right(), r.Bottom(), uv.u1, uv.v1, packed}, {r.x, r.Bottom(), uv.u0, uv.v1, packed});
  DrawState state;
  state.texture = GetTexture();
  ctx.Submit(state, mesh);
}

}  // namespace Engine
