// The local game service: configuration, the local profile and sign-in, and achievements.
// Saved games are in LocalSavedGames.cpp.
#include "platform/services/LocalGameService.h"

#include <algorithm>
#include <random>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/LocalTime.h"
#include "platform/device/Paths.h"
#include "platform/services/GameServiceFiles.h"

namespace Engine {
namespace {

// 1,048,576 bytes, the read limit for profile.json and for achievements.json.
constexpr size_t kMaxDocumentBytes = 1u << 20;

// The strings in VisitFields are the keys in profile.json. Changing one would stop profiles
// already on disk from being recognised.
struct ProfileRecord {
  std::string playerId;
  std::string playerName;
  bool signedIn = false;
  template <class V>
  void VisitFields(V& v) {
    v("playerId", playerId);
    v("playerName", playerName);
    v("signedIn", signedIn);
  }
};

struct UnlockRecord {
  std::string id;
  int64_t unlockedUnixMillis = 0;
  template <class V>
  void VisitFields(V& v) {
    v("id", id);
    v("unlockedUnixMillis", unlockedUnixMillis);
  }
};

struct AchievementsRecord {
  std::vector<UnlockRecord> achievements;
  template <class V>
  void VisitFields(V& v) {
    v("achievements", achievements);
  }
};

// Three 32-bit values, each padded to eight hex digits, give an identifier of 24 characters. It is
// stored in the profile, so a player keeps it across runs.
std::string NewPlayerId() {
  std::random_device device;
  return fmt::format("{:08x}{:08x}{:08x}", device(), device(), device());
}

// Explicit ASCII ranges do not depend on the locale. Path separators fall outside them, which
// matters because saved-game names become file names.
bool IsIdCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_';
}

}  // namespace

LocalGameService::LocalGameService(std::string folder)
    : _folder(folder.empty() ? Paths::UserDataFolder() + "/gameservice" : std::move(folder)) {}

// Queued tasks hold a raw `this`, so they have to finish before the members they use are
// destroyed.
LocalGameService::~LocalGameService() { _queue.WaitIdle(); }

std::optional<GameServiceFailure> LocalGameService::FailureFor(GameServiceCall) { return std::nullopt; }

bool LocalGameService::IsValidSavedGameName(const std::string& name) {
  // Refusing a leading dot rules out "." and ".." as well as hidden files.
  if (name.empty() || name.size() > 100 || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return IsIdCharacter(c) || c == '~'; });
}

bool LocalGameService::IsValidAchievementId(const std::string& id) {
  return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), IsIdCharacter);
}

// Takes effect at once on the calling thread, while queued requests read the configuration when
// they run. A request made just before this call may therefore already see the new values.
void LocalGameService::Configure(const GameServiceConfig& config) {
  std::lock_guard lock(_mutex);
  _config = config;
  _configured = true;
}

PlayerInfo LocalGameService::Player() const {
  std::lock_guard lock(_mutex);
  // Sign-out leaves `_player` filled, so the flag decides whether the identity is shown.
  return _signedIn ? _player : PlayerInfo{};
}

// The result tells whether the stored profile is marked signed in, not whether one was loaded.
// `_player` is filled in either case once the file holds an id, and SignIn relies on that. A
// profile without an id counts as none.
bool LocalGameService::LoadProfile() {
  Json::Value value;
  if (GameServiceFiles::ReadJson(_folder + "/profile.json", kMaxDocumentBytes, value) != GameServiceFiles::ReadResult::Ok)
    return false;
  ProfileRecord profile;
  Json::Fill(value, profile);
  if (profile.playerId.empty()) return false;
  std::lock_guard lock(_mutex);
  _player = {profile.playerId, profile.playerName};
  return profile.signedIn;
}

// Copies the state under the lock and writes after releasing it, so callers of Player() on the
// main thread never wait for the disk.
bool LocalGameService::StoreProfile() {
  ProfileRecord profile;
  {
    std::lock_guard lock(_mutex);
    profile = {_player.id, _player.name, _signedIn.load()};
  }
  return GameServiceFiles::WriteJson(_folder + "/profile.json", Json::ToValue(profile));
}

