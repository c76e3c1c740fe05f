/*
 * Packs a cleared stage's picture index, picture size and piece rectangles into one entry and
 * writes it under the stage's number.
 */
#include "stage/FoundPieces.h"

#include <fmt/format.h>

#include "platform/ui/UiAssets.h"
#include "player/StageFoundMap.h"
#include "stage/MapDataFile.h"
#include "stage/StageLog.h"

namespace WenloSoft {

void RememberFoundPieces(int32_t stage, const MapDataFile& map, const std::vector<PieceRect>& rects) {
  StageFoundMapEntry entry;
  entry.map = map.mapIndex();
  if (SpritePtr plain = map.GetOrignalSpriteImage()) {
    entry.width = plain->frame.width;
    entry.height = plain->frame.height;
  } else if (map.textureColor) {
    entry.width = static_cast<float>(map.textureColor->width);
    entry.height = static_cast<float>(map.textureColor->height);
  }
  // Checked before the write, so a failed size lookup writes nothing for this stage. A rectangle
  // has meaning only against the size: x 300 is the middle of a picture 600 wide.
  if (entry.width <= 0 || entry.height <= 0) {
    StageLog::Error(
        fmt::format("Stage {}: the picture's size is unknown; the found pieces are not kept", stage));
    return;
  }
  for (const PieceRect& r : rects) entry.rects.push_back({r.x, r.y, r.w, r.h});
  StageFoundMap::Write(stage, entry);
}

}  // namespace WenloSoft
