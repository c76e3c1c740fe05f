// LocalizationProperties: the display language, which picks the column of every localized
// string (through SetCurrentLanguage of the data module), the font of normal texts and the
// language-specific title pictures. Part of MyInfo; the settings menu's language list changes it.
//
// The current language is one value for the whole process, read lazily: the int under
// "language", or, when none is stored (-1), derived from the system's preferred language
// (Korean, Japanese, Chinese — Simplified unless the tag says Traditional or a Traditional
// region —, Vietnamese, Portuguese, Indonesian, Spanish, Russian, Turkish; any other: English)
// and stored (not committed: the next save of the record or the options commits it). A stored
// number outside 0..10 is read as English. Main thread only.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "data/E_LanguageIndex.h"

namespace WenloSoft {

class LocalizationProperties {
 public:
  static constexpr const char* COUNTRY_ENGLISH = "en";
  static constexpr const char* COUNTRY_KOREA = "kr";
  static constexpr const char* COUNTRY_JAPAN = "jp";
  static constexpr const char* COUNTRY_ZH_HANS = "zh_hans";
  static constexpr const char* COUNTRY_ZH_HANT = "zh_hant";
  static constexpr const char* COUNTRY_VIETNAM = "vi";
  static constexpr const char* COUNTRY_PORTUGAL = "pt";
  static constexpr const char* COUNTRY_INDONESIA = "idn";
  static constexpr const char* COUNTRY_SPAIN = "es";
  static constexpr const char* COUNTRY_RUSSIA = "ru";
  static constexpr const char* COUNTRY_TURKYE = "tr";
  static constexpr const char* PREF_KEY = "language";
  static constexpr int DEFAULT_LANGUAGE_INDEX = 0;

  LocalizationProperties();

  // The display language (see above); never NONE once read.
  static E_LanguageIndex currentLanguage();
  // Sets the shared value only (nothing is stored); NONE makes the next read derive it again.
  static void SetcurrentLanguage(E_LanguageIndex language);

  // Changes the display language: stores it under "language" (not committed), makes it current
  // and refreshes every live normal-font localized label. Nothing happens when "language"
  // already holds it; a number outside 0..10 is refused with a log line.
  void SetLanguage(E_LanguageIndex index);
  // The font name for normal texts in the display language.
  static const std::string& GetFont();
  static const std::string& GetFont(E_LanguageIndex language);

  // The eleven languages ENG .. TR and their codes, in that order (the settings language list).
  const std::map<E_LanguageIndex, std::string>& languages() const { return _dicLanguage; }

  // The language of a system language tag ("ko-KR", "zh-Hant-TW", "pt-BR"); ENG for any other.
  static E_LanguageIndex LanguageFromSystemTag(std::string_view tag);
  // The slot of the per-language title pictures: the language number when it is 1 to 4, else 0.
  static int TitleImageSlot(E_LanguageIndex language);
  // True for the languages whose title description takes the larger frame (JP, ZH_HANS, ZH_HANT).
  static bool UsesLargeTitleFrame(E_LanguageIndex language);

 private:
  std::map<E_LanguageIndex, std::string> _dicLanguage;
};

}  // namespace WenloSoft
