// PopupAchievements: the game's own achievements screen, shown by the local game service when
// WLGpgs opens the achievements. It lists the 31 episode achievements in two columns in a
// scroll view: each with its trophy (lit when unlocked), its name, its goal, and its unlock
// date in the current language or that it is still locked; above them the count of unlocked
// ones. The close button (and the back key, through the popup stack) hides it; the service
// hears the hide as the screen closing.
//
// Elements: "_txtTitle" (string 12013), "_txtCount", "_btnClose", "_scroll" (a ScrollRect
// whose content is "_content"), and under the content the inactive row "_templateItem" with
// "icon_on", "icon_off", "_txtName", "_txtGoal" and "_txtDate". Rows are copies of the
// template named "item_<n>". Destroyed after use. Main thread only.
#pragma once

#include <vector>

#include "frame/popups/AnimatorPopup.h"
#include "platform/core/Math.h"
#include "platform/services/GameService.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace WenloSoft {

class WLText;

class PopupAchievements : public AnimatorPopup {
 public:
  static constexpr int COLUMNS = 2;
  static constexpr float ROW_HEIGHT = 112;
  static constexpr float COLUMN_WIDTH = 420;
  static constexpr Engine::Color UNLOCKED_COLOR{0.2f, 0.5f, 0.3f, 1};
  static constexpr Engine::Color LOCKED_COLOR{0.55f, 0.5f, 0.46f, 1};

  WLText* _txtTitle = nullptr;
  WLText* _txtCount = nullptr;
  Engine::Button* _btnClose = nullptr;
  Engine::GameObject* _content = nullptr;
  Engine::GameObject* _templateItem = nullptr;

  // Lists the achievement table with the service's states (an identifier the service does not
  // report is locked).
  void SetAchievements(const std::vector<Engine::AchievementState>& states);
  void OnClickClose();

  void WenloAwake() override;
  void SetPopupShowType() override;

 private:
  std::vector<Engine::GameObject*> _items;
};

}  // namespace WenloSoft
