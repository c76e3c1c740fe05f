// InputEventsInitialize: the input set-up a scene carries. When created it switches multi-touch
// off (only the first finger is tracked) and sets the current event system's drag threshold to
// dragThresholdCM of the screen (dragThresholdCM × dots per inch ÷ 2.54, truncated to whole
// pixels), so a drag starts after the same distance on every screen. An event system that wakes
// after it gets the threshold when the component starts.
#pragma once

#include "platform/scene/Component.h"

namespace WenloSoft {

class InputEventsInitialize : public Engine::Component {
 public:
  static constexpr float inchToCm = 2.54f;
  float dragThresholdCM = 0.5f;

  template <class V>
  void VisitFields(V& v) {
    v("dragThresholdCM", dragThresholdCM);
  }
  ENGINE_SERIALIZED_FIELDS(Engine::Component)

  // The threshold in pixels for a screen of `dpi` dots per inch.
  int ThresholdPixels(float dpi) const;

 protected:
  void Awake() override;
  // The scene's event system may wake after this component: the threshold is set again then.
  void Start() override;

 private:
  bool Apply(bool logMissing);
};

}  // namespace WenloSoft
