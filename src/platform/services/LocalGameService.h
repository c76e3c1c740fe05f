// LocalGameService: the game service of a machine without one. Everything lives in a folder of
// the user data folder ("gameservice" unless told otherwise):
//   profile.json            the local player (id, name, signed-in flag)
//   achievements.json       unlocked achievement identifiers with their times
//   saves/<name>.save       one saved game: description, played time, time of the save, data
//                           (base64), and a second, conflicting copy when there is one
// Every file is written atomically (temporary file, flush, rename). A file that cannot be read
// is moved aside ("<file>.corrupt-<time>") with a log line, never overwritten in place.
//
// Work runs on one worker thread in call order; completions are posted to the main thread.
// Saved-game names (1 to 100 of A-Z a-z 0-9 - . _ ~, not starting with '.') and achievement
// identifiers (1 to 64 of A-Z a-z 0-9 - . _) are untrusted and checked, so no file lands
// outside the folder. Saved-game data is at most 3 MiB.
//
// A commit through a handle whose saved game was committed since it was opened does not
// overwrite the newer copy: it is kept as the conflicting copy, and the next open keeps one of
// the two by its policy.
//
// Tests derive TestGameService, which injects failures through FailureFor().
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/device/BackgroundQueue.h"
#include "platform/services/GameService.h"
#include "platform/services/SavedGameDocument.h"

namespace Engine {

enum class GameServiceCall {
  SignInSilently,
  SignIn,
  UnlockAchievement,
  LoadAchievements,
  ShowAchievements,
  OpenSavedGame,
  ReadSavedGame,
  CommitSavedGame,
};

// An injected failure: the status (cast to the call's status type) and the message.
struct GameServiceFailure {
  int status = static_cast<int>(SavedGameStatus::InternalError);
  std::string message = "injected failure";
};

class LocalGameService : public GameService {
 public:
  static constexpr size_t kMaxSavedGameBytes = 3u << 20;

  // Shows the achievements screen: the list to show, and the action to call (once) when the
  // player closes it. Without a presenter the request is logged and answered Valid.
  using AchievementsPresenter =
      std::function<void(const std::vector<AchievementState>& achievements, std::function<void(UiStatus)> close)>;

  // An empty folder means <user data folder>/gameservice.
  explicit LocalGameService(std::string folder = {});
  ~LocalGameService() override;

  void Configure(const GameServiceConfig& config) override;
  void SignInSilently(SignInDone onDone) override;
  void SignIn(SignInDone onDone) override;
  void SignOut() override;
  bool IsSignedIn() const override { return _signedIn.load(); }
  PlayerInfo Player() const override;

  void UnlockAchievement(const std::string& id, std::function<void(bool success)> onDone) override;
  void LoadAchievements(AchievementsDone onDone) override;
  void ShowAchievements(std::function<void(UiStatus status)> onDone) override;
  void SetAchievementsPresenter(AchievementsPresenter presenter);

  void OpenSavedGame(const std::string& name, ConflictPolicy policy, OpenDone onDone) override;
  void ReadSavedGame(const SavedGameMetadata& game, ReadDone onDone) override;
  void CommitSavedGame(const SavedGameMetadata& game, const SavedGameUpdate& update, std::string bytes,
                       CommitDone onDone) override;

  const std::string& Folder() const { return _folder; }
  // Blocks until every request made so far has posted its completion (tests, shutdown).
  virtual void WaitIdle() { _queue.WaitIdle(); }

  static bool IsValidSavedGameName(const std::string& name);
  static bool IsValidAchievementId(const std::string& id);

 protected:
  // Asked on the worker thread before each call does its work; a failure makes the call answer
  // it without touching any file. The local service never fails here.
  virtual std::optional<GameServiceFailure> FailureFor(GameServiceCall call);

  // One copy of a saved game as kept in its file.
  using SavedCopy = SavedGameCopy;
  // Stores a second copy of the saved game beside the current one, as a commit from another
  // device would (worker thread; TestGameService uses it).
  bool StoreConflictingCopy(const std::string& name, const SavedCopy& copy);
  // Whether the configuration asked for saved games (any thread).
  bool SavedGamesEnabled() const;

 private:
  using Slot = SavedGameSlot;
  struct OpenGame {
    std::string name;
    int64_t revision = 0;
    std::string data;
  };

  std::string SavePath(const std::string& name) const;
  // The stored slot (empty when there is none or it was damaged and moved aside), or none when
  // a newer game wrote it (left as it is).
  std::optional<Slot> LoadSlot(const std::string& name);
  bool StoreSlot(const std::string& name, const Slot& slot);
  bool LoadProfile();
  bool StoreProfile();
  std::map<std::string, int64_t> LoadUnlocked();
  std::vector<AchievementState> AchievementList();
  bool SignedInOnWorker(const char* what);

  std::string _folder;
  mutable std::mutex _mutex;  // guards everything below that the main thread reads
  GameServiceConfig _config;
  bool _configured = false;
  PlayerInfo _player;
  std::atomic<bool> _signedIn{false};
  AchievementsPresenter _presenter;
  std::map<uint64_t, OpenGame> _open;
  uint64_t _nextHandle = 1;
  BackgroundQueue _queue{"GameService"};  // last: its thread stops before the state goes
};

}  // namespace Engine
