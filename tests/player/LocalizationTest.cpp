/*
 * Checks how the display language is chosen, held, stored and applied to labels. A language is
 * first read from the settings store, else derived from the system's language tag, and then held
 * for the process until it is set to NONE. The tests therefore reset the held value whenever they
 * want the store or the system consulted again. The later fixture adds a scene with fake labels to
 * observe which ones a language change reaches.
 */
#include "player/LocalizationProperties.h"

#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/device/SystemLanguage.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "player/FontManager.h"
#include "player/ILocalizedText.h"

namespace WenloSoft {
namespace {

using L = E_LanguageIndex;

// A localized label as the game's WLText behaves: on refresh it takes the display language's
// font and, with an id, the string of that id.
class FakeLabel : public Engine::Component, public ILocalizedText {
 public:
  FakeLabel(int32_t id, E_FontType type) : stringTableId(id), fontType(type) {}
  E_FontType GetFontType() const override { return fontType; }
  // Counts every call before doing anything else, so tests can tell a refresh that changed nothing
  // from no refresh at all. The text widget is used unchecked: the label needs an Engine::Text on
  // the same object. An id of 0, or one without a row, changes the font and leaves the text alone.
  void RefreshText() override {
    ++refreshes;
    auto* text = gameObject()->GetComponent<Engine::Text>();
    text->font = LocalizationProperties::GetFont();
    if (stringTableId != 0)
      if (const auto* row = WLDataManager::Instance().GetstringtableRow(stringTableId))
        text->text = row->GetLocalString();
  }
  int32_t stringTableId;
  E_FontType fontType;
  int refreshes = 0;
};

class LocalizationTest : public Testing::PlayerTest {
 protected:
  // The system language override is process-wide, so it is lifted here before the base class
  // restores the previous store and clears the held language.
  void TearDown() override {
    Engine::SystemLanguage::SetOverride(std::nullopt);
    PlayerTest::TearDown();
  }
  static void SystemSays(const char* tag) {
    Engine::SystemLanguage::SetOverride(std::vector<std::string>{tag});
  }
};

TEST_F(LocalizationTest, SystemLanguageTagsMapOntoTheGamesLanguages) {
  // For Chinese, a script part outranks the region: zh-Hans-HK is simplified although zh_HK alone
  // is traditional. Both separators and upper case are accepted. The language part must match as a
  // whole, so kok-IN is not taken for Korean. Unlisted, empty and malformed tags end as English.
  const std::pair<const char*, L> cases[] = {
      {"ko-KR", L::KOR},
      {"ko", L::KOR},
      {"ja-JP", L::JP},
      {"zh", L::ZH_HANS},
      {"zh-CN", L::ZH_HANS},
      {"zh-Hans-HK", L::ZH_HANS},
      {"zh-Hant-TW", L::ZH_HANT},
      {"zh-TW", L::ZH_HANT},
      {"zh_HK", L::ZH_HANT},
      {"zh-MO", L::ZH_HANT},
      {"vi-VN", L::VN},
      {"pt-BR", L::PT},
      {"pt-PT", L::PT},
      {"id-ID", L::IDN},
      {"in", L::IDN},
      {"es-419", L::ES},
      {"ru-RU", L::RU},
      {"tr-TR", L::TR},
      {"TR", L::TR},
      {"en-US", L::ENG},
      {"de-DE", L::ENG},
      {"", L::ENG},
      {"-", L::ENG},
      {"kok-IN", L::ENG},
  };
  for (auto [tag, language] : cases)
    EXPECT_EQ(LocalizationProperties::LanguageFromSystemTag(tag), language) << tag;
}

TEST_F(LocalizationTest, FirstReadDerivesTheLanguageFromTheSystemAndStoresIt) {
  const std::pair<const char*, L> cases[] = {{"pt-BR", L::PT}, {"de-DE", L::ENG}, {"zh-Hant-TW", L::ZH_HANT}};
  for (auto [tag, language] : cases) {
    // Both places that remember a language are emptied. With the stored number left, the second
    // case would read Portuguese back from the first instead of asking the system.
    store->DeleteAll();
    LocalizationProperties::SetcurrentLanguage(L::NONE);
    SystemSays(tag);
    EXPECT_EQ(LocalizationProperties::currentLanguage(), language) << tag;
    // The default of -2 equals none of the expected languages, so a missing key cannot pass for a
    // stored one.
    EXPECT_EQ(store->GetInt("language", -2), static_cast<int>(language)) << tag;
    EXPECT_EQ(CurrentLanguage(), language) << "the string table reads another column";
    SystemSays("ko-KR");  // held for the process: the system is not asked again
    EXPECT_EQ(LocalizationProperties::currentLanguage(), language) << tag;
  }
  // Deriving the language writes the key but leaves the commit to a later save.
  EXPECT_EQ(store->commits, 0);
}

TEST_F(LocalizationTest, StoredLanguageIsUsedAndAnUnknownNumberReadsAsEnglish) {
  SystemSays("ko-KR");
  store->SetInt("language", 3);
  EXPECT_EQ(LocalizationProperties::currentLanguage(), L::ZH_HANS);

  // Setting NONE drops the held language; otherwise the next read would still answer ZH_HANS and
  // never see the 42.
  LocalizationProperties::SetcurrentLanguage(L::NONE);
  store->SetInt("language", 42);
  Engine::LogCapture log;
  // An unknown number gives English, not the system's Korean: only a missing or unreadable value
  // falls back to the system.
  EXPECT_EQ(LocalizationProperties::currentLanguage(), L::ENG);
  EXPECT_TRUE(log.Contains("the stored language 42 is not one of the game's"));
  EXPECT_EQ(LocalizationProperties::GetFont(), FontManager::Instance().defaultFont);
  EXPECT_EQ(LocalizationProperties::TitleImageSlot(L::ENG), 0);

  // A whole number written as a real or as text is that number; any other value reads as
  // missing (the system's language) and is kept aside.
  LocalizationProperties::SetcurrentLanguage(L::NONE);
  store->SetFloat("language", 2.0f);
  EXPECT_EQ(LocalizationProperties::currentLanguage(), L::JP);
  LocalizationProperties::SetcurrentLanguage(L::NONE);
  store->SetString("language", "4");
  EXPECT_EQ(LocalizationProperties::currentLanguage(), L::ZH_HANT);
  LocalizationProperties::SetcurrentLanguage(L::NONE);
  // 2.5 is no whole number, so the read falls back to ko-KR and the original value is kept as text
  // under a second key.
  store->SetFloat("language", 2.5f);
  EXPECT_EQ(LocalizationProperties::currentLanguage(), L::KOR);
  EXPECT_EQ(store->GetString("language.damaged"), "2.5");
}

TEST_F(LocalizationTest, FontsTitleSlotsAndTheLanguageListFollowTheLanguageTable) {
  // One expected line per language. The font is a pointer into the FontManager instance, so the
  // table follows whatever names it holds; the names themselves are checked at the end of the
  // test.
  struct Row {
    L language;
    const char* code;
    const std::string* font;
    int slot;
    bool largeFrame;
  };
  const FontManager& fonts = FontManager::Instance();
  const Row table[] = {
      {L::ENG, "en", &fonts.defaultFont, 0, false},       {L::KOR, "kr", &fonts.defaultFont, 1, false},
      {L::JP, "jp", &fonts.japanFont, 2, true},           {L::ZH_HANS, "zh_hans", &fonts.chinaFont, 3, true},
      {L::ZH_HANT, "zh_hant", &fonts.chinaFont, 4, true}, {L::VN, "vi", &fonts.defaultFont, 0, false},
      {L::PT, "pt", &fonts.defaultFont, 0, false},        {L::IDN, "idn", &fonts.defaultFont, 0, false},
      {L::ES, "es", &fonts.defaultFont, 0, false},        {L::RU, "ru", &fonts.defaultFont, 0, false},
      {L::TR, "tr", &fonts.defaultFont, 0, false},
  };
  LocalizationProperties localization;
  const auto& languages = localization.languages();
  ASSERT_EQ(languages.size(), 11u);
  // The list is walked in step with the table, so its order is checked as well as its content. The
  // size assertion above stops the test before the iterator could run past a shorter list.
  auto it = languages.begin();
  for (const Row& row : table) {
    EXPECT_EQ(it->first, row.language);
    EXPECT_EQ(it->second, row.code);
    ++it;
    EXPECT_EQ(LocalizationProperties::GetFont(row.language), *row.font) << row.code;
    EXPECT_EQ(LocalizationProperties::TitleImageSlot(row.language), row.slot) << row.code;
    EXPECT_EQ(LocalizationProperties::UsesLargeTitleFrame(row.language), row.largeFrame) << row.code;
  }
  EXPECT_EQ(LocalizationProperties::GetFont(L::NONE), fonts.defaultFont);
  EXPECT_EQ(LocalizationProperties::GetFont(static_cast<L>(42)), fonts.defaultFont);
  EXPECT_EQ(LocalizationProperties::TitleImageSlot(static_cast<L>(42)), 0);
  EXPECT_EQ(fonts.japanFont, "Sans-JP");
  EXPECT_EQ(fonts.chinaFont, "Sans-SC");
  EXPECT_EQ(fonts.defaultFont, "Sans");
}

// Adds a running application and a label factory to the language fixture. Each label starts with a
// font and a text that no refresh produces, so an untouched label can be recognised by its values.
class SetLanguageTest : public LocalizationTest {
 protected:
  // A label of the loaded scene with a text widget; an id of 0 means none.
  FakeLabel* Label(const char* name, int32_t id, E_FontType type, Engine::GameObject* parent = nullptr) {
    auto* object = Engine::GameObject::Create(name, parent);
    auto* text = object->AddComponent<Engine::Text>();
    text->font = "Designer-Font";
    text->text = "before";
    return object->AddComponent<FakeLabel>(id, type);
  }
  static Engine::Text& TextOf(FakeLabel* label) { return *label->gameObject()->GetComponent<Engine::Text>(); }

