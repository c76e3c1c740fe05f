// SettingsReset: the settings menu's cloud save page. It shows the progress of the device's record
// and of the cloud's copy side by side ("txtDevice", "txtCloud": "{episode}-{level}") and
// offers save (device to cloud, "btnSave") and load (cloud to device, "btnLoad"), each behind the
// PopupSave confirmation. The copy read from the cloud lives in MyInfo's accountServer.
//
// Show (the menu opens the page only while signed in): the loading overlay with its connection
// check (offline: the overlay tells the player and the page stays closed), then the cloud copy
// is read; on success the page shows, the overlay hides, the copy is taken into accountServer and
// both lines are written; on failure the overlay hides and an OK popup shows the failure's
// message, the page stays closed. onOpened runs each time the page has opened.
// When the two lines differ, "goConflict" shows (and "goSame" hides): the device and the cloud
// disagree and the player picks which copy wins with save or load.
//
// Save: confirmation 90025, then the overlay with its check (offline: the page closes, onClosed
// runs), then the device's text goes to the cloud; on success it becomes accountServer, the
// overlay hides, an OK popup says 90026 and the lines are written again. On failure the overlay
// hides and an OK popup shows the message; nothing changes.
// Load: confirmation 90027. While no cloud copy has been read (the slot is empty or its text
// was refused) it only says there is none (90028): an empty slot never resets the device.
// Otherwise the device's progress is kept as a file in the user folder first
// ("progress-before-cloud-load-<time>.json", ProgressCopy.h; when that cannot be written the load
// stops with 90009 and nothing changes), then the device's record takes the copy read when the
// page opened (identifier, level, stage-clear list, watched video; it keeps its own opened lists
// and hint flag, and is saved), the lines are written and the lobby plays its opening again.
// The load never reaches the network.
// Main thread only; one cloud operation at a time, always behind the overlay.
#pragma once

#include <cstdint>
#include <functional>

#include "menus/SettingsContents.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace WenloSoft {

class WLText;

class SettingsReset : public SettingsContentsBase {
 public:
  WLText* txtDevice = nullptr;
  WLText* txtCloud = nullptr;
  Engine::Button* btnSave = nullptr;
  Engine::Button* btnLoad = nullptr;
  Engine::GameObject* goConflict = nullptr;
  Engine::GameObject* goSame = nullptr;
  int32_t _checkErrorCount = 0;  // kept for the document-store back end, unused here
  std::function<void()> _actionDataLoadSuccess;
  // Set by the settings menu: the page has opened / has closed itself.
  std::function<void()> onOpened;
  std::function<void()> onClosed;

  void WenloAwake() override;
  void Show() override;
  void UpdateUserInfo();
  void OnClickSave();
  void OnClickLoad();
  // Whether accountServer holds a copy read from (or just written to) the cloud.
  bool hasCloudCopy() const { return _hasCloudCopy; }

 private:
  // "menu_select", then PopupSave with the message; its confirm runs `confirmed`, cancel nothing.
  void ConfirmThen(int32_t messageId, void (SettingsReset::*confirmed)());
  void Save();
  void Load();
  bool _hasCloudCopy = false;
};

}  // namespace WenloSoft
