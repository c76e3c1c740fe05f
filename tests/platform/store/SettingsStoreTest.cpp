// The typed contract every settings store keeps, run against both backends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SqliteSettingsStore.h"

namespace Engine {
namespace {

struct Backend {
  const char* name;
  std::function<std::unique_ptr<SettingsStore>(const Testing::TempFolder&)> make;
};

class SettingsContract : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { store = GetParam().make(folder); }
  Testing::TempFolder folder;
  std::unique_ptr<SettingsStore> store;
};

TEST_P(SettingsContract, MissingKeysAnswerTheDefault) {
  EXPECT_EQ(store->GetInt("nothing"), 0);
  EXPECT_EQ(store->GetInt("nothing", -999), -999);
  EXPECT_EQ(store->GetFloat("nothing", 1.0f), 1.0f);
  EXPECT_EQ(store->GetString("nothing", "-999"), "-999");
  EXPECT_FALSE(store->HasKey("nothing"));
  EXPECT_FALSE(store->TypeOf("nothing").has_value());
}

TEST_P(SettingsContract, TypedValuesReadBackAndMismatchedReadsAnswerTheDefault) {
  store->SetInt("clearedHideEpisode_2", 17);
  store->SetFloat("bgmVolume", 0.25f);
  store->SetString("hideStageInfo", R"({"hideStageInfo":[{"Index":"12"}]})");

  EXPECT_EQ(store->GetInt("clearedHideEpisode_2"), 17);
  EXPECT_EQ(store->GetFloat("bgmVolume"), 0.25f);
  EXPECT_EQ(store->GetString("hideStageInfo"), R"({"hideStageInfo":[{"Index":"12"}]})");
  EXPECT_EQ(store->TypeOf("bgmVolume"), SettingType::Float);

  // A key holds one type: reading it as another answers the default, never a conversion.
  EXPECT_EQ(store->GetFloat("clearedHideEpisode_2", -1.0f), -1.0f);
  EXPECT_EQ(store->GetString("clearedHideEpisode_2", "none"), "none");
  EXPECT_EQ(store->GetInt("bgmVolume", 5), 5);
  EXPECT_EQ(store->GetInt("hideStageInfo", 5), 5);

  // Writing another type replaces the value and its type.
  store->SetString("clearedHideEpisode_2", "3");
  EXPECT_EQ(store->TypeOf("clearedHideEpisode_2"), SettingType::String);
  EXPECT_EQ(store->GetInt("clearedHideEpisode_2", 1), 1);
}

TEST_P(SettingsContract, DeleteKeyDeleteAllAndKeys) {
  store->SetInt("b", 1);
  store->SetInt("a", 2);
  store->SetString("c", "x");
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "b", "c"}));
  store->DeleteKey("b");
  store->DeleteKey("never there");
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "c"}));
  store->DeleteAll();
  EXPECT_TRUE(store->Keys().empty());
  store->SetInt("a", 3);
  EXPECT_EQ(store->GetInt("a"), 3);
}

TEST_P(SettingsContract, OversizedKeysAndValuesAreRefusedAndTheOldValueStays) {
  store->SetString("language", "kept");
  LogCapture log;
  store->SetString("language", std::string(kMaxSettingValueBytes + 1, 'x'));
  store->SetInt(std::string(kMaxSettingKeyBytes + 1, 'k'), 1);
  EXPECT_EQ(store->GetString("language"), "kept");
  EXPECT_EQ(store->Keys().size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(store->Commit());
}

INSTANTIATE_TEST_SUITE_P(
    Backends, SettingsContract,
    ::testing::Values(Backend{"Memory", [](const Testing::TempFolder&) -> std::unique_ptr<SettingsStore> {
                                return std::make_unique<MemorySettingsStore>();
                              }},
                      Backend{"Sqlite", [](const Testing::TempFolder& folder) -> std::unique_ptr<SettingsStore> {
                                return SqliteSettingsStore::Open(folder.File("settings.db"));
                              }}),
    [](const ::testing::TestParamInfo<Backend>& param) { return std::string(param.param.name); });

TEST(InstalledSettings, InstallAnswersThePreviousStoreAndNothingRestoresMemory) {
  auto first = std::make_unique<MemorySettingsStore>();
  first->SetInt("marker", 1);
  SettingsStore* firstPtr = first.get();
  auto previous = InstallSettings(std::move(first));
  EXPECT_EQ(&Settings(), firstPtr);
  EXPECT_EQ(Settings().GetInt("marker"), 1);

  auto back = InstallSettings(nullptr);
  EXPECT_EQ(back.get(), firstPtr);
  EXPECT_FALSE(Settings().HasKey("marker"));
  Settings().SetInt("usable", 1);
  EXPECT_EQ(Settings().GetInt("usable"), 1);
  InstallSettings(std::move(previous));
}

}  // namespace
}  // namespace Engine
