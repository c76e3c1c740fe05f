/*
 * Both directions of the user-data text are built on one set of member names: the writer composes
 * a JSON document from a record, and the reader parses a text into a local ReadFields before a
 * record is touched. Check and SetUserAccountFromJsonData share that reader, so a text that passes
 * the first is also taken by the second. The reader reports a refusal through its reason string,
 * and only SetUserAccountFromJsonData logs it.
 */
#include "player/UserDataText.h"

#include <fmt/format.h>

#include "platform/json/Json.h"
#include "player/AccountProperties.h"
#include "player/MyInfo.h"
#include "player/PlayerLog.h"

namespace WenloSoft {

namespace {

using Engine::Json::Value;

// Writer and reader share these names. Changing one makes the reader treat that member of an
// already stored text as absent, and without "common" it refuses the text.
constexpr const char* kCommon = "common";
constexpr const char* kUserId = "user_id";
constexpr const char* kLevel = "clearedHideEpisode";
constexpr const char* kStages = "hideStageInfo";
constexpr const char* kVideo = "watchEpisodeVideo";

// The four fields as read from a text, before any of them is taken.
struct ReadFields {
  // These initial values stand for members the text lacks. They are copied to the record like read
  // ones, so a text without "clearedHideEpisode" sets the highest level to 1 instead of keeping
  // the record's own.
  std::string userId = "0";
  int32_t highestLevel = 1;
  std::string stages;
  int32_t watchEpisodeVideo = 0;
};

// A whole number (written as decimal text, or a plain number) within [low, high], or none.
std::optional<int32_t> WholeIn(const Value& value, int64_t low, int64_t high) {
  // The range is tested in 64 bits before the cast, so 3000000000 is refused rather than wrapped
  // into a negative level. Both "12" and 12 give 12, while a number stored as floating point is
  // refused even when it is whole, such as 12.0.
  std::optional<int64_t> n = Engine::Json::ToWholeNumber(value);
  if (!n || *n < low || *n > high) return std::nullopt;
  if (value.is_number_float()) return std::nullopt;  // 12.7 is not a level
  return static_cast<int32_t>(*n);
}

std::optional<ReadFields> Read(std::string_view text, std::string& why) {
  // The size is tested before parsing, so an oversized text costs no parse.
  if (text.size() > UserDataText::MAX_TEXT_BYTES) {
    why = fmt::format("the text is {} bytes, more than {}", text.size(), UserDataText::MAX_TEXT_BYTES);
    return std::nullopt;
  }
  Engine::Json::ParseError error;
  std::optional<Value> root = Engine::Json::Parse(text, &error);
  if (!root) {
    why = "the text is not JSON (" + error.ToString() + ")";
    return std::nullopt;
  }
  if (!root->is_object()) {
    why = "the text is not a JSON object";
    return std::nullopt;
  }
  auto common = root->find(kCommon);
  // The tests run left to right: element 0 is looked at only once "common" is known to be a
  // non-empty array. Further elements are ignored.
  if (common == root->end() || !common->is_array() || common->empty() || !(*common)[0].is_object()) {
    why = "the text has no \"common\" array with an object in it";
    return std::nullopt;
  }
  const Value& entry = (*common)[0];
  ReadFields fields;
  // A null counts as absent, because the writer puts null for a record without an identifier. Such
  // a record therefore comes back with the identifier "0", not with none.
  if (auto it = entry.find(kUserId); it != entry.end() && !it->is_null()) {
    if (!it->is_string() && !it->is_number_integer()) {
      why = "\"user_id\" is neither text nor a number";
      return std::nullopt;
    }
    fields.userId = Engine::Json::ToText(*it);
    if (fields.userId.size() > UserDataText::MAX_USER_ID_BYTES) {
      why = fmt::format("\"user_id\" is {} bytes long, more than {}", fields.userId.size(),
                        UserDataText::MAX_USER_ID_BYTES);
      return std::nullopt;
    }
  }
  if (auto it = entry.find(kLevel); it != entry.end()) {
    // No null exemption here, unlike the identifier and the stage list: whatever value is present
    // has to pass WholeIn.
    std::optional<int32_t> level = WholeIn(*it, 1, UserDataText::MAX_LEVEL);
    if (!level) {
      why = fmt::format("\"clearedHideEpisode\" is {}, not a level from 1 to {}", Engine::Json::Write(*it).substr(0, 40),
                        UserDataText::MAX_LEVEL);
      return std::nullopt;
    }
    fields.highestLevel = *level;
  }
  if (auto it = entry.find(kStages); it != entry.end() && !it->is_null()) {
    // Only the type is tested, since get<std::string> needs a string. The list inside the text is
    // not parsed until SetUserAccountFromJsonData converts it.
    if (!it->is_string()) {
      why = "\"hideStageInfo\" is not text";
      return std::nullopt;
    }
    fields.stages = it->get<std::string>();
  }
  if (auto it = entry.find(kVideo); it != entry.end()) {
    std::optional<int32_t> video = WholeIn(*it, 0, UserDataText::MAX_LEVEL);
    if (!video) {
      why = fmt::format("\"watchEpisodeVideo\" is {}, not an episode from 0 to {}",
                        Engine::Json::Write(*it).substr(0, 40), UserDataText::MAX_LEVEL);
      return std::nullopt;
    }
    fields.watchEpisodeVideo = *video;
  }
  return fields;
}

}  // namespace

std::string UserDataText::ConvertJsonFromUserAccount() {
  return ConvertJsonFromUserAccount(MyInfo::Instance().account());
}

std::string UserDataText::ConvertJsonFromUserAccount(const AccountProperties& record) {
  Value entry = Value::object();
  entry[kUserId] = record.user_id ? Value(*record.user_id) : Value(nullptr);
  entry[kLevel] = std::to_string(record.highestLevel);
  entry[kStages] = record.ConvertJsonDataFromStageClearInfo();
  entry[kVideo] = std::to_string(record.watchEpisodeVideo);
  Value root = Value::object();
  // The one-element array is what the reader expects, as it takes its fields from element 0 of
  // "common".
  root[kCommon] = Value::array({std::move(entry)});
  return Engine::Json::Write(root);
}

// Writes *why on success too, leaving it empty, whereas SetUserAccountFromJsonData touches it only
// when it answers false.
bool UserDataText::Check(std::string_view text, std::string* why) {
  std::string reason;
  bool ok = !text.empty() && Read(text, reason).has_value();
  if (text.empty()) reason = "the text is empty";
  if (why) *why = reason;
  return ok;
}

bool UserDataText::SetUserAccountFromJsonData(AccountProperties& record, std::string_view text, std::string* why) {
  if (text.empty()) {
    if (why) *why = "the text is empty";
    return false;
  }
  std::string reason;
  std::optional<ReadFields> fields = Read(text, reason);
  if (!fields) {
    PlayerLog::Error("user data: " + reason + "; the record stays as it was");
    if (why) *why = reason;
    return false;
  }
  // Reached only with all four fields read, so the record is never left half filled by a refused
  // text.
  record.user_id = fields->userId;
  record.highestLevel = fields->highestLevel;
  record.hideStageInfo = AccountProperties::ConvertStageClearInfoFromJsonData(fields->stages);
  record.watchEpisodeVideo = fields->watchEpisodeVideo;
  return true;
}

}  // namespace WenloSoft
