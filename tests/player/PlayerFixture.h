// Shared set-up of the player tests: the content tables the derived values read (loaded once
// into the process-wide data manager), a fresh in-memory settings store per test that counts
// commits, and a clean shared language.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/DataFixture.h"
#include "data/WLDataManager.h"
#include "platform/store/MemorySettingsStore.h"
#include "player/AccountProperties.h"
#include "player/LocalizationProperties.h"

namespace WenloSoft::Testing {

// Five episodes of ten levels (1-10 .. 41-50) and the coming-soon row 6 (level 51); six music
// rows; the small fixture's stages and strings.
inline TableTexts PlayerTables() {
  TableTexts texts = SmallTables();
  std::string episodes = R"({"listepisodeRow":[)";
  for (int id = 1; id <= 6; ++id) {
    const int start = (id - 1) * 10 + 1;
    const int end = id == 6 ? start : start + 9;
    episodes += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) + R"(,"start_level":)" +
                std::to_string(start) + R"(,"end_level":)" + std::to_string(end) + "}";
  }
  texts["episode"] = episodes + "]}";
  std::string music = R"({"listmusicRow":[)";
  for (int id = 1; id <= 6; ++id)
    music += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) + R"(,"music":"bgm_0)" +
             std::to_string(id) + "\"}";
  texts["music"] = music + "]}";
  return texts;
}

inline void EnsurePlayerTables() {
  WLDataManager& data = WLDataManager::Instance();
  if (data.isLoadComplete()) return;
  ScopedTextAssets assets(PlayerTables());
  data.LoadAllData(nullptr);
  ASSERT_TRUE(data.isLoadComplete());
}

class CountingStore : public Engine::MemorySettingsStore {
 public:
  bool Commit() override {
    ++commits;
    return true;
  }
  int commits = 0;
};

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsurePlayerTables();
    auto owned = std::make_unique<CountingStore>();
    store = owned.get();
    _previous = Engine::InstallSettings(std::move(owned));
    LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::NONE);
  }
  void TearDown() override {
    Engine::InstallSettings(std::move(_previous));
    LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::NONE);
  }

  CountingStore* store = nullptr;

 private:
  std::unique_ptr<Engine::SettingsStore> _previous;
};

// The indices of the record's cleared stages, in order.
inline std::vector<int32_t> Indices(const AccountProperties& a) {
  std::vector<int32_t> out;
  for (const auto& info : a.hideStageInfo) out.push_back(info.Index);
  return out;
}

}  // namespace WenloSoft::Testing
