/*
 * Connects the game to its game service: sign-in, achievement reports and the achievements screen.
 * initialize configures the service and installs two hooks, the progress reporter that leads to
 * ReportProgress and, for a local service, the presenter that shows PopupAchievements. Both
 * sign-in entries share SignInThen, which also records the outcome for the next start. The
 * achievements screen's answer comes back through OnAchievementsUiClosed, which either calls the
 * caller's completion or passes a message to LoadFailed. The service is created on first use
 * unless SetService has put one in place.
 */
#include "services/WLGpgs.h"

#include <charconv>
#include <exception>

#include <fmt/format.h>

#include "data/WLDataManager.h"
#include "data/WLStringIds.h"
#include "frame/GlobalManager.h"
#include "frame/Loading.h"
#include "frame/SceneChangeManager.h"
#include "frame/WLDebug.h"
#include "frame/popups/PopupSingleton.h"
#include "platform/device/NativeDialog.h"
#include "platform/services/LocalGameService.h"
#include "platform/services/WebDavGameService.h"
#include "platform/store/SettingsStore.h"
#include "player/MyInfo.h"
#include "player/ProgressReporter.h"
#include "services/PopupAchievements.h"

namespace WenloSoft {

namespace {

// An id without a row gives an empty string rather than an error.
std::string LocalString(int32_t id) {
  const WLData_stringtableRow* row = WLDataManager::Instance().GetstringtableRow(id);
  return row ? row->GetLocalString() : std::string{};
}

// Shows the achievements on the current scene's popup stack; `close` answers the service.
void PresentAchievements(const std::vector<Engine::AchievementState>& achievements,
                         std::function<void(Engine::UiStatus)> close) {
  // Without a stack the service still gets its answer through close, so the caller of
  // ShowAchievementsUI hears of the failure.
  PopupSingleton* stack = PopupSingleton::InstanceIfAny();
  if (!stack) {
    WLDebug::LogError("WLGpgs: this scene has no popup stack for the achievements");
    close(Engine::UiStatus::InternalError);
    return;
  }
  // The list and close are captured by value, so the popup's callbacks do not depend on this
  // function's arguments still existing.
  stack->Show<PopupAchievements>(
      {},
      [achievements, close](PopupAchievements* popup) {
        popup->SetAchievements(achievements);
        popup->delegateOnHideComplete = [close] { close(Engine::UiStatus::Valid); };
      },
      false, [close] { close(Engine::UiStatus::InternalError); });
}

}  // namespace

WLGpgs* WLGpgs::Instance() {
  static WLGpgs instance;
  return &instance;
}

// Row n sits at index n - 1, which CheckAchievements and ReportProgress rely on. The number is
// padded to two digits: 7 gives "WLtuffleAchieve_07".
std::vector<GPGSIdTable> WLGpgs::AchievementTable() {
  std::vector<GPGSIdTable> table;
  table.reserve(ACHIEVEMENT_COUNT);
  for (int32_t num = 1; num <= ACHIEVEMENT_COUNT; ++num)
    table.push_back({num, fmt::format("WLtuffleAchieve_{:02}", num)});
  return table;
}

// Tries the service identifiers first, then the game's names. "TUFFLE_Ep12" gives 12, while
// "TUFFLE_Ep32" and a bare "TUFFLE_Ep" give none.
std::optional<int32_t> WLGpgs::AchievementNumber(const std::string& idOrName) {
  for (const GPGSIdTable& row : AchievementTable())
    if (row._id == idOrName) return row._num;
  const std::string prefix = ACHIEVEMENT_NAME_PREFIX;
  // The size test also guarantees at least one character after the prefix, which the read of
  // *first below needs.
  if (idOrName.size() <= prefix.size() || idOrName.compare(0, prefix.size(), prefix) != 0)
    return std::nullopt;
  const char* first = idOrName.data() + prefix.size();
  const char* last = idOrName.data() + idOrName.size();
  if (*first == '0') return std::nullopt;  // "TUFFLE_Ep01" is no name of the game
  int32_t number = 0;
  auto [end, error] = std::from_chars(first, last, number);
  // Requires the whole rest to be a number: "TUFFLE_Ep3x" stops before last and is refused. An
  // overflow sets error, and a negative number, which from_chars accepts, fails the lower bound.
  if (error != std::errc{} || end != last || number < 1 || number > ACHIEVEMENT_COUNT) return std::nullopt;
  return number;
}

// Statuses not listed fall to the connection message, so a new status is treated as a failure and
// never as success.
std::optional<int32_t> WLGpgs::AchievementsUiMessage(Engine::UiStatus status) {
  switch (status) {
    case Engine::UiStatus::Valid:
      return std::nullopt;
    case Engine::UiStatus::InternalError:
    case Engine::UiStatus::Timeout:
      return WLStringIds::NETWORK_ERROR;
    default:
      return WLStringIds::GPGS_CONNECT_FAIL;
  }
}

Engine::GameService& WLGpgs::service() {
  if (!_service) _service = Engine::CreateGameService();  // the cloud copy when cloud.json is set up
  return *_service;
}

// Clearing the flag lets the next initialize configure the new service. Ownership of the previous
// one passes to the caller; it is null if none had been created.
std::unique_ptr<Engine::GameService> WLGpgs::SetService(std::unique_ptr<Engine::GameService> service) {
  std::unique_ptr<Engine::GameService> previous = std::move(_service);
  _service = std::move(service);
  _initialized = false;
  return previous;
}

void WLGpgs::Reset() {
  // The reporter is taken out only if initialize had run since the last reset or service change.
  if (_initialized) SetProgressReporter(nullptr);
  _initialized = false;
  _service.reset();
}

void WLGpgs::initialize() {
  if (_initialized) return;
  _initialized = true;
  Engine::GameServiceConfig config;
  config.enableSavedGames = true;
  config.requestEmail = true;
  config.requestServerAuthCode = true;
  config.forceRefreshAuthCode = false;
  config.requestIdToken = true;
  config.debugLog = false;
  for (const GPGSIdTable& row : AchievementTable()) config.achievementIds.push_back(row._id);
  Engine::GameService& client = service();
  client.Configure(config);
  // Only a service of the local type, or derived from it, takes the game's own screen; for any
  // other the cast gives null and the step is skipped.
  if (auto* local = dynamic_cast<Engine::LocalGameService*>(&client))
    local->SetAchievementsPresenter(PresentAchievements);
  // The player record's reports (the episode-complete popup's) come here.
  SetProgressReporter([](const std::string& id, ProgressDone onSuccess, ProgressDone onFailed) {
    WLGpgs::Instance()->ReportProgress(id, std::move(onSuccess), std::move(onFailed));
  });
  WLDebug::Log("WLGpgs: the game service is configured");
}

// Tests the pointer instead of calling service(), so asking about the login does not create a
// service.
bool WLGpgs::IsLogin() const {
  return _service && _service->IsSignedIn();
}

void WLGpgs::StoreLogin(int value) {
  Engine::SettingsStore& settings = Engine::Settings();
  settings.SetInt(KEY_GPGS_LOGIN, value);
  settings.Commit();
}

void WLGpgs::GpgsLogin(std::function<void()> onSuccess, std::function<void(const std::string&)> onFail) {
  SignInThen(false, std::move(onSuccess), std::move(onFail));
}

void WLGpgs::GpgsLoginSilently(std::function<void()> onSuccess,
                               std::function<void(const std::string&)> onFail) {
  SignInThen(true, std::move(onSuccess), std::move(onFail));
}

// When already signed in, this stores 1 and calls onSuccess before returning, without asking the
// service. Callers therefore have to expect the callback during the call as well as later.
void WLGpgs::SignInThen(bool silently, std::function<void()> onSuccess,
                        std::function<void(const std::string&)> onFail) {
  if (IsLogin()) {
    StoreLogin(1);
    if (onSuccess) onSuccess();
    return;
  }
  auto done = [onSuccess = std::move(onSuccess), onFail = std::move(onFail)](bool success,
                                                                             const std::string& message) {
    WLGpgs* self = WLGpgs::Instance();
    if (success) {
      WLDebug::Log("WLGpgs: signed in");
      StoreLogin(1);
      if (onSuccess) onSuccess();
      return;
    }
    WLDebug::LogWarning(fmt::format("WLGpgs: the sign-in failed: {}", message));
    // The client is signed out and the 0 is stored before onFail runs, so the callback sees the
    // final state and may start another sign-in.
    self->SignOut();
    StoreLogin(0);
    if (onFail) onFail(message);
  };
  if (silently)
    service().SignInSilently(std::move(done));
  else
    service().SignIn(std::move(done));
}

void WLGpgs::SignOut() {
  if (_service) _service->SignOut();
}

// Reports from the first episode up to the cleared one: with clearedEpisode 3, indices 0 to 2 go
// out, which are rows 1 to 3. The loop bound caps the reports at the table size even if the record
// holds a larger number.
void WLGpgs::CheckAchievements() {
  if (!IsLogin()) return;
  const std::vector<GPGSIdTable> table = AchievementTable();
  const int32_t clearedEpisode = MyInfo::Instance().account().clearedEpisode();
  for (int32_t i = 0; i < ACHIEVEMENT_COUNT; ++i)
    if (i < clearedEpisode) ReportProgress(table[static_cast<size_t>(i)]._id);
}

void WLGpgs::ReportProgress(const std::string& id, std::function<void()> onSuccess,
                            std::function<void()> onFailed) {
  // The game's names stand for the identifiers of their rows.
  std::string serviceId = id;
  // "TUFFLE_Ep5" gives 5, so index 4 and "WLtuffleAchieve_05". An id the table does not know is
  // passed to the service unchanged.
  if (std::optional<int32_t> number = AchievementNumber(id))
    serviceId = AchievementTable()[static_cast<size_t>(*number - 1)]._id;
  service().UnlockAchievement(
      serviceId, [serviceId, onSuccess = std::move(onSuccess), onFailed = std::move(onFailed)](bool success) {
        if (success) {
          if (onSuccess) onSuccess();
          return;
        }
        WLDebug::Log(fmt::format("WLGpgs: the report of {} did not go through", serviceId));
        if (onFailed) onFailed();
      });
}

void WLGpgs::ShowAchievementsUI(std::function<void()> onSuccess) {
  service().ShowAchievements([onSuccess = std::move(onSuccess)](Engine::UiStatus status) {
    WLGpgs::Instance()->OnAchievementsUiClosed(status, onSuccess);
  });
}

void WLGpgs::OnAchievementsUiClosed(Engine::UiStatus status, const std::function<void()>& onSuccess) {
  // The try also covers onSuccess, so an exception thrown by the caller's completion ends in the
  // same message as a failure here.
  try {
    if (std::optional<int32_t> message = AchievementsUiMessage(status)) {
      WLDebug::LogWarning(
          fmt::format("WLGpgs: the achievements screen answered {}", static_cast<int>(status)));
      // Returns after the message, so onSuccess is not called for a failed status.
      LoadFailed(LocalString(*message));
      return;
    }
    if (onSuccess) onSuccess();
  } catch (const std::exception& exception) {
    WLDebug::LogError(fmt::format("GPGS Achievement Failed : {0}", exception.what()));
    LoadFailed(LocalString(WLStringIds::CLOUD_SAVE_FAILED));
  }
}

void WLGpgs::LoadFailed(const std::string& message) {
  if (SceneChangeManager::currentScene() != E_Scene::Lobby) {
    WLDebug::LogWarning(fmt::format("WLGpgs: \"{}\" is not shown outside the lobby", message));
    return;
  }
  // The dialog opens from the overlay's callback, so it follows the hide. The message is copied
  // into the lambda because the reference parameter may be gone by then.
  Loading::ShowLoading(false, [message](bool) {
    if (GlobalManager* manager = GlobalManager::InstanceIfAny()) {
      manager->ShowOneButton(message, {});
      return;
    }
    // Without a global manager the message still reaches the player, through the platform's native
    // dialog.
    Engine::Device::Dialog().Show("Tuffle", message, LocalString(WLStringIds::CONFIRM), {});
  });
}

}  // namespace WenloSoft
