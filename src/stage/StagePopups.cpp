#include "stage/StagePopups.h"

#include <functional>
#include <string>

#include "frame/popups/PopupSingleton.h"
#include "stage/PopupGameClear.h"
#include "stage/PopupIngameTutorial.h"
#include "stage/PopupPause.h"
#include "stage/StageLog.h"
#include "stage/StageServices.h"

namespace WenloSoft {

namespace {
PopupSingleton* Stack(const char* popup) {
  PopupSingleton* stack = PopupSingleton::InstanceIfAny();
  if (!stack) StageLog::Error(std::string("Stage: no popup stack in the scene; ") + popup + " is not shown");
  return stack;
}
}  // namespace

void InstallStagePopups(StageServices& services) {
  services.showClearPopup = [] {
    if (PopupSingleton* stack = Stack("PopupGameClear")) stack->Show<PopupGameClear>();
  };
  services.showPausePopup = [](std::function<void()> onHidden) {
    PopupSingleton* stack = Stack("PopupPause");
    if (!stack) {
      // Nothing opens: the stage must not stay paused.
      if (onHidden) onHidden();
      return;
    }
    // Without its screen the pause never shows and never hides: the stage must not stay paused.
    stack->Show<PopupPause>(
        {}, [onHidden](PopupPause* popup) { popup->delegateOnHideComplete = onHidden; }, false, onHidden);
  };
  services.showTutorialPopup = [](std::function<void()> onHidden) {
    PopupSingleton* stack = Stack("PopupIngameTutorial");
    if (!stack) {
      if (onHidden) onHidden();  // the stage's taps must not stay blocked
      return;
    }
    stack->Show<PopupIngameTutorial>(
        {},
        [onHidden](PopupIngameTutorial* popup) {
          popup->SetTutorualMode();
          popup->delegateOnHideComplete = onHidden;
        },
        false, onHidden);
  };
}

}  // namespace WenloSoft
