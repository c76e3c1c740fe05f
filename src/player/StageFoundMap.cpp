/*
 * Keeps the found rectangles of the stages in one JSON object under a single settings key, with
 * the stage number as member name. Read parses the whole text and takes out one entry; Write
 * parses it too, replaces one member and stores everything again, which keeps the other stages.
 * Check applies the same entry rules in both directions. Nothing is cached between calls.
 */
#include "player/StageFoundMap.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "frame/WLDebug.h"
#include "platform/json/Json.h"
#include "platform/store/SettingsStore.h"

namespace WenloSoft {

namespace {

using Value = Engine::Json::Value;

// The whole stored object, or none when the text is there but does not read (logged).
std::optional<Value> ReadAll(bool* bad) {
  *bad = false;
  const std::string text = Engine::Settings().GetString(StageFoundMap::KEY, "");
  // Nothing stored counts as an empty object: Read finds no entry and logs no error, and the first
  // Write has an object to add to.
  if (text.empty()) return Value::object();
  // Tested before parsing, so an oversized text is never parsed.
  if (text.size() > StageFoundMap::MAX_TEXT_BYTES) {
    WLDebug::LogError(fmt::format("StageFoundMap: the stored \"{}\" is {} bytes, over {}; it is not read",
                                  StageFoundMap::KEY, text.size(), StageFoundMap::MAX_TEXT_BYTES));
    *bad = true;
    return std::nullopt;
  }
  Engine::Json::ParseError error;
  auto value = Engine::Json::Parse(text, &error);
  // Parsing alone is not enough: "[1]" is valid JSON but has no members to look up by stage.
  if (!value || !value->is_object()) {
    WLDebug::LogError(fmt::format(
        "StageFoundMap: the stored \"{}\" is not a JSON object; no found-map is shown", StageFoundMap::KEY));
    *bad = true;
    return std::nullopt;
  }
  return value;
}

// Leaves `out` untouched when it returns false.
bool Finite(const Value& v, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  if (!std::isfinite(d)) return false;
  out = static_cast<float>(d);
  return true;
}

// Why the entry does not read, or empty when it does (filling `out`).
std::string Check(const Value& entry, StageFoundMapEntry& out) {
  // Fills `out` step by step, so after a non-empty answer it may be half filled and must not be
  // used.
  if (!entry.is_object()) return "it is not an object";
  auto map = entry.contains("map") ? Engine::Json::ToWholeNumber(entry["map"]) : std::nullopt;
  // The range is tested before the narrowing cast, so 2147483648 is refused.
  if (!map || *map < 0 || *map > INT32_MAX) return "its \"map\" is not a picture number";
  out.map = static_cast<int32_t>(*map);
  // Each member is looked for before it is read, and the sizes are compared only after both have
  // been filled in.
  if (!entry.contains("w") || !Finite(entry["w"], out.width) || !entry.contains("h") ||
      !Finite(entry["h"], out.height) || out.width <= 0 || out.height <= 0 ||
      out.width > StageFoundMap::MAX_SIDE || out.height > StageFoundMap::MAX_SIDE)
    return "its picture size is not between 1 and 16384";
  if (!entry.contains("rects") || !entry["rects"].is_array()) return "it has no list \"rects\"";
  const Value& rects = entry["rects"];
  if (rects.size() > StageFoundMap::MAX_RECTS) return fmt::format("it has {} rectangles", rects.size());
  for (const Value& r : rects) {
    FoundRect rect;
    if (!r.is_array() || r.size() != 4 || !Finite(r[0], rect.x) || !Finite(r[1], rect.y) ||
        !Finite(r[2], rect.w) || !Finite(r[3], rect.h))
      return "a rectangle is not four numbers";
    // In a picture 100 wide, x 80 with w 20 ends at 100 and passes; x 90 with w 20 ends at 110 and
    // is refused.
    if (rect.w <= 0 || rect.h <= 0 || rect.x < 0 || rect.y < 0 || rect.x + rect.w > out.width ||
        rect.y + rect.h > out.height)
      return "a rectangle lies outside the picture";
    out.rects.push_back(rect);
  }
  return {};
}

Value ToValue(const StageFoundMapEntry& entry) {
  Value rects = Value::array();
  // The order x, y, w, h must match the indexes that Check reads.
  for (const FoundRect& r : entry.rects) rects.push_back(Value::array({r.x, r.y, r.w, r.h}));
  return Value{{"map", entry.map}, {"w", entry.width}, {"h", entry.height}, {"rects", std::move(rects)}};
}

}  // namespace

std::optional<StageFoundMapEntry> StageFoundMap::Read(int32_t stage) {
  bool bad = false;
  auto all = ReadAll(&bad);
  if (!all) return std::nullopt;
  const std::string key = std::to_string(stage);
  auto it = all->find(key);
  if (it == all->end()) return std::nullopt;
  StageFoundMapEntry entry;
  // A bad entry costs only its own stage; the others can still be read.
  const std::string why = Check(*it, entry);
  if (!why.empty()) {
    WLDebug::LogError(fmt::format("StageFoundMap: the stored entry of stage {} is not used: {}", stage, why));
    return std::nullopt;
  }
  return entry;
}

bool StageFoundMap::Write(int32_t stage, const StageFoundMapEntry& entry) {
  StageFoundMapEntry check;
  const Value value = ToValue(entry);
  // Checks the JSON form rather than the struct, so the entry meets the test a later Read will
  // make. The filled `check` is thrown away.
  if (const std::string why = Check(value, check); !why.empty()) {
    WLDebug::LogError(
        fmt::format("StageFoundMap: the found pieces of stage {} are not stored: {}", stage, why));
    return false;
  }
  bool bad = false;
  auto all = ReadAll(&bad);
  // ReadAll has already logged the reason. Starting from an empty object drops the other stages'
  // entries along with the old text.
  if (!all) {
    WLDebug::LogWarning("StageFoundMap: the unreadable stored text is replaced");
    all = Value::object();
  }
  (*all)[std::to_string(stage)] = value;
  // Sets the value without committing the store.
  Engine::Settings().SetString(KEY, Engine::Json::Write(*all));
  return true;
}

}  // namespace WenloSoft
