/*
 * Writes the player's record to one saved game on the game service and reads it back. Each
 * operation claims the object through Begin, opens the saved game, then commits or reads it in a
 * nested callback. Every step's answer ends in Succeed or Fail, which frees the object and calls
 * one of the two stored actions. The busy flag and the action slots are shared by saving and
 * loading, so a save also blocks a load.
 */
#include "services/WLCloudSave.h"

#include <utility>

#include <fmt/format.h>

#include "frame/WLDebug.h"
#include "frame/popups/PopupTexts.h"
#include "platform/device/LocalTime.h"
#include "player/UserDataText.h"
#include "services/WLGpgs.h"

namespace WenloSoft {

// The one instance is built on the first call and lives until the program ends, so the service
// callbacks can keep its this pointer.
WLCloudSave* WLCloudSave::Instance() {
  static WLCloudSave instance;
  return &instance;
}

int32_t WLCloudSave::MessageId(Engine::SavedGameStatus status) {
  switch (status) {
    case Engine::SavedGameStatus::Success: return 0;
    case Engine::SavedGameStatus::AuthenticationError:
    case Engine::SavedGameStatus::BadInputError: return 90042;
    case Engine::SavedGameStatus::InternalError: return 90007;
    case Engine::SavedGameStatus::TimeoutError: return 90044;
  }
  // Reached by any status the switch does not list, so a status added later gets the general
  // message.
  return 90009;
}

bool WLCloudSave::Begin(TextAction onSuccess, TextAction onFailed) {
  if (_busy) {
    WLDebug::LogError("WLCloudSave: a saved-game operation is already under way; this one is refused");
    // Calls the refused caller's action directly, before Begin returns. Going through Fail would
    // clear the busy flag and the slots that belong to the operation still running.
    if (onFailed) onFailed(PopupTexts::LocalString(90009));
    return false;
  }
  _busy = true;
  actionLoadGameDataSuccess = std::move(onSuccess);
  actionLoadGameDataFailed = std::move(onFailed);
  return true;
}

void WLCloudSave::Succeed(const std::string& text) {
  // The flag is cleared and both slots are emptied before the action runs, so the action may start
  // the next operation itself. Clearing afterwards would wipe the actions that new operation had
  // just stored.
  _busy = false;
  actionLoadGameDataFailed = {};
  if (auto action = std::exchange(actionLoadGameDataSuccess, {})) action(text);
}

void WLCloudSave::Fail(Engine::SavedGameStatus status) {
  _busy = false;
  WLDebug::LogWarning(fmt::format("WLCloudSave: the saved game answered status {}", static_cast<int>(status)));
  actionLoadGameDataSuccess = {};
  std::string message = PopupTexts::LocalString(MessageId(status));
  // As in Succeed, the action is moved out of its slot before the call, so a retry from inside it
  // can fill the slot again.
  if (auto action = std::exchange(actionLoadGameDataFailed, {})) action(message);
}

void WLCloudSave::SaveGameData(TextAction onSuccess, TextAction onFailed) {
  if (!Begin(std::move(onSuccess), std::move(onFailed))) return;
  Engine::GameService& service = WLGpgs::Instance()->service();
  // The callback holds a reference to the service that WLGpgs owns, so that service has to stay in
  // place until the answer arrives.
  service.OpenSavedGame(SaveDataFile, Engine::ConflictPolicy::LongestPlaytime,
                        [this, &service](Engine::SavedGameStatus status, const Engine::SavedGameMetadata& game) {
                          if (status != Engine::SavedGameStatus::Success) return Fail(status);
                          Engine::SavedGameUpdate update;
                          update.description = SaveDec;
                          update.playedTime = Engine::LocalTime::Now().TimeOfDay();
                          service.CommitSavedGame(
                              game, update, UserDataText::ConvertJsonFromUserAccount(),
                              [this](Engine::SavedGameStatus committed, const Engine::SavedGameMetadata&) {
                                if (committed != Engine::SavedGameStatus::Success) return Fail(committed);
                                Succeed(UserDataText::ConvertJsonFromUserAccount());
                              });
                        });
}

void WLCloudSave::LoadGameData(TextAction onSuccess, TextAction onFailed) {
  if (!Begin(std::move(onSuccess), std::move(onFailed))) return;
  Engine::GameService& service = WLGpgs::Instance()->service();
  service.OpenSavedGame(SaveDataFile, Engine::ConflictPolicy::LongestPlaytime,
                        [this, &service](Engine::SavedGameStatus status, const Engine::SavedGameMetadata& game) {
                          if (status != Engine::SavedGameStatus::Success) return Fail(status);
                          // The commit or read starts only once the open has succeeded, because it
                          // needs the metadata the open answers with.
                          service.ReadSavedGame(game, [this](Engine::SavedGameStatus read, const std::string& bytes) {
                            if (read != Engine::SavedGameStatus::Success) return Fail(read);
                            Succeed(bytes);
                          });
                        });
}

}  // namespace WenloSoft
