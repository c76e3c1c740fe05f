// A fresh application (manual clock, 1/60 s frames) with an in-memory settings store, for the
// frame module's tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemorySettingsStore.h"

namespace WenloSoft::Testing {

struct FrameFixture : ::testing::Test {
  Engine::ScopedApp app;
  void SetUp() override {
    Engine::InstallSettings(std::make_unique<Engine::MemorySettingsStore>());
    Engine::Scenes();  // the scene system of this application
  }
  void TearDown() override { Engine::InstallSettings(nullptr); }
  void Frames(int n) { app->RunFrames(n); }
};

}  // namespace WenloSoft::Testing
