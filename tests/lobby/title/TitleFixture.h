// The title scene on the tiny pack, as the host opens it: the resource index read first, then
// "01_Title" from the archives, whose InitScreen runs the boot. A memory settings store, the
// game's components, the manual clock (1/60 s a frame). Helpers run frames until a step, tap
// the touch screen and press the back key.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/GameComponents.h"
#include "content/AssetBundleUtility.h"
#include "content/ContentWiring.h"
#include "content/ResourceManager.h"
#include "frame/WLUtility.h"
#include "frame/boot/ContentChain.h"
#include "lobby/InitScreen.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/device/SystemLanguage.h"
#include "platform/input/InputEvent.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "player/LocalizationProperties.h"

namespace WenloSoft::Testing {

struct TitleFixture : ::testing::Test {
  using Step = InitScreen::E_Step;
  static constexpr double kFrame = 1.0 / 60.0;

  Engine::ScopedApp app;
  std::string data = std::string(TUFFLE_BINARY_DIR) + "/data/tiny";

  void SetUp() override {
    if (!std::filesystem::exists(data + "/AssetBundles/Android/titlescene"))
      GTEST_SKIP() << "no tiny pack at " << data << " (build the content_tiny target)";
    Engine::InstallSettings(std::make_unique<Engine::MemorySettingsStore>());
    RegisterGameComponents();
    UseData(data);
    LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::NONE);
  }
  void TearDown() override {
    InitScreen::SetContentChain({});
    InitScreen::SetBootFailureHandler({});
    Frames(1);
    DisconnectContent();
    ResourceManager::Release();
    Frames(1);
    AssetBundleUtility::SetPackagedDataFolder("data");
    LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::NONE);
    Engine::SystemLanguage::SetOverride(std::nullopt);
  }

  void UseData(const std::string& folder) { AssetBundleUtility::SetPackagedDataFolder(folder); }
  void Frames(int n) { app->RunFrames(n); }
  double Now() { return app->GetTime().time(); }

  // The whole chain once before the title, so that a held chain can answer at any time.
  void PrepareContent() {
    std::optional<bool> done;
    ContentChain::Run([&](bool ok, const std::string&) { done = ok; });
    for (int i = 0; i < 1200 && !done; ++i) Frames(1);
    ASSERT_TRUE(done.value_or(false)) << "the tiny pack's content chain completes";
  }
  // The title's chain answers `seconds` after the title starts it (the content already there).
  void HoldChain(double seconds, bool ok = true, std::string reason = {}) {
    InitScreen::SetContentChain([this, seconds, ok, reason](ContentChain::Done done) {
      const double at = Now() + seconds;
      // The answer comes from the frame loop, as the real chain's does.
      auto routine = [](double until, bool result, std::string why,
                        ContentChain::Done answer) -> Engine::Routine {
        auto due = [until] { return Engine::App().GetTime().time() >= until; };
        co_await Engine::WaitUntil(due);
        answer(result, why);
      };
      WLUtility::SetStartTask(routine(at, ok, reason, std::move(done)));
    });
  }

  // As the host opens the game: the resource index, then the title scene. Answers the title
  // and sets `started` to the time of the frame in which it woke. Called again, a fresh title
  // replaces the one before.
  InitScreen* Open() {
    std::optional<bool> read;
    ContentChain::ReadResourceIndex([&](bool ok, const std::string&) { read = ok; });
    for (int i = 0; i < 120 && !read; ++i) Frames(1);
    EXPECT_TRUE(read.value_or(false)) << "the resource index of the tiny pack";
    // The scene replaces the current one (an earlier title too) at the end of the frame.
    InitScreen* before = InitScreen::Current();
    EXPECT_TRUE(Engine::Scenes().LoadScene("01_Title"));
    for (int i = 0; i < 10 && (!InitScreen::Current() || InitScreen::Current() == before); ++i) Frames(1);
    started = Now();
    return InitScreen::Current();
  }
  // Runs frames until the title reaches the step (at most `seconds`); answers the time.
  std::optional<double> Until(Step step, double seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds * 60) + 1; ++i) {
      InitScreen* title = InitScreen::Current();
      if (title && title->eStep == step) return Now();
      Frames(1);
    }
    return std::nullopt;
  }
  void Tap(Engine::GameObject& element) {
    const Engine::Vector2 at = Engine::Canvas::CenterOnScreen(element.rectTransform());
    app->GetInput().Push(Engine::InputEvent::Touch(Engine::InputEvent::Type::TouchDown, 0, at));
    app->GetInput().Push(Engine::InputEvent::Touch(Engine::InputEvent::Type::TouchUp, 0, at));
    Frames(2);
  }
  void TapTouchScreen() { Tap(*InitScreen::Current()->_btnTouchScreen->gameObject()); }
  void Back() {
    Engine::InputEvent back;
    back.type = Engine::InputEvent::Type::BackKey;
    app->GetInput().Push(back);
    Frames(1);
  }

  double started = 0;
};

}  // namespace WenloSoft::Testing
