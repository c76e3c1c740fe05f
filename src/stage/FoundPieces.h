// RememberFoundPieces: at a clear, stores where the stage's pieces were on the played picture
// (player/StageFoundMap.h) for the gallery's found-map. The rectangles are in the plain
// picture's pixels; its size is the plain picture sprite's (the coloured texture's when the
// sprite is missing). Called by IngameManager's clear before the record is saved, which commits
// it. Nothing is stored (logged) when the picture's size is unknown.
#pragma once

#include <cstdint>
#include <vector>

#include "stage/StageTypes.h"

namespace WenloSoft {

class MapDataFile;

void RememberFoundPieces(int32_t stage, const MapDataFile& map, const std::vector<PieceRect>& rects);

}  // namespace WenloSoft
