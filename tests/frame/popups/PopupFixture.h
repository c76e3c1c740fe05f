// The popup tests' world: a packaged-data folder with a "popups" archive of popup templates
// (test popups made here, and the game's own standard popups from content/Resource/popup), a
// ResourceManager reading it, a scene holding the game's PopupSingleton prefab, a manual clock
// and an in-memory settings store. Effects played by the popups are recorded.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/PackFixture.h"
#include "frame/popups/AbstractPopup.h"
#include "frame/popups/AnimatorPopup.h"
#include "frame/popups/PopupComponents.h"
#include "frame/popups/PopupSingleton.h"
#include "frame/popups/PopupTexts.h"
#include "platform/anim/AnimComponents.h"
#include "platform/core/Log.h"
#include "platform/input/InputEvent.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiComponents.h"
#include "support/TestTables.h"

namespace WenloSoft::Testing {

// A popup template: the root with the class's component, the dimming background and an
// optional animator of the three popup states (show 0.25 s, hide 0.2 s).
inline std::string TestPopupPrefab(const std::string& cls, bool animator) {
  std::string components = R"({"type":")" + cls + R"("})";
  if (animator) {
    components +=
        R"(,{"type":"Animator","controller":{"layers":[{"name":"Base","defaultState":"popup_animator_idle","states":[
      {"name":"popup_animator_idle","loop":true},
      {"name":"popup_animator_show","clip":{"length":0.25,"tracks":[{"path":"AnimationRoot","property":"alpha","keys":[[0,0],[0.25,1]]}]}},
      {"name":"popup_animator_hide","clip":{"length":0.2,"tracks":[{"path":"AnimationRoot","property":"alpha","keys":[[0,1],[0.2,0]]}]}}]}]}})";
  }
  return R"({"name":")" + cls + R"(","active":false,"components":[)" + components +
         R"(],"children":[{"name":"imageBlackBg","components":[{"type":"Image","color":[0,0,0,0]}]},)"
         R"({"name":"AnimationRoot","components":[{"type":"CanvasGroup"}]}]})";
}

struct PopupFixture : PackFixture {
  std::unique_ptr<Engine::LogCapture> log;
  std::vector<std::string> effects;
  std::function<void(const std::string&)> previousPlayer;

  // Templates beyond the fixture's own; set before PopupFixture::SetUp.
  std::vector<std::pair<std::string, std::string>> extraTemplates;
  std::vector<ArchiveSpec> extraArchives;

  void SetUp() override {
    PackFixture::SetUp();
    log = std::make_unique<Engine::LogCapture>();
    Engine::InstallSettings(std::make_unique<Engine::MemorySettingsStore>());
    Engine::RegisterUiComponents();
    Engine::RegisterAnimComponents();
    RegisterPopupComponents();
    previousPlayer =
        PopupTexts::SetEffectPlayer([this](const std::string& name) { effects.push_back(name); });
    ArchiveSpec popups{"popups", {}, {}, {}};
    for (const char* name : {"PopupOk", "Popupend", "PopupDone", "PopupCI", "PopupSave"})
      popups.files[std::string(name) + ".prefab"] =
          Bytes(ReadSourceFile(std::string("content/Resource/popup/") + name + ".prefab"));
    for (const auto& [name, text] : extraTemplates) popups.files[name + ".prefab"] = Bytes(text);
    std::vector<ArchiveSpec> archives{popups};
    for (auto& a : extraArchives) archives.push_back(a);
    pack->WriteFamily(false, archives);
    ASSERT_TRUE(ReadResources());
    OpenScene("Scene");
  }
  void TearDown() override {
    PopupTexts::SetEffectPlayer(previousPlayer);
    Engine::Scenes().SetPrefabSource(nullptr);
    Engine::InstallSettings(nullptr);
    PackFixture::TearDown();
  }

  // A scene of the given name holding the game's popup stack (its own prefab).
  void OpenScene(const std::string& name) {
    auto source = std::make_shared<Engine::MemoryPrefabSource>();
    source->Add("PopupSingleton", ReadSourceFile("content/Resource/popup/PopupSingleton.prefab"));
    source->Add(name, R"({"roots":[{"prefab":"PopupSingleton"}]})");
    Engine::Scenes().SetPrefabSource(source);
    ASSERT_TRUE(Engine::Scenes().LoadScene(name));
    Frames(1);
    ASSERT_NE(PopupSingleton::InstanceIfAny(), nullptr);
  }

  PopupSingleton& Stack() { return *PopupSingleton::InstanceIfAny(); }
  // Runs frames until the popup class is cached (its archive answers over frames).
  template <class P>
  P* Load() {
    P* made = nullptr;
    Stack().Get<P>([&](P* popup) { made = popup; });
    for (int i = 0; i < 30 && !made; ++i) Frames(1);
    return made;
  }
  void PressBack() {
    Engine::InputEvent back;
    back.type = Engine::InputEvent::Type::BackKey;
    app->GetInput().Push(back);
  }
  Engine::ManualClock& Clock() { return static_cast<Engine::ManualClock&>(app->GetClock()); }
};

}  // namespace WenloSoft::Testing
