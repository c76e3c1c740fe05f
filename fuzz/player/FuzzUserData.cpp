// Reads arbitrary bytes as the user-data text into a player record and as a saved-game
// document. Input: the first byte chooses (even: user-data text, odd: saved-game document), the
// rest is the text.
//
// What must hold: a text that is taken writes back to a text that is taken again with the same
// four fields (the export of an import is importable), and a refused text leaves the record
// exactly as it was; a document that reads writes back to one that reads the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzQuietLog.h"
#include "platform/json/Json.h"
#include "platform/services/SavedGameDocument.h"
#include "player/AccountProperties.h"
#include "player/UserDataText.h"

namespace {
using namespace WenloSoft;

bool SameProgress(const AccountProperties& a, const AccountProperties& b) {
  return a.user_id == b.user_id && a.highestLevel == b.highestLevel && a.watchEpisodeVideo == b.watchEpisodeVideo &&
         a.hideStageInfo == b.hideStageInfo;
}

void UserData(std::string_view text) {
  AccountProperties record;
  record.user_id = "before";
  record.highestLevel = 7;
  record.hideStageInfo = {{3}};
  const AccountProperties before = record;
  const bool checked = UserDataText::Check(text);
  const bool taken = UserDataText::SetUserAccountFromJsonData(record, text);
  if (checked != taken) __builtin_trap();  // the import's check says what the reader does
  if (!taken) {
    if (!SameProgress(record, before)) __builtin_trap();
    return;
  }
  AccountProperties again;
  if (!UserDataText::SetUserAccountFromJsonData(again, UserDataText::ConvertJsonFromUserAccount(record)))
    __builtin_trap();
  if (!SameProgress(again, record)) __builtin_trap();
}

bool SameCopy(const Engine::SavedGameCopy& a, const Engine::SavedGameCopy& b) {
  return a.description == b.description && a.playedTimeMillis == b.playedTimeMillis &&
         a.modifiedUnixMillis == b.modifiedUnixMillis && a.data == b.data;
}

void Document(std::string_view text) {
  std::optional<Engine::Json::Value> value = Engine::Json::Parse(text);
  if (!value) return;
  constexpr size_t kMax = 1u << 16;
  Engine::SavedGameSlot slot;
  if (Engine::SavedGameDocument::FromJson(*value, kMax, slot) != Engine::SavedGameDocument::ReadResult::Ok) return;
  Engine::SavedGameSlot again;
  if (Engine::SavedGameDocument::FromJson(Engine::SavedGameDocument::ToJson("x", slot), kMax, again) !=
      Engine::SavedGameDocument::ReadResult::Ok)
    __builtin_trap();
  if (again.revision != slot.revision || !SameCopy(again.current, slot.current) ||
      again.conflict.has_value() != slot.conflict.has_value() ||
      (slot.conflict && !SameCopy(*again.conflict, *slot.conflict)))
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::QuietLog();
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) UserData(text);
  else Document(text);
  return 0;
}
