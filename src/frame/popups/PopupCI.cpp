#include "frame/popups/PopupCI.h"

#include "frame/SceneElements.h"
#include "frame/ui/WLText.h"
#include "platform/device/SystemLanguage.h"
#include "platform/scene/GameObject.h"

namespace WenloSoft {

namespace {
// The language part of a tag ("zh-Hant-TW" -> "zh"), lower case.
std::string Language(std::string_view tag) {
  std::string out;
  for (char c : tag) {
    if (c == '-' || c == '_') break;
    out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  }
  return out;
}
bool IsTraditionalChinese(std::string_view tag) {
  if (Language(tag) != "zh") return false;
  for (std::string_view mark : {"Hant", "TW", "HK", "MO"})
    if (tag.find(mark) != std::string_view::npos) return true;
  return false;
}
}  // namespace

std::string_view PopupCI::CreditLine(std::string_view systemTag) {
  const std::string language = Language(systemTag);
  if (language == "id" || language == "in" || language == "th" || IsTraditionalChinese(systemTag))
    return CREDIT_REGIONAL;
  if (language == "ko") return CREDIT_KOREA;
  return CREDIT_DEFAULT;
}

void PopupCI::WenloAwake() {
  AbstractPopup::WenloAwake();
  // A screen of its own: its background covers what is behind it completely.
  SetBlockBgAlphaTargetValueAtShow(1);
  _textCredit = FindComponent<WLText>(*gameObject(), "_textCredit");
  if (_textCredit) _textCredit->ChangeText(std::string(CreditLine(Engine::SystemLanguage::PreferredTag())));
}

}  // namespace WenloSoft
