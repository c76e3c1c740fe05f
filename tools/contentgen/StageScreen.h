// Where the stage screen's buttons and mission bar lie over a stage picture, read from the stage
// screen document (content/Resource/ingame/03_Ingame.prefab), so the scene composer keeps the
// pieces out from under them and inside what every supported screen shape shows.
//
// The screen's canvas matches the document's reference resolution (CanvasScaler) and the picture
// element ("hide_picture") sits in it at its layout rectangle; the picture is either shown at
// its layout size (scale 1) or fitted to the screen as the stage's fitting rule scales it,
// s = max(canvas width / picture width, canvas height / picture height), shrunk outside the 4:3
// to 13:6 shapes. Both are measured, for the shapes 4:3, 16:10, 16:9, 2:1 and 13:6: a piece must
// stay clear of every button and bar at every one of them, and inside the part of the picture
// that all of them show. Buttons are the elements with a Button component outside the picture
// and the templates; the bar is "_goHideBg". Used by the generator; pure functions.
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
    std::string shape;    // "16:9 fitted"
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
