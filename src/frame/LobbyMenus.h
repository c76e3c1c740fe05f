// LobbyMenus: where the lobby screen and the More frame with its menus meet, without either
// including the other. The menus install what the lobby's bottom bar opens and what a language
// or track change refreshes in them; the lobby screen installs, while its scene lives, how its
// bottom bar is shown again and how its texts follow a language change. An action nobody
// installed is simply absent: the caller logs that it is not available and goes on.
// Main thread only.
#pragma once

#include <functional>

namespace WenloSoft {

// The menus the lobby's bottom bar opens directly (the settings button opens the whole frame).
enum class E_LobbyMenu { WALLPAPER, MUSIC };

struct LobbyMenus {
  // Installed by the More frame.
  std::function<void()> openMoreUI;                // the More frame with its menu buttons
  std::function<void(E_LobbyMenu menu)> openMenu;  // one menu at once, without the buttons
  std::function<void()> refreshLanguageMarks;      // the settings' language list
  std::function<void()> refreshBGMMarks;           // the settings' track list
  // Installed by the lobby screen.
  std::function<void(bool show)> showBottomBar;  // the bar again when the frame closes
  std::function<void()> refreshLanguage;         // the lobby's texts after a change

  static LobbyMenus& Instance() {
    static LobbyMenus menus;
    return menus;
  }
};

}  // namespace WenloSoft
