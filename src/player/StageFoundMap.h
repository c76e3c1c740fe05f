// StageFoundMap: where the pieces of the player's last clear of each stage were, for the
// gallery viewer's found-map (rings on the cleared picture). The stage writes a stage's entry
// at each clear; the gallery reads it. The player record's own stored texts are not touched.
//
// Stored under its own settings key "galleryFoundMap" as one compact JSON text:
//   {"<stage>": {"map": 7, "w": 1250, "h": 768, "rects": [[x, y, w, h], ...]}, ...}
// "map" is the picture of the stage's image set that was played, (w, h) the picture's size in
// the units of the rectangles (picture pixels, x right and y down from the top-left corner).
// Write replaces the stage's entry and keeps the others; the caller commits (the clear's record
// save commits it with the record).
//
// The stored text is untrusted: a text that is not JSON, too long, or not an object reads as
// no entries; a stage's entry with a bad member (a size not above 0 or over 16384, a rectangle
// that is not four finite numbers inside the picture with a positive size, over MAX_RECTS
// rectangles) reads as none. Each is logged once per read with what was wrong. A Write over a
// text that does not read starts a new one (the old text is logged as dropped).
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace WenloSoft {

struct FoundRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool operator==(const FoundRect&) const = default;
};

struct StageFoundMapEntry {
  int32_t map = 0;
  float width = 0;
  float height = 0;
  std::vector<FoundRect> rects;
  bool operator==(const StageFoundMapEntry&) const = default;
};

class StageFoundMap {
 public:
  static constexpr const char* KEY = "galleryFoundMap";
  static constexpr size_t MAX_RECTS = 64;
  static constexpr size_t MAX_TEXT_BYTES = 1u << 20;
  static constexpr float MAX_SIDE = 16384;

  // The stage's entry, or none (no clear stored, or a bad stored value: logged).
  static std::optional<StageFoundMapEntry> Read(int32_t stage);
  // Stores the stage's entry (without committing). An entry that would not read back is
  // refused with a log line (answers false).
  static bool Write(int32_t stage, const StageFoundMapEntry& entry);
};

}  // namespace WenloSoft
