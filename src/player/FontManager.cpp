#include "player/FontManager.h"

#include "platform/render/FontLibrary.h"

namespace WenloSoft {

FontManager& FontManager::Instance() {
  static FontManager instance;
  return instance;
}

FontManager::FontManager() {
  Reset();
}

void FontManager::Reset() {
  // "Sans" is a Latin face followed by the CJK faces, so Korean, Vietnamese, Cyrillic and
  // Turkish texts all draw with it.
  defaultFont = std::string(Engine::kFontSans);
  japanFont = std::string(Engine::kFontSansJP);
  chinaFont = std::string(Engine::kFontSansSC);
}

}  // namespace WenloSoft
