// HideIconItem: one mission icon of the bar (or of its hidden guide row, which keeps the layout
// the bar slides to). Pooled by IngameManager. The icon appears after its delay (index k:
// k x 0.2 s, negative: at once), checks off when its piece is found, calls its on-hide action
// when the check-off ends and then hides; Follow slides it to a guide icon's x in 0.2 s
// (quartic ease-out).
// Elements: its own Image (`icon`), children "findObj" (the found marker) and "check" (the
// check-off animation element, `ani`). The appear and check-off animations are tweens.
#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

namespace WenloSoft {

class HideIconItem : public Engine::Component {
 public:
  static constexpr double APPEAR_STEP = 0.2;   // seconds per place in the appear order
  static constexpr double APPEAR_TIME = 0.25;  // "hide_show": the fade in
  static constexpr double CHECK_TIME = 0.5;    // "hide_check": the check-off
  static constexpr double FOLLOW_TIME = 0.2;

  Engine::Image* icon = nullptr;
  Engine::GameObject* findObj = nullptr;
  Engine::GameObject* ani = nullptr;

  void InitUI();
  // The icon of piece `index` of the play at its own pixel size.
  void SetImage(int index);
  void PlayAppearAni(int index);
  void CheckAni(std::function<void()> onHide);
  // The end of the check-off: the on-hide action, then the icon hides.
  void OnCheckAni();
  void Follow(const Engine::GameObject& target);

  bool isAppeared() const { return _appeared; }
  bool isChecking() const { return _checking; }

 protected:
  void Awake() override;

 private:
  std::function<void()> _onHide;
  Engine::RoutineHandle _appearTask;
  Engine::RoutineHandle _checkTask;
  bool _appeared = false;
  bool _checking = false;
};

}  // namespace WenloSoft
