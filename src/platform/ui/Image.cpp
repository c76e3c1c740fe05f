/*
 * Finds an image's sprite and turns it into triangles for the draw list. Drawing, measuring and
 * native sizing all go through GetSprite, which keeps its last result until the reference changes.
 * A sprite set from code takes precedence until SetSpriteRef hands control back to the reference.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace Engine {

std::shared_ptr<const SpriteAsset> Image::GetSprite() const {
  // While this flag is set, writing the public sprite field has no effect.
  if (_fromCode) return _sprite;
  // Resolve once per reference; a failed resolution is not retried every frame (the resolver
  // has logged it).
  if (!_resolved || !(_resolvedRef == sprite)) {
    _resolved = true;
    _resolvedRef = sprite;
    _sprite = sprite.empty() ? nullptr : ResolveAsset<SpriteAsset>(sprite);
  }
  return _sprite;
}

void Image::SetSprite(std::shared_ptr<const SpriteAsset> value) {
  _sprite = std::move(value);
  _fromCode = true;
  sprite = {};
}

void Image::SetSpriteRef(AssetRef ref) {
  sprite = std::move(ref);
  _fromCode = false;
  // Forces a new resolution even for an equal reference, so calling this also retries one that
  // failed.
  _resolved = false;
}

void Image::SetFillAmount(float amount) {
  fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
  auto s = GetSprite();
  if (!s || !gameObject()) return;
  rectTransform().SetSize({s->frame.width, s->frame.height});
}

void Image::Draw(UiDrawContext& ctx) {
  auto s = GetSprite();
  SpriteFrame frame;
  if (s) {
    frame = s->frame;
  } else {
    // Without a sprite the frame takes the rectangle's own size, so the builders below still get a
    // usable width and height.
    frame.width = ctx.localRect.width;
    frame.height = ctx.localRect.height;
  }
  Mesh& mesh = *ctx.scratch;
  mesh.Clear();
  switch (type) {
    case ImageType::Simple:
      BuildSimpleImage(mesh, ctx.localRect, frame, ctx.color, preserveAspect);
      break;
    case ImageType::Sliced:
    case ImageType::Tiled:
      BuildSlicedImage(mesh, ctx.localRect, frame, ctx.color, fillCenter, 1);
      break;
    case ImageType::Filled: {
      FillSettings fill;
      fill.method = fillMethod;
      fill.origin = fillOrigin;
      fill.clockwise = fillClockwise;
      fill.amount = std::clamp(fillAmount, 0.0f, 1.0f);
      BuildFilledImage(mesh, ctx.localRect, frame, ctx.color, fill);
      break;
    }
  }
  DrawState state;
  state.texture = s ? s->DrawTexture() : 0;
  ctx.Submit(state, mesh);
}

float Image::preferredWidth() const {
  auto s = GetSprite();
  return s ? s->frame.width : 0;
}

float Image::preferredHeight() const {
  auto s = GetSprite();
  return s ? s->frame.height : 0;
}

}  // namespace Engine