// Writes nothing: success requires that the stored flag is already true, so memory only has to
// follow the file.
void LocalGameService::SignInSilently(SignInDone onDone) {
  _queue.Run([this, onDone = std::move(onDone)] {
    bool success = false;
    std::string message;
    bool configured;
    {
      std::lock_guard lock(_mutex);
      configured = _configured;
    }
    if (auto failure = FailureFor(GameServiceCall::SignInSilently)) {
      message = failure->message;
    } else if (!configured) {
      message = "the game service is not configured";
    } else if (!LoadProfile()) {
      message = "no player has signed in on this device";
    } else {
      _signedIn = true;
      success = true;
    }
    MainThread::Post([onDone, success, message] {
      if (onDone) onDone(success, message);
    });
  });
}

void LocalGameService::SignIn(SignInDone onDone) {
  _queue.Run([this, onDone = std::move(onDone)] {
    bool success = false;
    std::string message;
    bool configured;
    std::string name;
    {
      std::lock_guard lock(_mutex);
      configured = _configured;
      name = _config.playerName;
    }
    if (auto failure = FailureFor(GameServiceCall::SignIn)) {
      message = failure->message;
    } else if (!configured) {
      message = "the game service is not configured";
    } else {
      // The result is ignored on purpose: false also covers a player who signed out, and that
      // player's stored identity must be picked up again.
      LoadProfile();
      {
        std::lock_guard lock(_mutex);
        // The id is still empty only if neither the file nor an earlier sign-in of this run
        // supplied one. The configured name is thus used for a new profile alone; changing it
        // later does not rename an existing player.
        if (_player.id.empty()) _player = {NewPlayerId(), name};
      }
      // Set before storing, because StoreProfile writes the current value of this flag. If the
      // write fails the flag is taken back, but `_player` stays, so another attempt in this run
      // keeps the same id unless the file supplies one.
      _signedIn = true;
      success = StoreProfile();
      if (!success) {
        _signedIn = false;
        message = "the player profile could not be stored";
      }
    }
    MainThread::Post([onDone, success, message] {
      if (onDone) onDone(success, message);
    });
  });
}

void LocalGameService::SignOut() {
  // The flag drops immediately, so requests still waiting in the queue find the player signed out
  // when they run. The exchange also tells whether anything changed; a repeated sign-out writes no
  // file.
  bool wasSignedIn = _signedIn.exchange(false);
  {
    std::lock_guard lock(_mutex);
    _open.clear();  // sign-out closes every open saved game
  }
  if (wasSignedIn) _queue.Run([this] { StoreProfile(); });
}

bool LocalGameService::SavedGamesEnabled() const {
  std::lock_guard lock(_mutex);
  return _configured && _config.enableSavedGames;
}

bool LocalGameService::SignedInOnWorker(const char* what) {
  if (_signedIn) return true;
  Log::Warning(fmt::format("GameService: {} needs a signed-in player", what));
  return false;
}

// Nothing is cached: the file is read on every call and is the only record of unlocks. A missing
// or damaged file gives an empty map. Entries with a malformed id are skipped, and of duplicate
// ids the first one counts.
std::map<std::string, int64_t> LocalGameService::LoadUnlocked() {
  std::map<std::string, int64_t> unlocked;
  Json::Value value;
  if (GameServiceFiles::ReadJson(_folder + "/achievements.json", kMaxDocumentBytes, value) !=
      GameServiceFiles::ReadResult::Ok)
    return unlocked;
  AchievementsRecord record;
  Json::Fill(value, record);
  for (const UnlockRecord& entry : record.achievements) {
    if (IsValidAchievementId(entry.id)) unlocked.emplace(entry.id, entry.unlockedUnixMillis);
  }
  return unlocked;
}

// Lists the defined achievements in configuration order, then unlocked ones the configuration no
// longer names, sorted by id. With b and a defined and a and c unlocked, the result is b locked, a
// unlocked, c unlocked.
std::vector<AchievementState> LocalGameService::AchievementList() {
  std::map<std::string, int64_t> unlocked = LoadUnlocked();
  std::vector<std::string> defined;
  {
    std::lock_guard lock(_mutex);
    defined = _config.achievementIds;
  }
  std::vector<AchievementState> list;
  for (const std::string& id : defined) {
    auto it = unlocked.find(id);
    list.push_back({id, it != unlocked.end(), it != unlocked.end() ? it->second : 0});
    // Removing each match leaves only the undefined ids in the map for the second loop.
    if (it != unlocked.end()) unlocked.erase(it);
  }
  for (const auto& [id, when] : unlocked) list.push_back({id, true, when});  // unlocked, no longer defined
  return list;
}

