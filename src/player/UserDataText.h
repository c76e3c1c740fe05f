// UserDataText: the user-data text, the small JSON document that carries the progress part of a
// player record to the cloud save and back, and to the export and import files of `tuffle`:
//
//   {"common":[{"user_id":"...","clearedHideEpisode":"12","hideStageInfo":"<list text>",
//               "watchEpisodeVideo":"3"}]}
//
// every value a JSON string (the identifier is null when the record has none), compact. These
// are WLUtility's two operations on the record; they live beside the record because the frame
// layer, where WLUtility sits, comes below the player record.
//
// The text comes from outside (a cloud slot, a file the player chose) and is read whole before
// anything changes: a text that is not JSON, is over MAX_TEXT_BYTES, lacks the "common" entry,
// or holds a level or video episode that is not a whole number in 1 .. MAX_LEVEL (0 .. for the
// video episode) or an identifier over MAX_USER_ID_BYTES is refused with a log line and leaves the record as it was. Members the game
// does not know (a newer game's) are ignored. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace WenloSoft {

class AccountProperties;

class UserDataText {
 public:
  static constexpr size_t MAX_TEXT_BYTES = 1u << 20;
  // Far beyond any pack (the full-size one has 288 levels), small enough to be a real level.
  static constexpr int32_t MAX_LEVEL = 100000;
  static constexpr size_t MAX_USER_ID_BYTES = 256;

  // The user-data text of MyInfo's current account.
  static std::string ConvertJsonFromUserAccount();
  // The user-data text of any record.
  static std::string ConvertJsonFromUserAccount(const AccountProperties& record);

  // Fills record's identifier, highest level, stage-clear list and watched-video episode from
  // text. An empty text does nothing and answers false; a refused text (logged, with the reason
  // in *why when given) answers false and changes nothing.
  static bool SetUserAccountFromJsonData(AccountProperties& record, std::string_view text,
                                         std::string* why = nullptr);
  // Whether the text would be taken, without touching any record (the import checks first).
  static bool Check(std::string_view text, std::string* why = nullptr);
};

}  // namespace WenloSoft
