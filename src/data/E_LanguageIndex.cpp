/*
 * Maps a language to its column name and holds the current language in one unsynchronized
 * variable. The cases mirror WLData_stringtableRow::GetLocalString, so a new language must be
 * added to both.
 */
#include "data/E_LanguageIndex.h"

namespace WenloSoft {

namespace {
E_LanguageIndex g_currentLanguage = E_LanguageIndex::NONE;
}

std::string_view LanguageColumnName(E_LanguageIndex language) {
  switch (language) {
    case E_LanguageIndex::KOR: return "kor";
    case E_LanguageIndex::JP: return "jp";
    case E_LanguageIndex::ZH_HANS: return "zh_hans";
    case E_LanguageIndex::ZH_HANT: return "zh_hant";
    // The column is "vi", although the enumerator is VN.
    case E_LanguageIndex::VN: return "vi";
    case E_LanguageIndex::PT: return "pt";
    case E_LanguageIndex::IDN: return "idn";
    case E_LanguageIndex::ES: return "es";
    case E_LanguageIndex::RU: return "ru";
    case E_LanguageIndex::TR: return "tr";
    // ENG lands here too, together with NONE.
    default: return "en";
  }
}

E_LanguageIndex CurrentLanguage() { return g_currentLanguage; }
void SetCurrentLanguage(E_LanguageIndex language) { g_currentLanguage = language; }

}  // namespace WenloSoft
