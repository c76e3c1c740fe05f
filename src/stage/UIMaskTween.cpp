/*
 * Drives "_Amount" on a splash's own material: Start makes the copy and tweens the value up, and
 * Finish stops that tween, grows the object and completes a partial reveal. The tween callbacks
 * hold the material weakly, so a running tween neither keeps it alive nor writes to it once it is
 * gone. Without an Image there is no material, and amount reads 0.
 */
#include "stage/UIMaskTween.h"

#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace WenloSoft {

int UIMaskTween::HASH_AMOUNT() {
  static const int id = Engine::Material::PropertyId("_Amount");
  return id;
}

Engine::Image* UIMaskTween::image() const { return gameObject()->GetComponent<Engine::Image>(); }

std::shared_ptr<Engine::Material> UIMaskTween::material() const {
  auto* img = image();
  return img ? img->material() : nullptr;
}

float UIMaskTween::amount() const {
  auto m = material();
  return m ? m->GetFloat(HASH_AMOUNT()) : 0.0f;
}

void UIMaskTween::TakeOwnMaterial() {
  // The flag makes later calls do nothing, so a copy taken before Start is kept and its amount is
  // not set back to 0.
  if (_ownMaterial) return;
  _ownMaterial = true;
  auto* img = image();
  if (!img) return;
  // Each splash reveals at its own pace: it needs its own "_Amount".
  auto copy = img->material() ? std::make_shared<Engine::Material>(*img->material())
                              : std::make_shared<Engine::Material>(Engine::kRevealMaskShader);
  copy->SetFloat(HASH_AMOUNT(), 0);
  img->SetMaterial(std::move(copy));
}

void UIMaskTween::Start() {
  TakeOwnMaterial();
  std::weak_ptr<Engine::Material> weak = material();
  if (weak.expired()) return;
  _amountTween = Engine::Tweens::Float(
                     [weak] {
                       auto m = weak.lock();
                       return m ? m->GetFloat(HASH_AMOUNT()) : 0.0f;
                     },
                     [weak](float v) {
                       if (auto m = weak.lock()) m->SetFloat(HASH_AMOUNT(), v);
                     },
                     FULL_AMOUNT, duration, this, lifeToken())
                     .SetEase(ease);
}

void UIMaskTween::Finish() {
  // Tweens aimed at the object and at this component are stopped first, so none of them works
  // against the new scale and reveal.
  Engine::Tweens::Kill(gameObject());
  Engine::Tweens::Kill(this);
  Engine::Tweens::Scale(*gameObject(), {finish_scale, finish_scale, 1}, finish_duration).SetEase(finish_ease);
  // A splash that had only begun its reveal would show a sliver even when grown: its reveal
  // runs on to the whole shape over the same time.
  std::weak_ptr<Engine::Material> weak = material();
  // A full reveal needs no second tween. One stopped at 0.3 runs from there to 0.7 over
  // finish_duration, 5 seconds by default, in step with the growth.
  if (weak.expired() || amount() >= FULL_AMOUNT) return;
  _amountTween = Engine::Tweens::Float(
                     [weak] {
                       auto m = weak.lock();
                       return m ? m->GetFloat(HASH_AMOUNT()) : 0.0f;
                     },
                     [weak](float v) {
                       if (auto m = weak.lock()) m->SetFloat(HASH_AMOUNT(), v);
                     },
                     FULL_AMOUNT, finish_duration, this, lifeToken())
                     .SetEase(finish_ease);
}


}  // namespace WenloSoft
