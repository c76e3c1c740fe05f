// What of a stage picture each supported screen shows, and where the stage screen's buttons and
// mission bar lie over it, read from the stage screen document ("03_Ingame"). Used by the size
// pass of `tuffle-pack check` to measure how much of each piece a player sees; usable by the
// content generator to keep pieces clear.
//
// Contract of ReadStageScreenViews:
// - The screen's canvas follows the document's canvas scaler (reference resolution and
//   width-or-height match); the picture is the element "orignal_image_hide" inside the picture
//   area "hide_picture"; the covers are the active elements with a Button component outside the
//   picture area and outside "Templates", and the mission bar "_goHideBg".
// - Shapes: every screen from 4:3 to 13:6, sampled at 4:3, 16:10, 16:9, 2:1, 13:6 and 24 equal
//   steps of width over height between the ends, each 768 rows high (1024x768 to 1664x768;
//   with the canvas matching the height the rows do not change the result). Each shape comes in
//   two views: the picture at its layout size, and fitted as the stage fits it,
//   s = max(canvas width / picture width, canvas height / picture height) (the shapes from 4:3 to
//   13:6 need no shrinking and no side covers).
// - Answer: one view per shape and fit, with the part of the picture on screen and every
//   cover's rectangle, in picture pixels (y down, the picture's own width and height), clipped
//   to the picture; none, with *error set, for a document that has no canvas or no picture.
// Pure functions; no state.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace PictureChecks {

// A rectangle in picture pixels, y down; empty when x1 <= x0 or y1 <= y0.
struct PictureBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  bool Contains(double x, double y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

struct ScreenCover {
  std::string element;  // "hint_btn", "_goHideBg"
  PictureBox box;
};

struct StageScreenView {
  std::string shape;  // "1024x768 (4:3), fitted"
  double aspect = 0;
  bool fitted = false;
  PictureBox visible;               // the part of the picture on screen
  std::vector<ScreenCover> covers;  // buttons and bar over the picture
};

std::optional<std::vector<StageScreenView>> ReadStageScreenViews(std::string_view prefabText,
                                                                 int pictureWidth, int pictureHeight,
                                                                 std::string* error);

}  // namespace PictureChecks
