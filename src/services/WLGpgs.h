// WLGpgs: the game's one entry to the game service. It configures the service once when the
// lobby first starts, signs in (silently at start when the player signed in before, explicitly
// from the settings), reports the episode achievements from the player's progress, and opens
// the achievements screen (the game's own PopupAchievements over the current scene's popup
// stack, shown through the service so its statuses and failures are the service's).
//
// "gpgsLogin" (settings store, int): 1 after every successful sign-in (also when already signed
// in), 0 after a failed one, which also signs the client out; at the next start 1 means a
// silent sign-in. A player who never signed in is asked only from the settings.
//
// Achievements: one per cleared episode, 31 in all (AchievementTable, numbers 1 to 31, each
// with its 18-character identifier). CheckAchievements reports, while signed in, every row n
// with n <= the record's clearedEpisode again (the service keeps the first unlock time).
// ReportProgress also takes the game's achievement names "TUFFLE_Ep{n}" (the episode-complete
// popup reports by name) and reports the identifier of row n for them. Failed reports are
// dropped without a message.
//
// The achievements screen's answer: valid calls onSuccess; internal error and time-out show
// string 90007; any other status string 90042; a failure while handling the answer logs
// "GPGS Achievement Failed : {0}" and shows string 90009. Messages are shown (LoadFailed) only
// in the lobby: its overlay hides, then the one-button dialog shows the message.
//
// The service is the platform's (Engine::CreateGameService: the local one in the user data folder, or
// the WebDAV cloud one when the user folder has its cloud.json) unless SetService
// put another in place (tests: TestGameService). Main thread only; the service's answers
// arrive on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/GameService.h"

namespace WenloSoft {

struct GPGSIdTable {
  int32_t _num = 0;
  std::string _id;
};

class WLGpgs {
 public:
  static constexpr const char* KEY_GPGS_LOGIN = "gpgsLogin";
  static constexpr int32_t ACHIEVEMENT_COUNT = 31;
  static constexpr const char* ACHIEVEMENT_NAME_PREFIX = "TUFFLE_Ep";

  static WLGpgs* Instance();

  // The 31 rows, numbers 1 to 31 in order (made anew on every call).
  static std::vector<GPGSIdTable> AchievementTable();
  // The row number of an achievement identifier or name "TUFFLE_Ep{n}"; none when unknown.
  static std::optional<int32_t> AchievementNumber(const std::string& idOrName);
  // The message the achievements screen's status shows (a string-table id); none for valid.
  static std::optional<int32_t> AchievementsUiMessage(Engine::UiStatus status);

  // Configures the service (saved games, e-mail, server code without forced refresh, ID token,
  // no debug log, the 31 achievements), puts the achievements screen in place and routes the
  // player record's progress reports here. Once; later calls do nothing.
  void initialize();
  bool isInitialized() const { return _initialized; }

  bool IsLogin() const;
  // The explicit sign-in. onFail receives the service's message.
  void GpgsLogin(std::function<void()> onSuccess = {}, std::function<void(const std::string&)> onFail = {});
  // The start's sign-in (no callbacks): the same rule, asking the service silently, so it
  // succeeds only for a player who signed in before on this device.
  void GpgsLoginSilently(std::function<void()> onSuccess = {},
                         std::function<void(const std::string&)> onFail = {});
  void SignOut();

  void ShowAchievementsUI(std::function<void()> onSuccess);
  // The plain entry of the settings' achievements button: the screen without a completion.
  void ShowAchievements() { ShowAchievementsUI({}); }
  void CheckAchievements();
  void ReportProgress(const std::string& id, std::function<void()> onSuccess = {},
                      std::function<void()> onFailed = {});
  void LoadFailed(const std::string& message);

  Engine::GameService& service();
  // Puts a service in place (before initialize; tests) and answers the previous one.
  std::unique_ptr<Engine::GameService> SetService(std::unique_ptr<Engine::GameService> service);
  // Forgets the initialisation and the service (tests).
  void Reset();

 private:
  WLGpgs() = default;
  void SignInThen(bool silently, std::function<void()> onSuccess,
                  std::function<void(const std::string&)> onFail);
  void OnAchievementsUiClosed(Engine::UiStatus status, const std::function<void()>& onSuccess);
  static void StoreLogin(int value);

  std::unique_ptr<Engine::GameService> _service;
  bool _initialized = false;
};

}  // namespace WenloSoft
