// WLCloudSave: the game's saved-game operations on the game service (WLGpgs's service): the
// user-data text of the device's record (player/UserDataText.h) written to and read from the
// saved game "TuffleSaveData.txt" (description "TuffleSaveData"). The cloud save page
// (SettingsReset) calls them behind its loading overlay.
//
// SaveGameData opens the saved game (from the cache or the network, keeping the copy with the
// longest played time when the service holds two), commits the text with the played time of
// the local time of day and the description, and answers onSuccess with the record's text made
// anew. LoadGameData opens it and answers its data as text (empty when nothing was saved yet).
// A step that fails answers onFailed with the localized message of its status:
//   authentication error (-3), bad input (-4): 90042; internal error (-2): 90007;
//   time-out (-1): 90044; any other status but success: 90009.
// Both need a signed-in service (it answers the authentication error otherwise). The two result
// actions of the operation under way are kept in one pair of slots: one operation at a time; a
// second one asked while one runs is answered 90009 at once (logged) and the first goes on.
// Main thread only; the service's answers arrive on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/services/GameService.h"

namespace WenloSoft {

class WLCloudSave {
 public:
  static constexpr const char* SaveDataFile = "TuffleSaveData.txt";
  static constexpr const char* SaveDec = "TuffleSaveData";
  using TextAction = std::function<void(const std::string&)>;

  static WLCloudSave* Instance();

  // The string id of a status's message (0 for success).
  static int32_t MessageId(Engine::SavedGameStatus status);

  void SaveGameData(TextAction onSuccess, TextAction onFailed);
  void LoadGameData(TextAction onSuccess, TextAction onFailed);
  bool isBusy() const { return _busy; }

  TextAction actionLoadGameDataSuccess;
  TextAction actionLoadGameDataFailed;

 private:
  bool Begin(TextAction onSuccess, TextAction onFailed);
  void Succeed(const std::string& text);
  void Fail(Engine::SavedGameStatus status);

  bool _busy = false;
};

}  // namespace WenloSoft
