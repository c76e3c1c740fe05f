// The widget tests' screen: the UI fixture's application, event system and canvas, plus the
// player tables (string rows 101..103 in every language) and an in-memory settings store with
// the shared language reset to English.
#pragma once

#include "platform/store/MemorySettingsStore.h"
#include "platform/ui/UiFixture.h"
#include "player/LocalizationProperties.h"
#include "player/PlayerFixture.h"

namespace WenloSoft::Testing {

struct WidgetTest : Engine::UiTest::UiFixture {
  void SetUp() override {
    EnsurePlayerTables();
    Engine::InstallSettings(std::make_unique<Engine::MemorySettingsStore>());
    Engine::Settings().SetInt(LocalizationProperties::PREF_KEY, 0);
    LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::ENG);
  }
  void TearDown() override {
    LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::NONE);
    Engine::InstallSettings(nullptr);
  }
};

}  // namespace WenloSoft::Testing
