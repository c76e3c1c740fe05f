// The camera sizing for the 1136 x 640 design area: the size for each screen shape, the camera
// off for one frame and the canvas it then shapes, and the notice when there is no camera.
#include <gtest/gtest.h>

#include "frame/ui/DynamicScreen.h"
#include "frame/ui/WidgetFixture.h"
#include "platform/core/Log.h"
#include "platform/scene/Camera.h"

namespace WenloSoft::Testing {
namespace {

TEST(DynamicScreenSize, WideScreensShowTheFullHeightAndNarrowOnesTheFullWidth) {
  struct Case {
    int w, h;
    float pixelsToUnits, size;
  };
  const Case cases[] = {
      {1136, 640, 1, 320},     // the design shape itself
      {1280, 720, 1, 320},     // 16:9 is a hair wider than 1136:640
      {2560, 1080, 1, 320},    // very wide
      {2560, 1080, 2, 160},    // with two pixels a unit
      {1024, 768, 1, 426},     // 4:3: 1136 / 1024 * 768 / 640 * 320
      {800, 800, 2, 568},      // square: the unit count does not apply
      {1136, 641, 1, 320.5f},  // just narrower than the design shape
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.pixelsToUnits);
    EXPECT_NEAR(DynamicScreen::OrthographicSize(c.w, c.h, c.pixelsToUnits), c.size, 1e-3);
  }
}

struct DynamicScreenScene : WidgetTest {};

TEST_F(DynamicScreenScene, TheCameraComesOnAFrameLaterAndTheCanvasThenFitsTheDesignArea) {
  app->SetScreenSize(1024, 768);
  canvas->AddComponent<Engine::Camera>();
  canvas->AddComponent<DynamicScreen>();
  auto* camera = canvas->GetComponent<Engine::Camera>();
  EXPECT_FALSE(camera->enabled()) << "off while it is sized";
  EXPECT_NEAR(camera->orthographicSize, 426, 1e-3);
  const Engine::Canvas* view = canvas->GetComponent<Engine::Canvas>();
  EXPECT_FLOAT_EQ(view->scaleFactor(), 1) << "the canvas's own scale until the camera is on";
  Frame();
  EXPECT_TRUE(camera->enabled());
  Frame();
  EXPECT_NEAR(view->canvasSize().x, 1136, 0.01) << "the design width fits the screen";
  EXPECT_NEAR(view->canvasSize().y, 852, 0.01);
  EXPECT_NEAR(canvas->rectTransform().rect().width, 1136, 0.01);
}

TEST_F(DynamicScreenScene, AnElementWithoutACameraIsReportedAndLeftAlone) {
  Engine::LogCapture log;
  Engine::GameObject* object = Engine::GameObject::Create("noCamera");
  object->AddComponent<DynamicScreen>();
  Frame(2);
  EXPECT_TRUE(log.Contains("Camera컴포넌트가 게임오브젝트에 없습니다."));
  EXPECT_EQ(object->GetComponent<Engine::Camera>(), nullptr);
}

}  // namespace
}  // namespace WenloSoft::Testing
