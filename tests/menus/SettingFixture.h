// The settings menu's world: the menus' lobby (MenusFixture) entered with `cleared` stages
// cleared, a user data folder and a game service of its own in a temporary folder (signed out
// until a test signs in),
// and a connection check that answers online (an empty probe address) unless a test points it at
// a closed port. The service and the check answer on their own threads; Until runs frames until
// their answers have arrived.
#pragma once

#include <chrono>
#include <thread>

#include "MenusFixture.h"
#include "frame/popups/PopupOk.h"
#include "frame/popups/PopupSave.h"
#include "frame/ui/WLText.h"
#include "menus/MoreSetting.h"
#include "menus/SettingScrollLists.h"
#include "menus/SettingsContents.h"
#include "menus/SettingsReset.h"
#include "platform/device/LoopbackHttpServer.h"
#include "platform/device/NetworkProbe.h"
#include "platform/device/Paths.h"
#include "platform/services/TestGameService.h"
#include "platform/store/TempFolder.h"
#include "platform/ui/Button.h"
#include "services/WLGpgs.h"

namespace WenloSoft::Testing {

struct SettingFixture : MenusFixture {
  Engine::Testing::TempFolder folder;
  Engine::LocalGameService* service = nullptr;
  Engine::TestGameService* testService = nullptr;  // the service when it is the test one

  void SetUp() override {
    MenusFixture::SetUp();
    Engine::Paths::SetUserDataFolder(folder.File("user"));
    Online(true);
    UseService(std::make_unique<Engine::TestGameService>(folder.File("service")));
  }
  void TearDown() override {
    WLGpgs::Instance()->Reset();
    Engine::Paths::SetUserDataFolder("");
    MenusFixture::TearDown();
  }

  template <class S>
  S* UseService(std::unique_ptr<S> made) {
    S* raw = made.get();
    service = raw;
    testService = dynamic_cast<Engine::TestGameService*>(static_cast<Engine::LocalGameService*>(raw));
    // Configured as the lobby's start does, without the game's achievements screen (the service
    // answers its showing at once).
    raw->Configure(Engine::GameServiceConfig{});
    WLGpgs::Instance()->SetService(std::move(made));
    return raw;
  }
  void SignIn() {
    service->SignIn([](bool, const std::string&) {});
    service->WaitIdle();
    Frames(1);
    ASSERT_TRUE(WLGpgs::Instance()->IsLogin());
  }
  // The connection check's answer: online (nothing to probe) or a closed loopback port.
  void Online(bool online) {
    Engine::Settings().SetString(
        Engine::NetworkProbe::kAddressKey,
        online
            ? std::string()
            : "http://127.0.0.1:" + std::to_string(Engine::Testing::LoopbackHttpServer::ClosedPort()) + "/");
  }
  // Frames, with the service's and the check's answers let in, until done() (at most ~4 s).
  template <class F>
  bool Until(F done) {
    for (int i = 0; i < 2000; ++i) {
      service->WaitIdle();
      Frames(1);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // Until the overlay has gone and the service is idle, then the popups' opening.
  void Settle() {
    Until([&] { return !Manager().IsLoadingShown(); });
    Frames(30);
  }

  MoreSetting& Menu() { return *Frame().GetMenu<MoreSetting>(); }
  SettingsContentsBase* Page(int index) { return Menu().contents[static_cast<size_t>(index)]; }
  SettingsReset& Cloud() { return *dynamic_cast<SettingsReset*>(Page(MoreSetting::RESET)); }
  // The menu from the frame's column, its lists bound.
  void OpenSettings() {
    Frame().Show();
    Frames(13);
    Frame().OnClickButton(5);
    Frames(2);
    ASSERT_TRUE(Menu().IsShowInHierachy());
  }
  // Which pages show (by position).
  std::vector<int> ShownPages() {
    std::vector<int> shown;
    for (int i = 0; i < MoreSetting::CONTENT_COUNT; ++i)
      if (Page(i) && Page(i)->IsShowInHierachy()) shown.push_back(i);
    return shown;
  }
  // The front popup's text when it is the OK popup, else "".
  std::string OkText() {
    auto* ok = dynamic_cast<PopupOk*>(Stack().currentPopup());
    return ok && ok->gameObject()->activeSelf() ? ok->_textMessage->text : std::string();
  }
  // Confirms (or cancels) the PopupSave on top.
  void Answer(bool confirm) {
    Frames(30);
    auto* popup = dynamic_cast<PopupSave*>(Stack().currentPopup());
    ASSERT_NE(popup, nullptr);
    (confirm ? popup->_btnLeft : popup->_btnRight)->onClick.Invoke();
  }
  int Count(const std::string& effect) const {
    return static_cast<int>(std::count(effects.begin(), effects.end(), effect));
  }
};

}  // namespace WenloSoft::Testing
