// GameService: what the game asks of a game service: configuration, silent and explicit
// sign-in, sign-out, the player's identity, achievements by identifier and the achievements
// screen, and saved games opened by name, read, and committed with a description and a played
// time.
//
// Every operation that does work returns at once; its completion runs later on the main thread
// (through Engine::MainThread), exactly once. The status numbers are those the game keys its
// messages on. Backends: LocalGameService (this machine, no network) and TestGameService.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

enum class SavedGameStatus : int {
  Success = 1,
  TimeoutError = -1,
  InternalError = -2,
  AuthenticationError = -3,  // not signed in
  BadInputError = -4,        // a name, handle or size the service does not accept
};

enum class UiStatus : int {
  Valid = 1,
  InternalError = -2,
  NotAuthorized = -3,
  Timeout = -5,
  UserClosedUi = -6,
};

// Which copy wins when a saved game holds two (one committed from a stale handle).
enum class ConflictPolicy { LongestPlaytime, MostRecentlySaved, Original };

// What the game asks of the service when it configures it. The sign-in options (e-mail, server
// code, ID token, debug log) are kept for a service that has them; the local service has no
// account server and hands out none of them.
struct GameServiceConfig {
  bool enableSavedGames = true;
  bool requestEmail = false;
  bool requestServerAuthCode = false;
  bool forceRefreshAuthCode = false;
  bool requestIdToken = false;
  bool debugLog = false;
  std::string playerName = "Player";  // the name a new local profile takes
  // The achievements the game defines; empty accepts any well-formed identifier.
  std::vector<std::string> achievementIds;
};

struct PlayerInfo {
  std::string id;  // empty while signed out
  std::string name;
};

struct AchievementState {
  std::string id;
  bool unlocked = false;
  int64_t unlockedUnixMillis = 0;
};

// An opened saved game. Valid from a successful open until the commit that closes it.
struct SavedGameMetadata {
  std::string name;
  std::string description;
  std::chrono::milliseconds playedTime{0};
  int64_t modifiedUnixMillis = 0;
  uint64_t handle = 0;  // 0: not open
};

struct SavedGameUpdate {
  std::string description;
  std::chrono::milliseconds playedTime{0};
};

class GameService {
 public:
  using SignInDone = std::function<void(bool success, const std::string& message)>;
  using AchievementsDone = std::function<void(bool success, const std::vector<AchievementState>& achievements)>;
  using OpenDone = std::function<void(SavedGameStatus status, const SavedGameMetadata& game)>;
  using ReadDone = std::function<void(SavedGameStatus status, const std::string& bytes)>;
  using CommitDone = std::function<void(SavedGameStatus status, const SavedGameMetadata& game)>;

  virtual ~GameService() = default;

  virtual void Configure(const GameServiceConfig& config) = 0;
  // Succeeds only when the player signed in before on this device and did not sign out.
  virtual void SignInSilently(SignInDone onDone) = 0;
  virtual void SignIn(SignInDone onDone) = 0;
  virtual void SignOut() = 0;
  virtual bool IsSignedIn() const = 0;
  virtual PlayerInfo Player() const = 0;

  // Unlocks once; unlocking again answers success and keeps the first time.
  virtual void UnlockAchievement(const std::string& id, std::function<void(bool success)> onDone) = 0;
  virtual void LoadAchievements(AchievementsDone onDone) = 0;
  virtual void ShowAchievements(std::function<void(UiStatus status)> onDone) = 0;

  // Opens the saved game of that name, creating it empty when missing, resolving a conflict by
  // the policy.
  virtual void OpenSavedGame(const std::string& name, ConflictPolicy policy, OpenDone onDone) = 0;
  virtual void ReadSavedGame(const SavedGameMetadata& game, ReadDone onDone) = 0;
  // Writes the bytes with the update and closes the handle.
  virtual void CommitSavedGame(const SavedGameMetadata& game, const SavedGameUpdate& update, std::string bytes,
                               CommitDone onDone) = 0;
};

}  // namespace Engine
