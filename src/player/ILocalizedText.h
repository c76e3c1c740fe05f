// ILocalizedText: what a localized text label offers the language change. A screen component
// that shows a string-table text implements it (the game's WLText); SetLanguage walks the
// scenes for live components of this interface and refreshes every one whose font type is
// NORMAL. Labels of font type DESIGNATE keep the font their screen gave them.
#pragma once

#include <cstdint>

namespace WenloSoft {

enum class E_FontType : int32_t { NORMAL = 0, DESIGNATE = 1 };

class ILocalizedText {
 public:
  virtual ~ILocalizedText() = default;
  virtual E_FontType GetFontType() const = 0;
  // Takes the display language's font (LocalizationProperties::GetFont) and, when the label has
  // a string id, that string in the display language.
  virtual void RefreshText() = 0;
};

}  // namespace WenloSoft
