#include "stage/StagePopups.h"

#include "frame/popups/PopupSingleton.h"
#include "stage/PopupGameClear.h"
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
}

}  // namespace WenloSoft
