// A screen for UI tests: a fresh application (1280 × 720, manual clock at 60 fps), an event
// system, and a root canvas at factor 1, so canvas point (x, y) is screen pixel
// (640 + x, 360 − y). Helpers make elements and play touches frame by frame.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

namespace Engine::UiTest {

inline Vector2 Screen(float canvasX, float canvasY) {
  return {640 + canvasX, 360 - canvasY};
}

struct UiFixture : ::testing::Test {
  ScopedApp app;
  GameObject* events = nullptr;
  EventSystem* eventSystem = nullptr;
  GameObject* canvas = nullptr;

  UiFixture() {
    events = GameObject::Create("EventSystem");
    eventSystem = events->AddComponent<EventSystem>();
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }

  // An element centred at canvas point (x, y) with the given size, under parent (the canvas).
  GameObject* Box(const char* name, float x, float y, float w, float h, GameObject* parent = nullptr,
                  bool image = true) {
    GameObject* o = GameObject::Create(name, parent ? parent : canvas);
    RectTransform& r = o->rectTransform();
    r.SetAnchoredPosition({x, y});
    r.SetSizeDelta({w, h});
    if (image) o->AddComponent<Image>();
    return o;
  }

  void Down(Vector2 p, int finger = 0) {
    app->GetInput().Push(InputEvent::Touch(InputEvent::Type::TouchDown, finger, p));
  }
  void MoveTo(Vector2 p, int finger = 0) {
    app->GetInput().Push(InputEvent::Touch(InputEvent::Type::TouchMove, finger, p));
  }
  void Up(Vector2 p, int finger = 0) {
    app->GetInput().Push(InputEvent::Touch(InputEvent::Type::TouchUp, finger, p));
  }
  void Frame(int n = 1) { app->RunFrames(n); }
  void Tap(Vector2 p) {
    Down(p);
    Frame();
    Up(p);
    Frame();
  }
  // Press at a, move in `steps` frames to b, release at b.
  void Drag(Vector2 a, Vector2 b, int steps) {
    Down(a);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      MoveTo(Vector2::Lerp(a, b, t));
      Frame();
    }
    Up(b);
    Frame();
  }
};

}  // namespace Engine::UiTest
