/*
 * Reduces the views of all screen shapes to one layout in whole picture pixels: the area common to
 * them all, and a list of every covered rectangle. Allows then tests a piece against both. The
 * fallback layout has no covered rectangles, so there only the visible area limits a piece.
 */
#include "contentgen/StageScreen.h"

#include <algorithm>
#include <cmath>

#include "common/StageScreenView.h"

namespace Contentgen {

// A piece flush with the edge of the visible area still passes; one pixel beyond it fails.
bool StageScreenLayout::Allows(const Rect& piece) const {
  if (piece.x < visible.x || piece.y < visible.y || piece.Right() > visible.Right() ||
      piece.Bottom() > visible.Bottom())
    return false;
  return std::none_of(keepOut.begin(), keepOut.end(), [&](const Area& a) { return a.rect.Overlaps(piece); });
}

std::optional<StageScreenLayout> ReadStageScreenLayout(std::string_view prefabText, int width, int height,
                                                       std::string* error) {
  // The screen geometry is the one `tuffle-pack check` measures pieces against.
  auto views = PictureChecks::ReadStageScreenViews(prefabText, width, height, error);
  if (!views) return std::nullopt;
  StageScreenLayout layout;
  layout.visible = {0, 0, width, height};
  for (const auto& view : *views) {
    // Whole pixels: what is shown rounded in, what is covered rounded out.
    const int vx0 = static_cast<int>(std::ceil(view.visible.x0)),
              vy0 = static_cast<int>(std::ceil(view.visible.y0));
    // A view showing 10.2 to 99.7 counts as 11 to 99, so a partly shown pixel is not used.
    const Rect shown{vx0, vy0, static_cast<int>(std::floor(view.visible.x1)) - vx0,
                     static_cast<int>(std::floor(view.visible.y1)) - vy0};
    layout.visible = layout.visible.Intersect(shown);
    for (const auto& cover : view.covers) {
      const int x0 = static_cast<int>(std::floor(cover.box.x0)),
                y0 = static_cast<int>(std::floor(cover.box.y0));
      // A cover from 10.2 to 20.3 counts as 10 to 21, so a partly covered pixel is kept out.
      const Rect r{x0, y0, static_cast<int>(std::ceil(cover.box.x1)) - x0,
                   static_cast<int>(std::ceil(cover.box.y1)) - y0};
      if (!r.Empty()) layout.keepOut.push_back({cover.element, view.shape, r});
    }
  }
  // The shapes may have no area in common, and then no piece could be placed. error is written
  // directly, so it must point to a string.
  if (layout.visible.Empty()) {
    *error = "no part of the picture is shown at every screen shape";
    return std::nullopt;
  }
  return layout;
}

StageScreenLayout FallbackStageScreenLayout(int width, int height) {
  StageScreenLayout layout;
  // The margins are for a picture 768 high: 20 at each side, 30 at the top and 134 - 30 = 104 at
  // the bottom. At 1536 high they double.
  const double k = height / 768.0;
  layout.visible = {static_cast<int>(20 * k), static_cast<int>(30 * k), width - static_cast<int>(40 * k),
                    height - static_cast<int>(134 * k)};
  return layout;
}

}  // namespace Contentgen
