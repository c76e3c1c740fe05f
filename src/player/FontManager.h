// FontManager: the three fonts among which the display language chooses the font of normal
// texts (LocalizationProperties::GetFont): defaultFont for every language but Japanese and
// Chinese, japanFont, chinaFont. A font is a name of the renderer's font library; by default the
// Noto families the library defines from the installed faces. One object for the whole run
// (scene changes do not touch it); the program may point the names at fonts it loaded from the
// game's resources. Main thread only.
#pragma once

#include <string>

namespace WenloSoft {

class FontManager {
 public:
  static FontManager& Instance();

  std::string defaultFont;
  std::string japanFont;
  std::string chinaFont;

  FontManager();
  // Back to the library's Noto families.
  void Reset();
};

}  // namespace WenloSoft
