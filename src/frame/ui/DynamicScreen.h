// DynamicScreen: sizes the Camera on its element for screens laid out on the 1136 x 640 design
// area (GameConfig's DESIRED_WIDTH x DESIRED_HEIGHT), so that area always fits whole: the full
// height on screens wider than 1136:640, the full width on narrower ones.
// When it wakes: without a Camera on the element it logs "Camera컴포넌트가 게임오브젝트에
// 없습니다." and does nothing. With refreshEnabled the camera is disabled first and enabled again
// one frame later. The orthographic size is 1136 / w * (h / 640) * 320 when w / h < 1136 / 640,
// else 320 / PIXELS_TO_UNITS (w, h: the screen in pixels at that moment).
#pragma once

#include "platform/core/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/JsonTypes.h"

namespace WenloSoft {

class DynamicScreen : public Engine::Component {
 public:
  bool refreshEnabled = true;
  float PIXELS_TO_UNITS = 1;
  template <class V>
  void VisitFields(V& v) {
    v("refreshEnabled", refreshEnabled);
    v("PIXELS_TO_UNITS", PIXELS_TO_UNITS);
  }
  ENGINE_SERIALIZED_FIELDS(Engine::Component)

  // The orthographic size for a screen of w x h pixels.
  static float OrthographicSize(int width, int height, float pixelsToUnits);

 protected:
  void Awake() override;

 private:
  Engine::Routine EnableNextFrame();
};

}  // namespace WenloSoft
