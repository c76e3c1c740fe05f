// Two small components of the host's sample scene, which lets the engine's input, UI and
// automation be checked end to end without game content: TapCounter shows on its element's Text
// how often the Button on the same element was clicked; ScrollReadout shows the horizontal
// scroll position of the ScrollRect on its element, in whole percent, on the Text named by
// `label`. Registered by the host at start.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace WenloSoft::App {

class TapCounter : public Engine::Component {
 public:
  int taps = 0;
  template <class V>
  void VisitFields(V& v) {
    v("taps", taps);
  }
  ENGINE_SERIALIZED_FIELDS(Engine::Component)

 protected:
  void Awake() override;
  void Show();
};

class ScrollReadout : public Engine::Component {
 public:
  std::string label;  // path of the Text element, relative to this element
  template <class V>
  void VisitFields(V& v) {
    v("label", label);
  }
  ENGINE_SERIALIZED_FIELDS(Engine::Component)

 protected:
  void LateUpdate() override;
};

void RegisterSampleComponents();

}  // namespace WenloSoft::App
