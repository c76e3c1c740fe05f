/*
 * Keeps one display language for the process and derives from it the font, the title picture slot
 * and the title frame size. The first read settles the language from the settings store or the
 * system tag, writes it back and passes it to the string table through Hold; later reads return
 * the held value. SetLanguage stores and holds a new choice, then refreshes the labels that are
 * live. Instances carry only the table of language codes, so they all share the same language.
 */
#include "player/LocalizationProperties.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Application.h"
#include "platform/device/SystemLanguage.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "player/FontManager.h"
#include "player/ILocalizedText.h"
#include "player/PlayerLog.h"

namespace WenloSoft {

namespace {

// The shared current language (-1 until first read).
E_LanguageIndex g_currentLanguage = E_LanguageIndex::NONE;

// Accepts the whole span from ENG to TR, so the enum's language numbers must stay without gaps and
// a new language must fall within these two ends.
bool IsLanguage(int value) {
  return value >= static_cast<int>(E_LanguageIndex::ENG) && value <= static_cast<int>(E_LanguageIndex::TR);
}

// Makes the language current here and in the string table's column choice.
void Hold(E_LanguageIndex language) {
  // Both copies change together; otherwise fonts, chosen here, and strings, chosen by the data
  // module, could follow different languages.
  g_currentLanguage = language;
  SetCurrentLanguage(language);
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold for non-ASCII bytes.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Splits a tag at "-" or "_" and lower-cases the parts: "zh-Hant_TW" gives "zh", "hant", "tw".
std::vector<std::string> Subtags(std::string_view tag) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The test includes start == size so that an empty tag still yields one empty part, which lets
  // the caller read front(). After the last part, start is size + 1 and the loop ends.
  while (start <= tag.size()) {
    size_t end = tag.find_first_of("-_", start);
    if (end == std::string_view::npos) end = tag.size();
    parts.push_back(Lower(tag.substr(start, end - start)));
    start = end + 1;
  }
  return parts;
}

// Live normal-font localized labels of the loaded scene and the kept objects, depth first.
std::vector<ILocalizedText*> LiveNormalLabels() {
  std::vector<ILocalizedText*> labels;
  // Without an application there are no scenes to walk, so a language change then refreshes
  // nothing.
  if (!Engine::HasApp()) return labels;
  Engine::Scenes().ForEachObject([&labels](Engine::GameObject& object) {
    for (const auto& component : object.components()) {
      // The cast gives null for components that do not implement the interface, and those are
      // passed over.
      auto* label = dynamic_cast<ILocalizedText*>(component.get());
      if (label && component->isActiveAndEnabled() && label->GetFontType() == E_FontType::NORMAL)
        labels.push_back(label);
    }
  });
  return labels;
}

}  // namespace

LocalizationProperties::LocalizationProperties()
    : _dicLanguage{{E_LanguageIndex::ENG, COUNTRY_ENGLISH},     {E_LanguageIndex::KOR, COUNTRY_KOREA},
                   {E_LanguageIndex::JP, COUNTRY_JAPAN},        {E_LanguageIndex::ZH_HANS, COUNTRY_ZH_HANS},
                   {E_LanguageIndex::ZH_HANT, COUNTRY_ZH_HANT}, {E_LanguageIndex::VN, COUNTRY_VIETNAM},
                   {E_LanguageIndex::PT, COUNTRY_PORTUGAL},     {E_LanguageIndex::IDN, COUNTRY_INDONESIA},
                   {E_LanguageIndex::ES, COUNTRY_SPAIN},        {E_LanguageIndex::RU, COUNTRY_RUSSIA},
                   {E_LanguageIndex::TR, COUNTRY_TURKYE}} {}

E_LanguageIndex LocalizationProperties::currentLanguage() {
  // NONE doubles as the mark for "not read yet". After SetcurrentLanguage(NONE) the next read
  // therefore looks in the store again, and asks the system only if nothing is there.
  if (g_currentLanguage != E_LanguageIndex::NONE) return g_currentLanguage;
  Engine::SettingsStore& store = Engine::Settings();
  int stored = Engine::ReadWholeNumber(store, PREF_KEY, -1);
  E_LanguageIndex language;
  // The fallback passed to the read is -1, so a stored -1 also leads to the system's language,
  // without an error line. A stored 11 reaches the last branch and becomes English.
  if (stored == -1) {
    const std::string tag = Engine::SystemLanguage::PreferredTag();
    language = LanguageFromSystemTag(tag);
  } else if (IsLanguage(stored)) {
    language = static_cast<E_LanguageIndex>(stored);
  } else {
    PlayerLog::Error(
        fmt::format("{}: the stored language {} is not one of the game's; using English", PREF_KEY, stored));
    language = E_LanguageIndex::ENG;
  }
  // Done for all three branches: a bad number is replaced, and a language derived from the system
  // is found in the store next time instead of being derived again.
  store.SetInt(PREF_KEY, static_cast<int>(language));
  Hold(language);
  return language;
}

void LocalizationProperties::SetcurrentLanguage(E_LanguageIndex language) {
  // Labels already on screen are not refreshed here; only SetLanguage does that.
  Hold(language);
}

void LocalizationProperties::SetLanguage(E_LanguageIndex index) {
  const int value = static_cast<int>(index);
  if (!IsLanguage(value)) {
    PlayerLog::Error(
        fmt::format("SetLanguage: {} is not one of the game's languages; the language stays", value));
    return;
  }
  Engine::SettingsStore& store = Engine::Settings();
  if (store.GetInt(PREF_KEY, DEFAULT_LANGUAGE_INDEX) == value) return;
  store.SetInt(PREF_KEY, value);
  // Must come before the refresh, because RefreshText takes the font and string of the language
  // held at that moment.
  Hold(index);
  // Collected first: a refresh may change the tree being walked.
  for (ILocalizedText* label : LiveNormalLabels()) label->RefreshText();
}

const std::string& LocalizationProperties::GetFont() {
  return GetFont(currentLanguage());
}

// The reference is to the FontManager's own string, so it shows any later change of that name;
// copy it to keep the present one.
const std::string& LocalizationProperties::GetFont(E_LanguageIndex language) {
  const FontManager& fonts = FontManager::Instance();
  switch (language) {
    case E_LanguageIndex::JP:
      return fonts.japanFont;
    case E_LanguageIndex::ZH_HANS:
    case E_LanguageIndex::ZH_HANT:
      return fonts.chinaFont;
    default:
      return fonts.defaultFont;
  }
}

E_LanguageIndex LocalizationProperties::LanguageFromSystemTag(std::string_view tag) {
  const std::vector<std::string> parts = Subtags(tag);
  const std::string& language = parts.front();
  if (language == "ko") return E_LanguageIndex::KOR;
  if (language == "ja") return E_LanguageIndex::JP;
  // "zh-Hans-HK" returns Simplified at "hans" before its region is looked at. "zh-HK" has no
  // script part, so the second loop finds "hk" and returns Traditional. Plain "zh" passes both
  // loops and is Simplified.
  if (language == "zh") {
    // Script first ("zh-Hant-TW", "zh-Hans-HK"), else the regions that write Traditional.
    for (size_t i = 1; i < parts.size(); ++i) {
      if (parts[i] == "hant") return E_LanguageIndex::ZH_HANT;
      if (parts[i] == "hans") return E_LanguageIndex::ZH_HANS;
    }
    for (size_t i = 1; i < parts.size(); ++i)
      if (parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo") return E_LanguageIndex::ZH_HANT;
    return E_LanguageIndex::ZH_HANS;
  }
  if (language == "vi") return E_LanguageIndex::VN;
  if (language == "pt") return E_LanguageIndex::PT;
  if (language == "id" || language == "in") return E_LanguageIndex::IDN;  // "in": the older code
  if (language == "es") return E_LanguageIndex::ES;
  if (language == "ru") return E_LanguageIndex::RU;
  if (language == "tr") return E_LanguageIndex::TR;
  return E_LanguageIndex::ENG;
}

int LocalizationProperties::TitleImageSlot(E_LanguageIndex language) {
  const int value = static_cast<int>(language);
  // Language 3 gives slot 3, while 5 and NONE fall back to slot 0.
  return value >= 1 && value <= 4 ? value : 0;
}

bool LocalizationProperties::UsesLargeTitleFrame(E_LanguageIndex language) {
  return language == E_LanguageIndex::JP || language == E_LanguageIndex::ZH_HANS ||
         language == E_LanguageIndex::ZH_HANT;
}

}  // namespace WenloSoft
