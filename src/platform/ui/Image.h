// Image: a sprite drawn over the element's rectangle, simple (stretched or aspect-fitted),
// sliced (9-slice by the sprite's borders) or filled (horizontal, vertical, radial 360: the
// hint button's cool-down). The sprite is a reference ({"sprite": "btn_close"}) resolved
// through the scene module's AssetResolver when first drawn or measured, or a SpriteAsset set
// from code. Without a sprite it draws a plain rectangle of its colour (dimming backgrounds,
// touch blocks).
#pragma once

#include <memory>

#include "platform/render/ImageGeometry.h"
#include "platform/scene/AssetRef.h"
#include "platform/ui/EnumJson.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UiAssets.h"

namespace Engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
ENGINE_JSON_ENUM(ImageType, {{ImageType::Simple, "Simple"},
                             {ImageType::Sliced, "Sliced"},
                             {ImageType::Tiled, "Tiled"},
                             {ImageType::Filled, "Filled"}})
ENGINE_JSON_ENUM(FillMethod, {{FillMethod::Horizontal, "Horizontal"},
                              {FillMethod::Vertical, "Vertical"},
                              {FillMethod::Radial360, "Radial360"}})
ENGINE_JSON_ENUM(FillOrigin, {{FillOrigin::Bottom, "Bottom"},
                              {FillOrigin::Right, "Right"},
                              {FillOrigin::Top, "Top"},
                              {FillOrigin::Left, "Left"}})

class Image : public Graphic, public ILayoutElement {
 public:
  AssetRef sprite;
  ImageType type = ImageType::Simple;  // Tiled draws as Sliced
  FillMethod fillMethod = FillMethod::Radial360;
  FillOrigin fillOrigin = FillOrigin::Bottom;
  bool fillClockwise = true;
  float fillAmount = 1;
  bool fillCenter = true;
  bool preserveAspect = false;

  template <class V>
  void VisitFields(V& v) {
    v("sprite", sprite);
    v("imageType", type);  // "type" names the component class in prefabs
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillClockwise", fillClockwise);
    v("fillAmount", fillAmount);
    v("fillCenter", fillCenter);
    v("preserveAspect", preserveAspect);
  }
  ENGINE_SERIALIZED_FIELDS(Graphic)

  // The sprite in use: the one set from code, else the reference resolved (once per reference).
  std::shared_ptr<const SpriteAsset> GetSprite() const;
  // Replaces the sprite (none: a plain rectangle). The reference is cleared.
  void SetSprite(std::shared_ptr<const SpriteAsset> sprite);
  // Sets the reference; it is resolved when next needed.
  void SetSpriteRef(AssetRef ref);
  void SetFillAmount(float amount);
  // Sizes the rectangle to the sprite's pixel size (nothing without a sprite).
  void SetNativeSize();

  void Draw(UiDrawContext& ctx) override;

  // Layout: the sprite's size (0 without a sprite).
  float preferredWidth() const override;
  float preferredHeight() const override;

 private:
  mutable std::shared_ptr<const SpriteAsset> _sprite;
  mutable AssetRef _resolvedRef;
  mutable bool _resolved = false;
  bool _fromCode = false;
};

}  // namespace Engine

ENGINE_JSON_ENUM_NAME(Engine::ImageType)
ENGINE_JSON_ENUM_NAME(Engine::FillMethod)
ENGINE_JSON_ENUM_NAME(Engine::FillOrigin)
