// The popup stack's automation commands for the headless host's scripts:
//   expect-popup NAME      the stack's current popup is of class NAME ("PopupOk")
//   expect-popup none      no popup is current
//   show-popup NAME [TEXT] shows a popup by class name, as the game would: PopupOk through
//                          ShowOK with TEXT as its message, or the string table's text in the
//                          current language when TEXT is a whole number (an id); its OK action
//                          writes the log line "show-popup: OK action"; any other class through
//                          the stack's show by class name
// The second is a test hook for popups that no screen of the game opens yet.
#pragma once

#include "ScriptCommands.h"

namespace WenloSoft::App {

void AddPopupCommands(ScriptCommandSet& commands);

}  // namespace WenloSoft::App
