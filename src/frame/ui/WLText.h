// WLText: the game's text label, localized by string-table id. A Text with two more fields:
// stringTableId (0 = none) and fontType (NORMAL takes the display language's font, DESIGNATE
// keeps the font its screen gave it).
// Contract:
//  - Every time it is enabled, a NORMAL label takes LocalizationProperties::GetFont() (when the
//    font manager names one) and a label with an id shows that row's text in the current
//    language. So a label that was hidden when the language changed shows the new language when
//    it is shown again; the language change itself refreshes the labels on screen.
//  - SetText on a label with an id writes the error "<element> set stringTableId" and keeps the
//    localized text; without an id it sets the text. ChangeText always sets it (run-time texts on
//    labels that also carry an id).
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Text.h"
#include "player/ILocalizedText.h"

namespace WenloSoft {

ENGINE_JSON_ENUM(E_FontType, {{E_FontType::NORMAL, "NORMAL"}, {E_FontType::DESIGNATE, "DESIGNATE"}})

class WLText : public Engine::Text, public ILocalizedText {
 public:
  int32_t stringTableId = 0;
  E_FontType fontType = E_FontType::NORMAL;

  template <class V>
  void VisitFields(V& v) {
    v("stringTableId", stringTableId);
    v("fontType", fontType);
  }
  ENGINE_SERIALIZED_FIELDS(Engine::Text)

  const std::string& GetText() const { return text; }
  void SetText(const std::string& value);
  void ChangeText(const std::string& value) { text = value; }

  E_FontType GetFontType() const override { return fontType; }
  void RefreshText() override;

 protected:
  void OnEnable() override;
};

}  // namespace WenloSoft

ENGINE_JSON_ENUM_NAME(::WenloSoft::E_FontType)
