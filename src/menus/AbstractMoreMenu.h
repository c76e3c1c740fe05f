// AbstractMoreMenu: the base of every menu of the lobby's More frame (MoreUI.h says how a menu
// plugs in). It owns the back button "btnBack" (an element under the menu, wired to
// OnClickBack when the menu is made) and the lobby's input flags while the menu shows:
// - Show: the menu shows; the lobby's page drag (enableLobbyDrag) and the lobby-in-front flag
//   (isLobby) go false;
// - Hide: the menu hides; both flags go true; the frame's currentMenu becomes none, so closing
//   a menu returns to the lobby, not to the button column;
// - OnClickBack: "menu_select", then the (overridden) Hide.
// Menus override Show and Hide and call these. A menu with a detail viewer overrides Hide to
// close only the viewer while it shows (the back key then closes the viewer first).
#pragma once

#include "frame/ui/DisplayBehaviour.h"

namespace Engine {
class Button;
}

namespace WenloSoft {

class MoreUI;

class AbstractMoreMenu : public DisplayBehaviour {
 public:
  Engine::Button* btnBack = nullptr;

  void WenloAwake() override;
  void Show() override;
  void Hide() override;
  void OnClickBack();

  // The frame the menu hangs in (none for a menu made outside one).
  MoreUI* moreUI() const;
};

// The story page of slot 0: a plain page with nothing beyond the base.
class MoreStory : public AbstractMoreMenu {};

}  // namespace WenloSoft
