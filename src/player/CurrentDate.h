// CurrentDate: a widget that shows the device's local time ("07:05") and date ("Friday,
// December 18") in its two labels, the elements "_txtTime" and "_txtDate" of its subtree.
// While it is visible it refreshes every second of real time (a paused game keeps its clock
// running); hiding it ends the loop. Placed by the screens that carry the date.
#pragma once

#include "platform/core/Routine.h"
#include "platform/scene/Component.h"

namespace Engine {
class Text;
}

namespace WenloSoft {

class CurrentDate : public Engine::Component {
 public:
  // Writes both lines from the device's local time now (the refresh loop's step).
  void Refresh();
  Engine::Text* txtTime() const { return _txtTime; }
  Engine::Text* txtDate() const { return _txtDate; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Routine RefreshLoop();

  Engine::Text* _txtTime = nullptr;
  Engine::Text* _txtDate = nullptr;
  Engine::RoutineHandle _loop;
};

}  // namespace WenloSoft
