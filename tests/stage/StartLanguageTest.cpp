// The game's start sets the display language from the settings store before the stage shows any
// text: the string table reads the stored language's column from the first frame of the stage.
#include <gtest/gtest.h>

#include "content/AssetBundleUtility.h"
#include "content/ContentWiring.h"
#include "content/ResourceManager.h"
#include "player/LocalizationProperties.h"
#include "StageFixture.h"

namespace WenloSoft::Testing {
namespace {

TEST_F(StageScene, TheDirectStartSetsTheStoredLanguageBeforeTheStageAppears) {
  const std::string data = std::string(TUFFLE_BINARY_DIR) + "/data/tiny";
  if (!std::filesystem::exists(data + "/AssetBundles/Android/ingame")) GTEST_SKIP() << "no tiny pack at " << data;
  services.reset();
  StageServices s;
  s.showClearPopup = [this] { ++clearPopups; };
  ScopedStageServices scoped(std::move(s));
  AssetBundleUtility::SetPackagedDataFolder(data);
  // Nothing has read the language yet; the player chose Korean in an earlier run.
  LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::NONE);
  Engine::Settings().SetInt(LocalizationProperties::PREF_KEY, static_cast<int>(E_LanguageIndex::KOR));

  std::optional<bool> started;
  StageAutomation::DirectStart(1, [&](bool ok, const std::string&) { started = ok; });
  for (int i = 0; i < 600 && Engine::Scenes().activeSceneName() != "03_Ingame"; ++i) Frames(1);
  ASSERT_EQ(Engine::Scenes().activeSceneName(), "03_Ingame");
  EXPECT_EQ(CurrentLanguage(), E_LanguageIndex::KOR) << "set before the stage scene's first frame";
  EXPECT_EQ(LanguageColumnName(CurrentLanguage()), "kor");
  for (int i = 0; i < 600 && StageAutomation::State() != StageAutomation::StageState::Playing; ++i) Frames(1);
  EXPECT_TRUE(started.value_or(false));
  EXPECT_EQ(CurrentLanguage(), E_LanguageIndex::KOR);

  Frames(1);
  DisconnectContent();
  ResourceManager::Release();
  Frames(1);
  AssetBundleUtility::SetPackagedDataFolder("data");
  LocalizationProperties::SetcurrentLanguage(E_LanguageIndex::NONE);
}

}  // namespace
}  // namespace WenloSoft::Testing
