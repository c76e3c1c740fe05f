/*
 * Holds the one installed store of the process and the readers that convert a value from whatever
 * type it was stored as. Each reader asks TypeOf first, fetches the value with the getter of that
 * type and converts it. When ReadWholeNumber or ReadNumber cannot convert, it writes the raw text
 * to the same store under the backup key, so these reads can leave a write to commit. The key
 * itself stays unchanged, so reading it again warns again until something replaces the value.
 */
#include "platform/store/SettingsStore.h"

#include <charconv>
#include <climits>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/store/MemorySettingsStore.h"

namespace Engine {
namespace {
// Built on first use, so the store exists even when another file's static initialiser asks for it.
std::unique_ptr<SettingsStore>& Installed() {
  static std::unique_ptr<SettingsStore> store = std::make_unique<MemorySettingsStore>();
  return store;
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  // A text of blanks only must leave here, because substr throws on a start of npos.
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::optional<int> WholeNumberOf(double value) {
  // The range is checked before the cast, since casting an out-of-range double to int is
  // undefined: 5.0 gives 5, while 5.5 and 2147483648.0 give none.
  if (!std::isfinite(value) || value != std::floor(value) || value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

// The raw text of a stored value of any type, as it is kept aside.
std::string RawText(const SettingValue& value) {
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) return fmt::format("{}", *f);
  return std::get<std::string>(value);
}

// Keeps the raw value aside under its backup key and says so.
void KeepAside(SettingsStore& store, const std::string& key, const std::string& raw, const char* wanted,
               const std::string& fallback) {
  const std::string backup = DamagedValueKey(key);
  store.SetString(backup, raw);
  Log::Warning(fmt::format("Settings: {} holds {}, not {}; the value is kept under {}; using {}", QuotedForLog(key),
                           QuotedForLog(raw), wanted, QuotedForLog(backup), fallback));
}
}  // namespace

// The reference is to the store installed now; after another InstallSettings it still leads to the
// old one, which lives only as long as the caller keeps the returned pointer.
SettingsStore& Settings() { return *Installed(); }

std::unique_ptr<SettingsStore> InstallSettings(std::unique_ptr<SettingsStore> store) {
  // Installing nothing puts a fresh in-memory store in place, so Settings() always answers one.
  if (!store) store = std::make_unique<MemorySettingsStore>();
  // The slot is null from this move until the next line fills it, so nothing may call Settings()
  // in between.
  std::unique_ptr<SettingsStore> previous = std::move(Installed());
  Installed() = std::move(store);
  return previous;
}

std::string DamagedValueKey(std::string_view key) { return std::string(key) + ".damaged"; }

std::string QuotedForLog(std::string_view text) {
  // Counts bytes of the input, not of the output: an escaped byte takes four characters, as a
  // newline becomes \x0a. Quotes and backslashes are escaped too, so the closing quote cannot be
  // mistaken.
  constexpr size_t kShown = 80;
  std::string out = "\"";
  for (size_t i = 0; i < text.size() && i < kShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\')
      out += fmt::format("\\x{:02x}", c);
    else
      out += static_cast<char>(c);
  }
  out += text.size() > kShown ? "\"..." : "\"";
  return out;
}

std::optional<int> ParseWholeNumber(std::string_view text) {
  text = Trimmed(text);
  // from_chars does not accept a leading plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  const char* end = text.data() + text.size();
  long long whole = 0;
  auto [next, error] = std::from_chars(text.data(), end, whole);
  // The whole text must be used up: "5.0" stops at the point and goes on to the decimal reading
  // below, as does a number too long for long long, which WholeNumberOf then refuses by its range.
  if (error == std::errc() && next == end) {
    // Parsed wider than int, "3000000000" is refused here instead of wrapping.
    if (whole < INT_MIN || whole > INT_MAX) return std::nullopt;
    return static_cast<int>(whole);
  }
  double real = 0;
  // The fixed format leaves the "e3" of "1e3" unread, so the end check refuses it; "5.5" is read
  // here and refused by WholeNumberOf.
  auto [realNext, realError] = std::from_chars(text.data(), end, real, std::chars_format::fixed);
  if (realError != std::errc() || realNext != end) return std::nullopt;
  return WholeNumberOf(real);
}

int ReadWholeNumber(SettingsStore& store, const std::string& key, int defaultValue) {
  const std::optional<SettingType> type = store.TypeOf(key);
  if (!type) return defaultValue;
  std::optional<int> value;
  SettingValue raw;
  switch (*type) {
    case SettingType::Int: return store.GetInt(key, defaultValue);
    case SettingType::Float:
      raw = store.GetFloat(key, 0.0f);
      value = WholeNumberOf(static_cast<double>(std::get<float>(raw)));
      break;
    case SettingType::String:
      raw = store.GetString(key, "");
      value = ParseWholeNumber(std::get<std::string>(raw));
      break;
  }
  // Empty only for a float or text with no whole value; a stored 2.5f is kept aside as "2.5".
  if (value) return *value;
  KeepAside(store, key, RawText(raw), "a whole number", std::to_string(defaultValue));
  return defaultValue;
}

float ReadNumber(SettingsStore& store, const std::string& key, float defaultValue) {
  const std::optional<SettingType> type = store.TypeOf(key);
  if (!type) return defaultValue;
  switch (*type) {
    case SettingType::Float: return store.GetFloat(key, defaultValue);
    // A float holds whole numbers exactly only up to 16777216, so 16777217 comes back as 16777216.
    case SettingType::Int: return static_cast<float>(store.GetInt(key, 0));
    case SettingType::String: break;
  }
  const std::string text = store.GetString(key, "");
  // A view into text, which must outlive it; the untrimmed text is what goes aside on failure.
  const std::string_view trimmed = Trimmed(text);
  double number = 0;
  // The general format also takes exponents, so "1e3" reads as 1000 here though ParseWholeNumber
  // refuses it.
  auto [next, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number);
  if (!trimmed.empty() && error == std::errc() && next == trimmed.data() + trimmed.size() && std::isfinite(number))
    return static_cast<float>(number);
  KeepAside(store, key, text, "a number", fmt::format("{}", defaultValue));
  return defaultValue;
}

// Every stored type has a text form, so nothing is kept aside and the store can be const.
std::string ReadText(const SettingsStore& store, const std::string& key, const std::string& defaultValue) {
  const std::optional<SettingType> type = store.TypeOf(key);
  if (!type) return defaultValue;
  switch (*type) {
    case SettingType::Int: return std::to_string(store.GetInt(key, 0));
    // Gives the shortest text that reads back as the same float: 0.1f becomes "0.1".
    case SettingType::Float: return fmt::format("{}", store.GetFloat(key, 0.0f));
    case SettingType::String: break;
  }
  return store.GetString(key, defaultValue);
}

}  // namespace Engine
