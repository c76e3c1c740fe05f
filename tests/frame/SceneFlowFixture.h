// A fresh application with the game's three scenes: "01_Title" and "02_Lobby" are the real
// screens of content/Resource (their sprites do not resolve here, which does not matter), and
// "03_Ingame" is a small screen with the stage's loading overlay. The popup stack's templates are
// not there (tests of the popups with the lobby are in LobbyPopupsTest). The analytics service is a
// recorder, the network reachability is fixed to "reachable", the settings store counts its
// commits, and the one-button dialog is a recorder.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "frame/GlobalManager.h"
#include "frame/Loading.h"
#include "frame/LoadingManager.h"
#include "frame/SceneChangeManager.h"
#include "platform/anim/AnimComponents.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/NativeDialog.h"
#include "platform/device/NetworkProbe.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/ui/UiComponents.h"
#include "player/PlayerFixture.h"
#include "services/AnalyticsManager.h"
#include "support/TestTables.h"

namespace WenloSoft::Testing {

struct SceneFlowFixture : ::testing::Test {
  Engine::ScopedApp app;
  CountingStore* store = nullptr;
  std::shared_ptr<Engine::RecordingAnalytics> analytics = std::make_shared<Engine::RecordingAnalytics>();
  Engine::RecordingNativeDialog* dialog = nullptr;
  int noConnectionPopups = 0;
  std::function<void()> previousNoConnection;

  void SetUp() override {
    EnsurePlayerTables();
    auto owned = std::make_unique<CountingStore>();
    store = owned.get();
    Engine::InstallSettings(std::move(owned));
    auto recorder = std::make_unique<Engine::RecordingNativeDialog>();
    dialog = recorder.get();
    Engine::Device::InstallDialog(std::move(recorder));
    Engine::MainThread::Clear();
    AnalyticsManager::Reset();
    AnalyticsManager::SetSink(analytics);
    Engine::NetworkProbe::SetReachabilityOverride(Engine::NetworkReachability::Reachable);
    Engine::RegisterUiComponents();
    Engine::RegisterAnimComponents();
    RegisterSceneFlowComponents();
    previousNoConnection = Loading::SetNoConnectionPopup([this] { ++noConnectionPopups; });
    auto source = std::make_shared<Engine::MemoryPrefabSource>();
    source->Add("01_Title", ReadSourceFile("content/Resource/titlescene/01_Title.prefab"));
    source->Add("02_Lobby", ReadSourceFile("content/Resource/lobbyscene/02_Lobby.prefab"));
    source->Add("PopupSingleton", ReadSourceFile("content/Resource/popup/PopupSingleton.prefab"));
    source->Add("03_Ingame", R"({"roots":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"LoadingManager","components":[{"type":"LoadingManager"}],"children":[
        {"name":"loadingPopup","active":false,"components":[{"type":"CanvasGroup"}],"children":[
          {"name":"_loadingPopupBG"},{"name":"_loadingPopupIcon"}]}]}]}]})");
    Engine::Scenes().SetPrefabSource(source);
  }
  void TearDown() override {
    Engine::Scenes().Shutdown();
    Loading::SetNoConnectionPopup(std::move(previousNoConnection));
    Engine::NetworkProbe::SetReachabilityOverride(std::nullopt);
    AnalyticsManager::Reset();
    Engine::Device::InstallDialog(nullptr);
    Engine::MainThread::Clear();
    Engine::InstallSettings(nullptr);
  }

  void Frames(int n) { app->RunFrames(n); }
  long long Frame() { return app->GetTime().frameCount(); }
  // Loads a scene at once (the next frame's end) and lets it start.
  void Open(const char* name) {
    ASSERT_TRUE(Engine::Scenes().LoadScene(name));
    Frames(2);
    ASSERT_EQ(Engine::Scenes().activeSceneName(), name);
  }
  // Runs frames until the condition holds; answers false after maxFrames.
  template <class F>
  bool RunUntil(F done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) Frames(1);
    return done();
  }
  Engine::GameObject* Find(const char* path) { return Engine::Scenes().FindPath(path); }
  bool Active(const char* path) {
    Engine::GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
};

}  // namespace WenloSoft::Testing
