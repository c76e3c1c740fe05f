// ProgressCopy: a copy of a player record's progress (its user-data text, UserDataText.h) kept
// as a file in the user data folder, "<prefix>-<yyyymmdd-hhmmss>.json" ("-2", "-3", ... added when
// that name is taken), written atomically and owner-only like every file there. The two ways in
// which the device's progress is replaced from outside keep what they replace this way first:
// `tuffle --import-save` ("progress-before-import") and the cloud page's load
// ("progress-before-cloud-load"); `tuffle --import-save FILE` takes such a file back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace WenloSoft {

class AccountProperties;

// The file written, or none (with a log line) when it could not be written.
std::optional<std::string> KeepProgressCopy(std::string_view prefix, const AccountProperties& record);

}  // namespace WenloSoft
