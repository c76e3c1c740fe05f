/*
 * Turns a saved-game slot into a JSON document and back, and decides which of two copies is kept.
 * Writing builds the object field by field, with the save bytes as base64 so that binary data fits
 * in a JSON string. Reading checks the format number before it touches the slot, then fills the
 * slot in place, so a caller must drop the slot when the result is Damaged.
 */
#include "platform/services/SavedGameDocument.h"

#include "platform/services/Base64.h"

namespace Engine::SavedGameDocument {
namespace {

Json::Value CopyToJson(const SavedGameCopy& copy) {
  Json::Value value = Json::Value::object();
  value["description"] = copy.description;
  value["playedTimeMillis"] = copy.playedTimeMillis;
  value["modifiedUnixMillis"] = copy.modifiedUnixMillis;
  value["data"] = Base64::Encode(copy.data);
  return value;
}

// Fills copy as it goes: a failure on a later field leaves the earlier ones already written.
bool CopyFromJson(const Json::Value& value, size_t maxDataBytes, SavedGameCopy& copy) {
  if (!value.is_object()) return false;
  std::string data;
  auto read = [&value](const char* name, auto& field) {
    auto it = value.find(name);
    return it != value.end() && Json::ReadScalar(*it, field);
  };
  if (!read("description", copy.description) || !read("playedTimeMillis", copy.playedTimeMillis) ||
      !read("modifiedUnixMillis", copy.modifiedUnixMillis) || !read("data", data))
    return false;
  // Four base64 characters carry at most three bytes, and the slack of 3 leaves room for padding.
  // With a limit of 10, 16 characters give 12 and pass, 20 give 15 and are refused; the exact size
  // is checked after decoding.
  if (data.size() / 4 * 3 > maxDataBytes + 3) return false;  // refused before decoding
  std::optional<std::string> bytes = Base64::Decode(data);
  if (!bytes || bytes->size() > maxDataBytes) return false;
  copy.data = std::move(*bytes);
  return true;
}

}  // namespace

Json::Value ToJson(const std::string& name, const SavedGameSlot& slot) {
  Json::Value value = Json::Value::object();
  value["format"] = kFormat;
  value["name"] = name;
  value["revision"] = slot.revision;
  value["current"] = CopyToJson(slot.current);
  if (slot.conflict) value["conflict"] = CopyToJson(*slot.conflict);
  return value;
}

ReadResult FromJson(const Json::Value& value, size_t maxDataBytes, SavedGameSlot& slot) {
  if (!value.is_object()) return ReadResult::Damaged;
  if (auto format = value.find("format"); format != value.end()) {
    std::optional<int64_t> number = Json::ToWholeNumber(*format);
    // Format 0 is damaged, format 2 is newer; the slot is still untouched on both returns.
    if (!number || *number < 1) return ReadResult::Damaged;
    if (*number > kFormat) return ReadResult::Newer;
  }
  auto revision = value.find("revision");
  auto current = value.find("current");
  auto conflict = value.find("conflict");
  if (revision == value.end() || !Json::ReadScalar(*revision, slot.revision) || current == value.end() ||
      !CopyFromJson(*current, maxDataBytes, slot.current))
    return ReadResult::Damaged;
  // A slot that is reused must not keep a conflict the document lacks.
  slot.conflict.reset();
  if (conflict != value.end()) {
    slot.conflict.emplace();
    if (!CopyFromJson(*conflict, maxDataBytes, *slot.conflict)) return ReadResult::Damaged;
  }
  return ReadResult::Ok;
}

bool ConflictWins(ConflictPolicy policy, const SavedGameCopy& current, const SavedGameCopy& conflict) {
  switch (policy) {
    case ConflictPolicy::LongestPlaytime:
      // Equal played times fall through to the save time; if that is equal too, the current copy
      // stays.
      if (conflict.playedTimeMillis != current.playedTimeMillis) return conflict.playedTimeMillis > current.playedTimeMillis;
      return conflict.modifiedUnixMillis > current.modifiedUnixMillis;
    case ConflictPolicy::MostRecentlySaved:
      return conflict.modifiedUnixMillis > current.modifiedUnixMillis;
    case ConflictPolicy::Original:
      return false;
  }
  return false;
}

SavedGameMetadata MetadataOf(const std::string& name, const SavedGameCopy& copy, uint64_t handle) {
  return {name, copy.description, std::chrono::milliseconds(copy.playedTimeMillis), copy.modifiedUnixMillis, handle};
}

}  // namespace Engine::SavedGameDocument
