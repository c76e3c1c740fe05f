/*
 * Sets up touch input for a scene, applying the drag threshold both on waking and on start. Only
 * the second attempt warns about a missing event system.
 */
#include "frame/ui/InputEventsInitialize.h"

#include <cmath>

#include "frame/WLDebug.h"
#include "platform/core/Application.h"
#include "platform/device/DeviceFacts.h"
#include "platform/ui/EventSystem.h"

namespace WenloSoft {

int InputEventsInitialize::ThresholdPixels(float dpi) const {
  const float pixels = dragThresholdCM * dpi / inchToCm;
  // At 160 dpi, 0.5 cm gives 31.49 pixels, cut to 31. An unusable dpi or distance ends as 0
  // instead of reaching the integer conversion.
  if (!std::isfinite(pixels) || pixels <= 0) return 0;
  return static_cast<int>(pixels);
}

void InputEventsInitialize::Awake() {
  Engine::App().GetInput().SetMultiTouchEnabled(false);
  Apply(false);
}

void InputEventsInitialize::Start() {
  Apply(true);
}

bool InputEventsInitialize::Apply(bool logMissing) {
  Engine::EventSystem* events = Engine::EventSystem::current();
  if (!events) {
    if (logMissing)
      WLDebug::LogWarning("InputEventsInitialize: no event system to set the drag threshold of");
    return false;
  }
  events->SetPixelDragThreshold(ThresholdPixels(Engine::Device::Facts().dpi));
  return true;
}

}  // namespace WenloSoft