  Engine::ScopedApp app;
};

TEST_F(SetLanguageTest, ChangingTheLanguageRefreshesLiveNormalLabelsOnly) {
  // English is stored first so that the switch to ZH_HANT below is a real change.
  store->SetInt("language", 0);
  LocalizationProperties localization;
  FakeLabel* normal = Label("normal", 101, E_FontType::NORMAL);
  FakeLabel* noId = Label("noId", 0, E_FontType::NORMAL);
  FakeLabel* designate = Label("designate", 101, E_FontType::DESIGNATE);
  auto* hiddenRoot = Engine::GameObject::Create("hidden");
  FakeLabel* hidden = Label("inHidden", 101, E_FontType::NORMAL, hiddenRoot);
  // The label itself stays active and is hidden only through its parent, which must be enough to
  // skip it.
  hiddenRoot->SetActive(false);
  auto* keptRoot = Engine::GameObject::Create("kept");
  // A kept object lives outside the loaded scene, so a search of that scene alone would miss its
  // label.
  Engine::GameObject::DontDestroyOnLoad(keptRoot);
  FakeLabel* kept = Label("keptLabel", 103, E_FontType::NORMAL, keptRoot);

  // For the label with id 101 the change stores 4, makes ZH_HANT current for the string table too,
  // then refreshes: font Sans-SC, text 壹. The language has to be switched before the refresh,
  // because RefreshText reads both the font and the string from the current one.
  localization.SetLanguage(L::ZH_HANT);
  EXPECT_EQ(store->GetInt("language"), 4);
  EXPECT_EQ(LocalizationProperties::currentLanguage(), L::ZH_HANT);
  EXPECT_EQ(CurrentLanguage(), L::ZH_HANT);
  EXPECT_EQ(store->commits, 0);
  EXPECT_EQ(TextOf(normal).font, "Sans-SC");
  EXPECT_EQ(TextOf(normal).text, "壹");
  EXPECT_EQ(TextOf(noId).font, "Sans-SC");
  EXPECT_EQ(TextOf(noId).text, "before");
  EXPECT_EQ(TextOf(kept).text, "參");
  EXPECT_EQ(designate->refreshes, 0);
  EXPECT_EQ(TextOf(designate).font, "Designer-Font");
  EXPECT_EQ(TextOf(designate).text, "before");
  EXPECT_EQ(hidden->refreshes, 0) << "an inactive label refreshes when it is shown again";

  // The same language again: nothing is stored or refreshed.
  localization.SetLanguage(L::ZH_HANT);
  EXPECT_EQ(normal->refreshes, 1);
  localization.SetLanguage(L::JP);
  EXPECT_EQ(TextOf(normal).font, "Sans-JP");
  EXPECT_EQ(TextOf(normal).text, "いち");
  EXPECT_EQ(normal->refreshes, 2);
}

TEST_F(SetLanguageTest, TheStoredValueDecidesWhetherAnythingChanges) {
  FakeLabel* normal = Label("normal", 101, E_FontType::NORMAL);
  LocalizationProperties localization;
  // Nothing stored: compared with English.
  localization.SetLanguage(L::ENG);
  // English equals the assumed default, so the call returns without even writing the key.
  EXPECT_FALSE(store->HasKey("language"));
  EXPECT_EQ(normal->refreshes, 0);
  // The number is put straight into the store, bypassing SetLanguage. Asking for JP then matches
  // the stored 2 and counts as no change, so the label is not refreshed.
  store->SetInt("language", 2);
  localization.SetLanguage(L::JP);
  EXPECT_EQ(normal->refreshes, 0);

  // Numbers that are no language are refused.
  Engine::LogCapture log;
  localization.SetLanguage(L::NONE);
  localization.SetLanguage(static_cast<L>(11));
  EXPECT_EQ(store->GetInt("language"), 2);
  EXPECT_EQ(normal->refreshes, 0);
  // One error for each refused call, with the stored 2 and the label left as they were.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);
}

}  // namespace
}  // namespace WenloSoft
