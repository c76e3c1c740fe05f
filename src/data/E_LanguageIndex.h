// The display languages and the process-wide current language that picks the column of every
// localized string. The options module (language choice, first-start derivation from the system
// language) sets the current language; the string table reads it. Until it is set it is NONE,
// which reads the English column.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace WenloSoft {

enum class E_LanguageIndex : int32_t {
  NONE = -1,
  ENG = 0,
  KOR = 1,
  JP = 2,
  ZH_HANS = 3,
  ZH_HANT = 4,
  VN = 5,
  PT = 6,
  IDN = 7,
  ES = 8,
  RU = 9,
  TR = 10,
};

// The eleven languages in their numeric order (ENG .. TR).
inline constexpr std::array<E_LanguageIndex, 11> ALL_LANGUAGES = {
    E_LanguageIndex::ENG, E_LanguageIndex::KOR, E_LanguageIndex::JP,  E_LanguageIndex::ZH_HANS,
    E_LanguageIndex::ZH_HANT, E_LanguageIndex::VN, E_LanguageIndex::PT, E_LanguageIndex::IDN,
    E_LanguageIndex::ES, E_LanguageIndex::RU, E_LanguageIndex::TR};

// The string-table column that holds a language's texts ("kor", "en", ...). NONE and any value
// outside the enumeration read "en".
std::string_view LanguageColumnName(E_LanguageIndex language);

// The language every localized string is read in. Main thread only.
E_LanguageIndex CurrentLanguage();
void SetCurrentLanguage(E_LanguageIndex language);

}  // namespace WenloSoft
