// The local game service's saved games: open by name with conflict resolution, read, commit.
#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/LocalTime.h"
#include "platform/services/Base64.h"
#include "platform/services/GameServiceFiles.h"
#include "platform/services/LocalGameService.h"

namespace Engine {
namespace {

// A saved game's file holds its data in base64 (4/3 the size) plus a second copy at most.
constexpr size_t kMaxSlotFileBytes = LocalGameService::kMaxSavedGameBytes * 3 + (1u << 16);

template <class Copy>
Json::Value CopyToJson(const Copy& copy) {
  Json::Value value = Json::Value::object();
  value["description"] = copy.description;
  value["playedTimeMillis"] = copy.playedTimeMillis;
  value["modifiedUnixMillis"] = copy.modifiedUnixMillis;
  value["data"] = Base64::Encode(copy.data);
  return value;
}

template <class Copy>
bool CopyFromJson(const Json::Value& value, Copy& copy) {
  if (!value.is_object()) return false;
  std::string data;
  auto read = [&value](const char* name, auto& field) {
    auto it = value.find(name);
    return it != value.end() && Json::ReadScalar(*it, field);
  };
  if (!read("description", copy.description) || !read("playedTimeMillis", copy.playedTimeMillis) ||
      !read("modifiedUnixMillis", copy.modifiedUnixMillis) || !read("data", data))
    return false;
  std::optional<std::string> bytes = Base64::Decode(data);
  if (!bytes || bytes->size() > LocalGameService::kMaxSavedGameBytes) return false;
  copy.data = std::move(*bytes);
  return true;
}

template <class Copy>
bool ConflictWins(ConflictPolicy policy, const Copy& current, const Copy& conflict) {
  switch (policy) {
    case ConflictPolicy::LongestPlaytime:
      if (conflict.playedTimeMillis != current.playedTimeMillis) return conflict.playedTimeMillis > current.playedTimeMillis;
      return conflict.modifiedUnixMillis > current.modifiedUnixMillis;
    case ConflictPolicy::MostRecentlySaved:
      return conflict.modifiedUnixMillis > current.modifiedUnixMillis;
    case ConflictPolicy::Original:
      return false;
  }
  return false;
}

template <class Copy>
SavedGameMetadata MetadataOf(const std::string& name, const Copy& copy, uint64_t handle) {
  return {name, copy.description, std::chrono::milliseconds(copy.playedTimeMillis), copy.modifiedUnixMillis, handle};
}

}  // namespace

std::string LocalGameService::SavePath(const std::string& name) const { return _folder + "/saves/" + name + ".save"; }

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
  auto revision = value.find("revision");
  auto current = value.find("current");
  auto conflict = value.find("conflict");
  bool ok = revision != value.end() && Json::ReadScalar(*revision, slot.revision) && current != value.end() &&
            CopyFromJson(*current, slot.current);
  if (ok && conflict != value.end()) {
    slot.conflict.emplace();
    ok = CopyFromJson(*conflict, *slot.conflict);
  }
  if (!ok) {
    Log::Error(fmt::format("GameService: the saved game \"{}\" is damaged", name));
    GameServiceFiles::MoveAside(SavePath(name));
    return Slot{};
  }
  return slot;
}

bool LocalGameService::StoreSlot(const std::string& name, const Slot& slot) {
  Json::Value value = Json::Value::object();
  value["name"] = name;
  value["revision"] = slot.revision;
  value["current"] = CopyToJson(slot.current);
  if (slot.conflict) value["conflict"] = CopyToJson(*slot.conflict);
  return GameServiceFiles::WriteJson(SavePath(name), value);
}

bool LocalGameService::StoreConflictingCopy(const std::string& name, const SavedCopy& copy) {
  if (!IsValidSavedGameName(name)) return false;
  std::optional<Slot> slot = LoadSlot(name);
  slot->conflict = copy;
  ++slot->revision;
  return StoreSlot(name, *slot);
}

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
    } else {
      Slot slot = *LoadSlot(name);
      if (slot.conflict) {
        if (ConflictWins(policy, slot.current, *slot.conflict)) slot.current = std::move(*slot.conflict);
        slot.conflict.reset();
        ++slot.revision;
        if (!StoreSlot(name, slot)) status = SavedGameStatus::InternalError;
      }
      if (status == SavedGameStatus::Success) {
        std::lock_guard lock(_mutex);
        uint64_t handle = _nextHandle++;
        _open[handle] = {name, slot.revision, slot.current.data};
        game = MetadataOf(name, slot.current, handle);
      }
    }
    MainThread::Post([onDone, status, game] {
      if (onDone) onDone(status, game);
    });
  });
}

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
  _queue.Run([this, handle = game.handle, update, bytes = std::move(bytes), onDone = std::move(onDone)]() mutable {
    SavedGameStatus status = SavedGameStatus::Success;
    SavedGameMetadata committed;
    std::optional<OpenGame> open;
    if (auto failure = FailureFor(GameServiceCall::CommitSavedGame)) {
      status = static_cast<SavedGameStatus>(failure->status);
    } else if (!SignedInOnWorker("committing a saved game")) {
      status = SavedGameStatus::AuthenticationError;
    } else if (bytes.size() > kMaxSavedGameBytes) {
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
    if (open) {
      Slot slot = *LoadSlot(open->name);
      SavedCopy copy{update.description, update.playedTime.count(), LocalTime::NowUnixMillis(), std::move(bytes)};
      // A handle older than the saved game must not overwrite the newer copy: it becomes the
      // conflicting copy, resolved at the next open.
      if (slot.revision == open->revision) slot.current = copy;
      else slot.conflict = copy;
      ++slot.revision;
      if (StoreSlot(open->name, slot)) committed = MetadataOf(open->name, copy, 0);
      else status = SavedGameStatus::InternalError;
    }
    MainThread::Post([onDone, status, committed] {
      if (onDone) onDone(status, committed);
    });
  });
}

}  // namespace Engine
