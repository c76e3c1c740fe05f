// Where a stage picture's pieces may go: inside what every screen shape the stage fits shows and
// clear of the stage screen's buttons and mission bar, from the stage screen document
// (content/Resource/ingame/03_Ingame.prefab) read by the same geometry `tuffle-pack check`
// measures pieces with (common/StageScreenView.h: shapes 4:3 to 13:6, the picture at its layout
// size and fitted to the screen). Used by the scene composer; pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contentgen/Image.h"

namespace Contentgen {

struct StageScreenLayout {
  struct Area {
    std::string element;  // "hint_btn", "_goHideBg"
    std::string shape;    // "1365x768 (16:9), fitted"
    Rect rect;            // picture pixels, y down
  };
  std::vector<Area> keepOut;  // a piece's rectangle must not overlap any of these
  Rect visible;               // picture pixels every shape shows

  // Whether a piece rectangle is shown at every shape and clear of every button and bar.
  bool Allows(const Rect& piece) const;
};

// The layout of a document's text for a picture of width x height; none (with *error set) when
// the text is not a stage screen document (no canvas, no picture element).
std::optional<StageScreenLayout> ReadStageScreenLayout(std::string_view prefabText, int width, int height,
                                                       std::string* error);

// What a picture may use when no stage screen document can be read: all of it but the strip
// at the bottom where the mission bar runs and a margin at the top for the pause button.
StageScreenLayout FallbackStageScreenLayout(int width, int height);

}  // namespace Contentgen
