// The local game service's saved games: open by name with conflict resolution, read, commit.
#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/LocalTime.h"
#include "platform/services/GameServiceFiles.h"
#include "platform/services/LocalGameService.h"

namespace Engine {
namespace {

// A saved game's file holds its data in base64 (4/3 the size) plus a second copy at most.
constexpr size_t kMaxSlotFileBytes = LocalGameService::kMaxSavedGameBytes * 3 + (1u << 16);

using SavedGameDocument::ConflictWins;
using SavedGameDocument::MetadataOf;

}  // namespace

// The name is joined in unchecked. Callers must pass one that IsValidSavedGameName accepted; a
// commit meets this by using the name recorded at open.
std::string LocalGameService::SavePath(const std::string& name) const { return _folder + "/saves/" + name + ".save"; }

// Damage is found at two levels. ReadJson handles text that is not a JSON object and has already
// moved that file aside; FromJson judges the content, so for its Damaged answer the move happens
// here.
std::optional<LocalGameService::Slot> LocalGameService::LoadSlot(const std::string& name) {
  Json::Value value;
  Slot slot;
  switch (GameServiceFiles::ReadJson(SavePath(name), kMaxSlotFileBytes, value)) {
    case GameServiceFiles::ReadResult::Missing:
    case GameServiceFiles::ReadResult::Damaged:  // moved aside: the saved game starts again empty
      return slot;
    case GameServiceFiles::ReadResult::Ok:
      break;
  }
  switch (SavedGameDocument::FromJson(value, kMaxSavedGameBytes, slot)) {
    case SavedGameDocument::ReadResult::Ok:
      return slot;
    case SavedGameDocument::ReadResult::Newer:
      Log::Error(fmt::format("GameService: the saved game \"{}\" was written by a newer version of the game; it is "
                             "left as it is",
                             name));
      // No slot, as opposed to an empty one, makes callers stop before StoreSlot, which would
      // overwrite the newer game's file.
      return std::nullopt;
    case SavedGameDocument::ReadResult::Damaged:
      break;
  }
  Log::Error(fmt::format("GameService: the saved game \"{}\" is damaged", name));
  GameServiceFiles::MoveAside(SavePath(name));
  // A fresh slot is returned so that nothing FromJson may have put into `slot` gets through.
  return Slot{};
}

bool LocalGameService::StoreSlot(const std::string& name, const Slot& slot) {
  return GameServiceFiles::WriteJson(SavePath(name), SavedGameDocument::ToJson(name, slot));
}

bool LocalGameService::StoreConflictingCopy(const std::string& name, const SavedCopy& copy) {
  if (!IsValidSavedGameName(name)) return false;
  std::optional<Slot> slot = LoadSlot(name);
  if (!slot) return false;
  // The slot has room for one conflicting copy, so an earlier one is replaced. Raising the
  // revision also makes handles that are already open stale.
  slot->conflict = copy;
  ++slot->revision;
  return StoreSlot(name, *slot);
}

// The checks run from general to specific, and the name is validated before it becomes a path. A
// missing saved game opens as an empty slot; without a conflict to resolve, opening writes no
// file, and the first commit creates it.
void LocalGameService::OpenSavedGame(const std::string& name, ConflictPolicy policy, OpenDone onDone) {
  _queue.Run([this, name, policy, onDone = std::move(onDone)] {
    SavedGameStatus status = SavedGameStatus::Success;
    SavedGameMetadata game;
    bool enabled;
    {
      std::lock_guard lock(_mutex);
      enabled = _configured && _config.enableSavedGames;
    }
    if (auto failure = FailureFor(GameServiceCall::OpenSavedGame)) {
      status = static_cast<SavedGameStatus>(failure->status);
    } else if (!SignedInOnWorker("opening a saved game")) {
      status = SavedGameStatus::AuthenticationError;
    } else if (!enabled) {
      Log::Error("GameService: saved games are not enabled in the configuration");
      status = SavedGameStatus::InternalError;
    } else if (!IsValidSavedGameName(name)) {
      Log::Error(fmt::format("GameService: refused the saved-game name \"{}\"", name.substr(0, 120)));
      status = SavedGameStatus::BadInputError;
    } else if (std::optional<Slot> loaded = LoadSlot(name); !loaded) {
      status = SavedGameStatus::InternalError;
    } else {
      Slot slot = std::move(*loaded);
      if (slot.conflict) {
        if (ConflictWins(policy, slot.current, *slot.conflict)) slot.current = std::move(*slot.conflict);
        // Moving from the conflicting copy leaves the optional engaged, so it must be reset
        // explicitly, whichever copy won.
        slot.conflict.reset();
        ++slot.revision;
        // The outcome is stored before a handle is given out. If that fails, the open fails too,
        // and the file still holds both copies for another attempt.
        if (!StoreSlot(name, slot)) status = SavedGameStatus::InternalError;
      }
      if (status == SavedGameStatus::Success) {
        std::lock_guard lock(_mutex);
        uint64_t handle = _nextHandle++;
        // The handle remembers the revision it saw, which a commit compares later, and its own
        // copy of the data, so reads do not change when another handle commits.
        _open[handle] = {name, slot.revision, slot.current.data};
        game = MetadataOf(name, slot.current, handle);
      }
    }
    MainThread::Post([onDone, status, game] {
      if (onDone) onDone(status, game);
    });
  });
}

// Served from the copy taken at open, without file access. Only the handle of `game` is used; 0 is
// never given out, so metadata that is not open answers BadInputError.
void LocalGameService::ReadSavedGame(const SavedGameMetadata& game, ReadDone onDone) {
  _queue.Run([this, handle = game.handle, onDone = std::move(onDone)] {
    SavedGameStatus status = SavedGameStatus::Success;
    std::string bytes;
    if (auto failure = FailureFor(GameServiceCall::ReadSavedGame)) {
      status = static_cast<SavedGameStatus>(failure->status);
    } else if (!SignedInOnWorker("reading a saved game")) {
      status = SavedGameStatus::AuthenticationError;
    } else {
      std::lock_guard lock(_mutex);
      auto it = _open.find(handle);
      if (it == _open.end()) status = SavedGameStatus::BadInputError;
      else bytes = it->second.data;
    }
    MainThread::Post([onDone, status, bytes = std::move(bytes)] {
      if (onDone) onDone(status, bytes);
    });
  });
}

void LocalGameService::CommitSavedGame(const SavedGameMetadata& game, const SavedGameUpdate& update, std::string bytes,
                                       CommitDone onDone) {
  // `mutable` lets the task move the captured bytes into the copy instead of duplicating up to 3
  // MiB.
  _queue.Run([this, handle = game.handle, update, bytes = std::move(bytes), onDone = std::move(onDone)]() mutable {
    SavedGameStatus status = SavedGameStatus::Success;
    SavedGameMetadata committed;
    std::optional<OpenGame> open;
    if (auto failure = FailureFor(GameServiceCall::CommitSavedGame)) {
      status = static_cast<SavedGameStatus>(failure->status);
    } else if (!SignedInOnWorker("committing a saved game")) {
      status = SavedGameStatus::AuthenticationError;
    } else if (bytes.size() > kMaxSavedGameBytes) {
      // Refused before the handle is looked up, so the saved game stays open and a smaller commit
      // can follow. Past this point the handle is spent, even when storing fails.
      Log::Error(fmt::format("GameService: a saved game of {} bytes is larger than {}", bytes.size(), kMaxSavedGameBytes));
      status = SavedGameStatus::BadInputError;
    } else {
      std::lock_guard lock(_mutex);
      auto it = _open.find(handle);
      if (it == _open.end()) {
        status = SavedGameStatus::BadInputError;  // never opened, or already committed
      } else {
        open = std::move(it->second);
        _open.erase(it);
      }
    }
    std::optional<Slot> loaded;
    // `open` is empty when an earlier check failed, and its status must then stand. Otherwise a
    // missing slot means the file belongs to a newer game.
    if (open && !(loaded = LoadSlot(open->name))) status = SavedGameStatus::InternalError;
    if (loaded) {
      Slot& slot = *loaded;
      SavedCopy copy{update.description, update.playedTime.count(), LocalTime::NowUnixMillis(), std::move(bytes)};
      // A handle older than the saved game must not overwrite the newer copy: it becomes the
      // conflicting copy, resolved at the next open.
      if (slot.revision == open->revision) slot.current = copy;
      else slot.conflict = copy;
      // Every commit raises the revision, which is what exposes stale handles. Say A and B both
      // open at revision 4: A's commit matches, replaces the current copy and makes it 5; B still
      // holds 4, so its copy becomes the conflict and the revision 6. The next open keeps one of
      // them and stores 7.
      ++slot.revision;
      // The answer describes the copy just committed, even if it was kept as the conflict, and
      // carries handle 0 because the saved game is now closed.
      if (StoreSlot(open->name, slot)) committed = MetadataOf(open->name, copy, 0);
      else status = SavedGameStatus::InternalError;
    }
    MainThread::Post([onDone, status, committed] {
      if (onDone) onDone(status, committed);
    });
  });
}

}  // namespace Engine
