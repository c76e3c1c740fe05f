/*
 * Checks the sound options: loading and saving them through the settings store, repairing stored
 * volumes, and choosing the track to start with. The in-memory store from the fixture counts
 * commits, and the six music rows of its tables bound the track choice.
 */
#include "player/OptionProperties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "PlayerFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace WenloSoft {
namespace {

using Testing::PlayerTest;

TEST_F(PlayerTest, OptionsLoadTheirDefaultsAndSaveInOneCommit) {
  OptionProperties options;
  // A value other than the default shows that loading with no stored key overwrites the field
  // instead of keeping it.
  options.bgmVolume = 0.3f;
  options.LoadData();
  EXPECT_EQ(options.bgmVolume, 1.0f);
  EXPECT_EQ(options.effectVolume, 1.0f);
  EXPECT_EQ(options.selectedBGMIndex, 0);

  options.bgmVolume = 0.25f;
  options.effectVolume = 0;
  options.selectedBGMIndex = 4;
  options.SaveData();
  EXPECT_EQ(store->commits, 1);
  EXPECT_EQ(store->TypeOf("bgmVolume"), Engine::SettingType::Float);
  EXPECT_EQ(store->TypeOf("selectedBGMIndex"), Engine::SettingType::Int);
  OptionProperties again;
  again.LoadData();
  // 0.25 and 0 are exact in binary, so comparing floats for equality is sound here.
  EXPECT_EQ(again.bgmVolume, 0.25f);
  EXPECT_EQ(again.effectVolume, 0.0f);
  EXPECT_EQ(again.selectedBGMIndex, 4);
}

TEST_F(PlayerTest, StoredVolumesOutsideTheRangeAreClamped) {
  // Pairs of stored and loaded volume. NaN has no nearest bound and loads as the default 1.
  const std::pair<float, float> cases[] = {{0.5f, 0.5f},
                                           {1.5f, 1.0f},
                                           {-0.1f, 0.0f},
                                           {std::numeric_limits<float>::quiet_NaN(), 1.0f},
                                           {std::numeric_limits<float>::infinity(), 1.0f}};
  for (auto [stored, volume] : cases) {
    store->SetFloat("bgmVolume", stored);
    store->SetFloat("effectVolume", stored);
    Engine::LogCapture log;
    OptionProperties options;
    options.LoadData();
    EXPECT_EQ(options.bgmVolume, volume) << stored;
    EXPECT_EQ(options.effectVolume, volume) << stored;
    // Each corrected volume is reported by itself, so a bad pair gives two errors and 0.5 gives
    // none.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), stored == 0.5f ? 0u : 2u) << stored;
  }
}

TEST_F(PlayerTest, StartTrackIsTheChosenRowElseADrawOverEveryRow) {
  Engine::Random random(7);
  OptionProperties options;
  options.selectedBGMIndex = 5;
  EXPECT_EQ(options.StartTrackId(random), 5);

  for (int choice : {0, -1, 99}) {  // 99: no such row, reported, drawn instead
    options.selectedBGMIndex = choice;
    Engine::LogCapture log;
    std::set<int32_t> drawn;
    // With an even draw over six rows, 300 draws miss some row with a chance of about 6 *
    // (5/6)^300, far below 1e-20. The fixed seed also makes every run repeat the same draws.
    for (int i = 0; i < 300; ++i) drawn.insert(options.StartTrackId(random));
    EXPECT_EQ(drawn, (std::set<int32_t>{1, 2, 3, 4, 5, 6})) << choice;
    // 0 and -1 mean no choice and draw silently; only 99 is reported.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error) > 0, choice == 99) << choice;
  }
}

}  // namespace
}  // namespace WenloSoft
