// The game-service tests' world: the demo strings with an episode table of 32 playable
// episodes of one level each and the coming-soon row 33 (so progress can run past the 31
// achievements), loaded once into the process-wide tables; a TestGameService in a fresh
// folder in WLGpgs's place; an in-memory settings store. Settle() lets the service answer and
// runs its answers on the main thread.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "platform/core/MainThread.h"
#include "platform/services/TestGameService.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/TempFolder.h"
#include "player/LocalizationProperties.h"
#include "player/MyInfo.h"
#include "services/WLGpgs.h"
#include "support/TestTables.h"

namespace WenloSoft::Testing {

inline std::string LongEpisodeTable() {
  std::string rows = R"({"listepisodeRow":[)";
  for (int id = 1; id <= 33; ++id) {
    const int title = id == 1 ? 20011 : id == 2 ? 20021 : -999;
    rows += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) + R"(,"start_level":)" +
            std::to_string(id) + R"(,"end_level":)" + std::to_string(id) + R"(,"episode_text_title":)" +
            std::to_string(title) + "}";
  }
  return rows + "]}";
}

inline void LoadGpgsTablesOnce() {
  LoadTablesOnce(
      [](const std::string& name) -> std::optional<std::string> {
        if (name == "episode") return LongEpisodeTable();
        return RepositoryTable(name);
      },
      false);
  ASSERT_TRUE(WLDataManager::Instance().isLoadComplete());
}

// A TestGameService in WLGpgs's place, on `folder` (the same folder again is the next start of
// the game on this device).
struct ServiceScope {
  Engine::TestGameService* service = nullptr;
  explicit ServiceScope(const std::string& folder) {
    auto owned = std::make_unique<Engine::TestGameService>(folder);
    service = owned.get();
    WLGpgs::Instance()->SetService(std::move(owned));
  }
  ~ServiceScope() { WLGpgs::Instance()->Reset(); }
  void Settle() {
    for (int i = 0; i < 4; ++i) {
      service->WaitIdle();
      Engine::MainThread::Drain();
    }
  }
};

}  // namespace WenloSoft::Testing
