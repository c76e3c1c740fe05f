// MoreUI: the lobby's More frame, a side column of menu buttons that slides in from the right
// and opens the collection and settings menus, with the picture sets the menus share.
//
// Elements under the frame's own element (content/Resource/lobbyscene/MoreUI.prefab):
//   "Buttons"   the column (transButtons), moved along x: 0 shown, HIDE_X (364) slid out;
//               under it the six menu buttons, in slot order, named as kButtonNames, each with
//               a label child "Text";
//   "Menus"     the menus, each an element named as kMenuNames with its AbstractMoreMenu;
//   "btnClose"  the full-screen dimmer behind the column: a tap on it closes the frame.
//
// Slots: 0 MoreStory, 1 MoreWallpaper, 2 MoreMusic, 3 MoreGallery, 4 MoreMemory, 5 MoreSetting;
// button i opens moreMenus[i], and slots 1-5 send the analytics event "menu" with the slot's
// name ("Wallpaper", "Music", "Gallary", "Memory", "Option") when opened from the column.
//
// How a menu plugs in:
//  1. Subclass AbstractMoreMenu (or a menu with a viewer: DetailViewBase for the viewer,
//     BaseScrollItem for the carousel's items) and override Show and Hide, calling the base.
//     Load the menu's picture set in Show through moreUI()->pictureSets().Load(...), and go on
//     with the opening in its completion.
//  2. Register the class by name in RegisterMenuComponents (MenuComponents.cpp), one line.
//  3. Write its prefab "MoreX.prefab" under content/Resource/lobbyscene/: the root element named
//     as the slot's kMenuNames entry, carrying the component, with a "btnBack" button under it.
//  4. Nest it into MoreUI.prefab under "Menus" with one line: {"prefab": "MoreX"}. When the frame
//     is made it finds every slot's menu by that name and puts it into moreMenus; a slot whose
//     menu is not there stays empty (its button logs and does nothing).
//
// Opening and closing: Show slides the column in over 0.2 s ("tf_menu_slide"), Hide slides it
// out over 0.1 s; OnClickButton closes the column and opens the slot's menu; MenuOpenPrepare and
// OpenMenuDirectly open one menu without the column (the lobby's wallpaper and music buttons).
// The frame installs these openings into LobbyMenus (frame/LobbyMenus.h) while it lives, for the
// lobby's settings, wallpaper and music buttons, and shows the lobby's bottom bar again through
// it when it closes.
// The lobby's flags isLobby and enableLobbyDrag (GlobalManager) follow as AbstractMoreMenu.h says.
//
// The back key, tested in LateUpdate (after the frame's other per-frame work) while the frame
// is active: only in a frame where it went down, not while the lobby's loading or touch-block
// overlay shows, not while the lobby is in front (isLobby), not when another handler consumed
// it in this frame, not while a popup shows (the popup has it). Otherwise it is consumed and
// closes the current menu (which closes only its viewer while one shows), else the frame.
//
// The frame is a scene object of the lobby: InstanceIfAny() answers the live one.
#pragma once

#include <array>
#include <vector>

#include "frame/ILobbyMenus.h"
#include "frame/ui/DisplayBehaviour.h"
#include "menus/AbstractMoreMenu.h"
#include "menus/Sprites.h"
#include "platform/scene/Ref.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace WenloSoft {

class MoreGallery;

class MoreUI : public DisplayBehaviour, public ILobbyMenus {
 public:
  static constexpr float HIDE_X = 364;
  static constexpr double SHOW_TIME = 0.2;
  static constexpr double HIDE_TIME = 0.1;
  static constexpr int SLOT_COUNT = 6;
  static constexpr int BUTTON_FONT_SIZE = 20;
  static constexpr std::array<const char*, SLOT_COUNT> kButtonNames{
      "btnStory", "btnWallpaper", "btnMusic", "btnGallery", "btnMemory", "btnSetting"};
  static constexpr std::array<const char*, SLOT_COUNT> kMenuNames{
      "MoreStory", "MoreWallpaper", "MoreMusic", "MoreGallery", "MoreMemory", "MoreSetting"};
  // The analytics name of each slot opened from the column; none for the story page.
  static constexpr std::array<const char*, SLOT_COUNT> kAnalyticsNames{nullptr,   "Wallpaper", "Music",
                                                                       "Gallary", "Memory",    "Option"};

  std::vector<Engine::Button*> btns;           // slot order; none where a button is missing
  std::vector<AbstractMoreMenu*> moreMenus;    // slot order; none where a menu is missing
  Engine::GameObject* transButtons = nullptr;  // the column
  Engine::Button* btnClose = nullptr;
  AbstractMoreMenu* currentMenu = nullptr;

  static MoreUI* InstanceIfAny();

  void Show() override;
  void Hide() override;
  void OnClickButton(int index);
  void MenuOpenPrepare();
  // The lobby's direct opening of one menu: MenuOpenPrepare, currentMenu, the menu's Show. No
  // analytics event. False (logged) when the menu is none.
  bool OpenMenuDirectly(AbstractMoreMenu* menu);

  // The first menu of that class, or none.
  template <class T>
  T* GetMenu() const {
    for (AbstractMoreMenu* menu : moreMenus)
      if (auto* t = dynamic_cast<T*>(menu)) return t;
    return nullptr;
  }
  MoreGallery* GetGallery() const;

  // The lobby's picture sets, shared by every menu for the life of the lobby.
  LobbyPictureSets& pictureSets() { return _pictureSets; }

  // ILobbyMenus: the gallery viewer's swipe.
  bool IsGalleryDetailShowing() const override;
  void NextImage() override;
  void PrevImage() override;

  void WenloAwake() override;
  void WenloOnDestroy() override;

 protected:
  void LateUpdate() override;

 private:
  void HandleBackKey();
  void SlideColumn(float x, double duration);
  LobbyPictureSets _pictureSets;
};

}  // namespace WenloSoft
