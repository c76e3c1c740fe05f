// UIMaskTween: the reveal of one colour splash. The splash is an Image whose sprite is a splash
// shape and whose material is the "RevealMask" shader: the coloured picture, sampled in screen
// space, shows through the shape as "_Amount" grows. When the splash starts it takes its own
// copy of its material and animates "_Amount" from 0 to 0.7 over `duration` with `ease`;
// Finish() grows the splash to `finish_scale` over `finish_duration` (the clear's full reveal).
#pragma once

#include <memory>

#include "platform/anim/Easing.h"
#include "platform/anim/Tween.h"
#include "platform/scene/Component.h"

namespace Engine {
class Image;
class Material;
}  // namespace Engine

namespace WenloSoft {

class UIMaskTween : public Engine::Component {
 public:
  static constexpr float FULL_AMOUNT = 0.7f;
  static int HASH_AMOUNT();

  float duration = 1;
  Engine::Ease ease = Engine::Ease::OutSine;
  float finish_scale = 20;
  float finish_duration = 5;
  Engine::Ease finish_ease = Engine::Ease::OutSine;

  template <class V>
  void VisitFields(V& v) {
    v("duration", duration);
    v("finish_scale", finish_scale);
    v("finish_duration", finish_duration);
  }
  ENGINE_SERIALIZED_FIELDS(Engine::Component)

  Engine::Image* image() const;
  // The splash's own material (its copy once started).
  std::shared_ptr<Engine::Material> material() const;
  float amount() const;
  // Makes the splash's own material copy now (done by Start when not yet done).
  void TakeOwnMaterial();
  void Finish();

 protected:
  void Start() override;

 private:
  bool _ownMaterial = false;
  Engine::Tween _amountTween;
};

}  // namespace WenloSoft
