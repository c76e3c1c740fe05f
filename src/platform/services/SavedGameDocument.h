// SavedGameDocument: the stored form of one saved game, the same for the local game service (a
// file of its folder) and the cloud saved games (a document on the WebDAV server):
//   {"format":1,"name":"...","revision":N,
//    "current":{"description","playedTimeMillis","modifiedUnixMillis","data" (base64)},
//    "conflict":{...}}                       the second copy, while there is one
// and the conflict rule that keeps one of two copies. A document without "format" is format 1;
// one of a later format comes from a newer game and is read by neither service (so neither
// writes over it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/Json.h"
#include "platform/services/GameService.h"

namespace Engine {

// One stored version of a saved game.
struct SavedGameCopy {
  std::string description;
  int64_t playedTimeMillis = 0;
  int64_t modifiedUnixMillis = 0;
  std::string data;
};

struct SavedGameSlot {
  int64_t revision = 0;  // grows with every commit, so stale handles are recognised
  SavedGameCopy current;
  std::optional<SavedGameCopy> conflict;
};

namespace SavedGameDocument {

inline constexpr int64_t kFormat = 1;

enum class ReadResult { Ok, Damaged, Newer };

Json::Value ToJson(const std::string& name, const SavedGameSlot& slot);
// Reads a parsed document; data over maxDataBytes makes it damaged.
ReadResult FromJson(const Json::Value& value, size_t maxDataBytes, SavedGameSlot& slot);
// Whether the conflicting copy wins over the current one under the policy.
bool ConflictWins(ConflictPolicy policy, const SavedGameCopy& current, const SavedGameCopy& conflict);
SavedGameMetadata MetadataOf(const std::string& name, const SavedGameCopy& copy, uint64_t handle);

}  // namespace SavedGameDocument
}  // namespace Engine
