/*
 * Picks the camera's orthographic size once, on waking, from the screen's current pixel size. A
 * later change of resolution is not followed, because nothing here runs the calculation again.
 */
#include "frame/ui/DynamicScreen.h"

#include "data/GameConfig.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"

namespace WenloSoft {

float DynamicScreen::OrthographicSize(int width, int height, float pixelsToUnits) {
  constexpr float designW = static_cast<float>(GameConfig::DESIRED_WIDTH);
  constexpr float designH = static_cast<float>(GameConfig::DESIRED_HEIGHT);
  const float halfHeight = designH / 2;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // At 960 x 640 the ratio 1.5 is below 1.775, so the size is 1136 / 960 * 1 * 320, about 378.7,
  // and the view is 757.3 high and 1136 wide. A zero width or height skips this branch and its
  // division.
  if (w > 0 && h > 0 && w / h < designW / designH) return designW / w * (h / designH) * halfHeight;
  // A unit count of 0 or less would give no view at all: such a screen keeps one unit a pixel.
  return halfHeight / (pixelsToUnits > 0 ? pixelsToUnits : 1);
}

void DynamicScreen::Awake() {
  Engine::Camera* camera = gameObject()->GetComponent<Engine::Camera>();
  if (!camera) {
    Engine::Log::Warning("Camera컴포넌트가 게임오브젝트에 없습니다.");
    return;
  }
  if (refreshEnabled) camera->SetEnabled(false);
  const Engine::Application& app = Engine::App();
  camera->orthographicSize = OrthographicSize(app.screenWidth(), app.screenHeight(), PIXELS_TO_UNITS);
  if (refreshEnabled) StartRoutine(EnableNextFrame());
}

Engine::Routine DynamicScreen::EnableNextFrame() {
  co_await Engine::WaitFrames(1);
  // The camera is looked up again because it may have been removed during the wait.
  if (auto* camera = gameObject()->GetComponent<Engine::Camera>()) camera->SetEnabled(true);
}

}  // namespace WenloSoft
