/*
 * Turns the locale names in the environment into language tags and lists them in order of
 * preference. PreferredTags() answers the override if one is set; otherwise it picks one locale
 * variable, puts the LANGUAGE entries ahead of it and passes every name through
 * TagFromLocaleName(), which answers an empty string for names it rejects. The mutex guards only
 * the override, not the reading of the environment.
 */
#include "platform/device/SystemLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

namespace Engine::SystemLanguage {
namespace {

std::mutex g_mutex;
std::optional<std::vector<std::string>> g_override;

// Plain ASCII ranges, so the answer does not depend on the C locale as std::isalpha would.
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool AllOf(std::string_view text, bool (*test)(char)) {
  return !text.empty() && std::all_of(text.begin(), text.end(), test);
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string ScriptFromModifier(std::string_view modifier) {
  std::string m = Lower(modifier);
  if (m == "latin") return "Latn";
  if (m == "cyrillic") return "Cyrl";
  if (m == "devanagari") return "Deva";
  return {};
}

// Chinese names its script by region when the locale does not.
std::string ChineseScript(const std::string& region) {
  if (region == "TW" || region == "HK" || region == "MO") return "Hant";
  if (region == "CN" || region == "SG" || region == "MY") return "Hans";
  return {};
}

const char* Env(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to an empty string counts as unset, so the next one in line is tried.
  return value && value[0] ? value : nullptr;
}

}  // namespace

std::string TagFromLocaleName(std::string_view locale) {
  std::string_view rest = locale;
  std::string_view modifier;
  // The modifier is cut off before the codeset because it comes last: "sr_RS.UTF-8@latin" leaves
  // "latin" and "sr_RS".
  if (size_t at = rest.find('@'); at != std::string_view::npos) {
    modifier = rest.substr(at + 1);
    rest = rest.substr(0, at);
  }
  if (size_t dot = rest.find('.'); dot != std::string_view::npos) rest = rest.substr(0, dot);

  std::vector<std::string_view> parts;
  while (!rest.empty()) {
    size_t cut = rest.find_first_of("_-");
    parts.push_back(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  // The length test also turns away "C" (one letter) and "POSIX" (five).
  if (parts.empty() || parts[0].size() < 2 || parts[0].size() > 3 || !AllOf(parts[0], IsAlpha)) return {};
  std::string language = Lower(parts[0]);
  if (language == "c") return {};
  // Older codes some systems still report.
  if (language == "in") language = "id";
  if (language == "iw") language = "he";
  if (language == "ji") language = "yi";

  std::string script;
  std::string region;
  for (size_t i = 1; i < parts.size(); ++i) {
    std::string_view part = parts[i];
    // A script is accepted only once and before the region, as in "zh_Hant_TW"; a four-letter part
    // anywhere else rejects the whole name.
    if (part.size() == 4 && AllOf(part, IsAlpha) && script.empty() && region.empty()) {
      script = Upper(part.substr(0, 1)) + Lower(part.substr(1));
    } else if ((part.size() == 2 && AllOf(part, IsAlpha)) || (part.size() == 3 && AllOf(part, IsDigit))) {
      if (region.empty()) region = Upper(part);
    } else {
      return {};  // not a locale name
    }
  }
  // A script written in the name wins over the modifier, and both win over the guess from a
  // Chinese region. An unknown modifier is ignored: "de_DE@euro" gives "de-DE".
  if (script.empty()) script = ScriptFromModifier(modifier);
  if (script.empty() && language == "zh") script = ChineseScript(region);

  std::string tag = language;
  if (!script.empty()) tag += "-" + script;
  if (!region.empty()) tag += "-" + region;
  return tag;
}

std::vector<std::string> PreferredTags() {
  {
    std::lock_guard lock(g_mutex);
    // An override holding an empty list is still an override and answers no languages.
    if (g_override) return *g_override;
  }
  const char* locale = Env("LC_ALL");
  if (!locale) locale = Env("LC_MESSAGES");
  if (!locale) locale = Env("LANG");
  std::string localeTag = locale ? TagFromLocaleName(locale) : std::string();

  std::vector<std::string> tags;
  auto add = [&tags](std::string tag) {
    // Skips rejected names and repeats, keeping the first position: LANG=pt_BR.UTF-8 with
    // LANGUAGE=pt_BR:pt:en gives "pt-BR", "pt", "en", and the locale's own tag adds nothing at the
    // end.
    if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(std::move(tag));
  };
  if (!localeTag.empty()) {
    if (const char* list = Env("LANGUAGE")) {
      std::string_view rest(list);
      while (!rest.empty()) {
        size_t colon = rest.find(':');
        add(TagFromLocaleName(rest.substr(0, colon)));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
      }
    }
  }
  add(localeTag);
  return tags;
}

std::string PreferredTag() {
  std::vector<std::string> tags = PreferredTags();
  return tags.empty() ? std::string() : tags.front();
}

void SetOverride(std::optional<std::vector<std::string>> tags) {
  std::lock_guard lock(g_mutex);
  g_override = std::move(tags);
}

}  // namespace Engine::SystemLanguage
