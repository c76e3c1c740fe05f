/*
 * Turns event names from animation data into method calls. Receive and OnAnimationEvent share
 * Dispatch and differ only in that Receive logs an unknown name.
 */
#include "stage/AnimationEventScript.h"

#include <string>

#include "frame/GlobalManager.h"
#include "stage/StageLog.h"

namespace WenloSoft {

void AnimationEventScript::TouchBlock() {
  if (GlobalManager* global = GlobalManager::InstanceIfAny()) global->SetTouchBlock(true);
}

void AnimationEventScript::TouchAble() {
  if (GlobalManager* global = GlobalManager::InstanceIfAny()) global->SetTouchBlock(false);
}

bool AnimationEventScript::Receive(std::string_view event) {
  if (Dispatch(event)) return true;
  StageLog::Warning("AnimationEventScript: no receiver \"" + std::string(event) + "\"");
  return false;
}

bool AnimationEventScript::OnAnimationEvent(std::string_view function) { return Dispatch(function); }

// Names must match exactly, including case. The two empty receivers still answer true, so their
// events count as handled. A new receiver needs a branch here to be reachable by name.
bool AnimationEventScript::Dispatch(std::string_view event) {
  if (event == "TouchBlock")
    TouchBlock();
  else if (event == "TouchAble")
    TouchAble();
  else if (event == "PopupGameClearCheckStarCount")
    PopupGameClearCheckStarCount();
  else if (event == "GachaResultSound")
    GachaResultSound();
  else
    return false;
  return true;
}

}  // namespace WenloSoft
