/*
 * Applies the display language's font and string-table text to a label on each enable, and keeps
 * SetText from overwriting a localized text.
 */
#include "frame/ui/WLText.h"

#include "data/WLDataManager.h"
#include "frame/WLDebug.h"
#include "platform/scene/GameObject.h"
#include "player/LocalizationProperties.h"

namespace WenloSoft {

void WLText::SetText(const std::string& value) {
  if (stringTableId != 0) {
    WLDebug::LogError(gameObject()->name() + " set stringTableId", gameObject());
    return;
  }
  text = value;
}

void WLText::RefreshText() {
  if (fontType == E_FontType::NORMAL) {
    const std::string& languageFont = LocalizationProperties::GetFont();
    if (!languageFont.empty()) font = languageFont;
  }
  if (stringTableId != 0) {
    // An id without a row leaves the current text as it is, just as an empty font name leaves the
    // font.
    if (const WLData_stringtableRow* row = WLDataManager::Instance().GetstringtableRow(stringTableId))
      text = row->GetLocalString();
  }
}

void WLText::OnEnable() {
  Engine::Text::OnEnable();
  RefreshText();
}

}  // namespace WenloSoft