void LocalGameService::UnlockAchievement(const std::string& id, std::function<void(bool)> onDone) {
  _queue.Run([this, id, onDone = std::move(onDone)] {
    bool success = false;
    bool known;
    {
      std::lock_guard lock(_mutex);
      const auto& ids = _config.achievementIds;
      known = ids.empty() || std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    if (FailureFor(GameServiceCall::UnlockAchievement)) {
      success = false;
    } else if (!IsValidAchievementId(id) || !known) {
      Log::Error(fmt::format("GameService: there is no achievement \"{}\"", id.substr(0, 80)));
    } else if (SignedInOnWorker("unlocking an achievement")) {
      std::map<std::string, int64_t> unlocked = LoadUnlocked();
      bool added = unlocked.emplace(id, LocalTime::NowUnixMillis()).second;
      success = true;  // unlocked before: nothing to write, the first time stays
      if (added) {
        AchievementsRecord record;
        // The document is rewritten whole from the map, so the earlier unlocks have to be in it
        // along with the new one.
        for (const auto& [key, when] : unlocked) record.achievements.push_back({key, when});
        success = GameServiceFiles::WriteJson(_folder + "/achievements.json", Json::ToValue(record));
      }
    }
    MainThread::Post([onDone, success] {
      if (onDone) onDone(success);
    });
  });
}

// An injected failure or a signed-out player answers false with an empty list; a signed-in player
// with no unlocks gets true.
void LocalGameService::LoadAchievements(AchievementsDone onDone) {
  _queue.Run([this, onDone = std::move(onDone)] {
    bool success = false;
    std::vector<AchievementState> list;
    if (!FailureFor(GameServiceCall::LoadAchievements) && SignedInOnWorker("listing achievements")) {
      list = AchievementList();
      success = true;
    }
    MainThread::Post([onDone, success, list = std::move(list)] {
      if (onDone) onDone(success, list);
    });
  });
}

void LocalGameService::SetAchievementsPresenter(AchievementsPresenter presenter) {
  std::lock_guard lock(_mutex);
  _presenter = std::move(presenter);
}

// The worker gathers the list and the main thread shows it. A set `status` means the answer is
// already decided and no screen appears; an empty one means the list is ready to present. The
// presenter is copied under the lock but called without it, so it may call back into the service.
void LocalGameService::ShowAchievements(std::function<void(UiStatus)> onDone) {
  _queue.Run([this, onDone = std::move(onDone)] {
    std::optional<UiStatus> status;
    std::vector<AchievementState> list;
    AchievementsPresenter presenter;
    {
      std::lock_guard lock(_mutex);
      presenter = _presenter;
    }
    if (auto failure = FailureFor(GameServiceCall::ShowAchievements)) {
      // The injected number is reinterpreted as a UiStatus. The default, -2, means InternalError
      // in both status enums.
      status = static_cast<UiStatus>(failure->status);
    } else if (!_signedIn) {
      status = UiStatus::NotAuthorized;
    } else {
      list = AchievementList();
    }
    MainThread::Post([onDone, status, presenter, list = std::move(list)] {
      if (status) {
        if (onDone) onDone(*status);
        return;
      }
      if (!presenter) {
        size_t unlocked = static_cast<size_t>(std::count_if(list.begin(), list.end(), [](const auto& a) { return a.unlocked; }));
        Log::Info(fmt::format("GameService: achievements {} of {} unlocked", unlocked, list.size()));
        if (onDone) onDone(UiStatus::Valid);
        return;
      }
      // The screen may report back more than once; the game hears the first answer only.
      auto answered = std::make_shared<bool>(false);
      // The flag is on the heap because copies of this callback must share it; a captured bool
      // would be separate in each copy. The presenter has to call it at least once, or the game
      // gets no answer.
      presenter(list, [onDone, answered](UiStatus closed) {
        if (*answered) return;
        *answered = true;
        if (onDone) onDone(closed);
      });
    });
  });
}

}  // namespace Engine
