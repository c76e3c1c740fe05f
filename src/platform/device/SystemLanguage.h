// SystemLanguage: the languages the player's system prefers, as language tags ("ko-KR",
// "zh-Hant-TW", "pt-BR", "en"), most preferred first. The game maps a tag to one of its own
// languages; an empty answer means the system names none (the "C" locale).
//
// Source, as gettext reads it: the locale is LC_ALL, else LC_MESSAGES, else LANG; when it is a
// real locale (not "C" or "POSIX"), the colon-separated list in LANGUAGE comes first.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::SystemLanguage {

// "pt_BR.UTF-8" -> "pt-BR"; "zh_TW" -> "zh-Hant-TW"; "sr_RS@latin" -> "sr-Latn-RS";
// "C", "POSIX" and anything that is not a locale name -> "".
std::string TagFromLocaleName(std::string_view locale);

std::vector<std::string> PreferredTags();
// The first preferred tag, or "".
std::string PreferredTag();
// Replaces what the system says (tests, the headless host); none restores the system.
void SetOverride(std::optional<std::vector<std::string>> tags);

}  // namespace Engine::SystemLanguage
