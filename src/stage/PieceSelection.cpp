/*
 * Grows one selection over repeated attempts: a chosen sprite and its rectangle share an index in
 * two lists, and _moreAddCount is how many may still be added. Clear zeroes that count, so the
 * caller sets it afterwards or an attempt adds nothing. A drawn sprite needs its data in the file
 * before its rectangle is weighed against earlier ones.
 */
#include "stage/PieceSelection.h"

#include <fmt/format.h>

#include "data/WLDataRows.h"
#include "platform/ui/UiAssets.h"
#include "stage/StageLog.h"

namespace WenloSoft {

void PieceSelection::Clear() {
  _pieceSpriteList.clear();
  _pieceRectList.clear();
  _moreAddCount = 0;
}

int PieceSelection::MixCount(const WLData_stageHRow& row, E_Level level, int diffIndex) {
  const auto& list = level == E_Level::EASY ? row.diff_easyList
                     : level == E_Level::HARD ? row.diff_hardList
                                              : row.diff_veryHardList;
  if (diffIndex < 0 || diffIndex >= static_cast<int>(list.size())) return 0;
  return list[diffIndex] > 0 ? list[diffIndex] : 0;
}

bool PieceSelection::Playable(MapDataFile& file, const SpritePtr& sprite, PieceRect* rect) {
  const auto found = file.GetSpriteRectData(*sprite);
  const bool hasIcon = file.GetSpriteImageByImageName(sprite->name + "_a") != nullptr;
  if (found && hasIcon) {
    *rect = *found;
    return true;
  }
  // Clear leaves _reported alone, so a piece drawn in many attempts logs once per object; with
  // both parts missing only the rectangle is named.
  if (_reported.insert(sprite->name).second)
    StageLog::Error(fmt::format("Stage object {}: the piece {} has no {}; it is not played", file.assetName(),
                                sprite->name, found ? "mission icon " + sprite->name + "_a" : std::string("rectangle")));
  return false;
}

void PieceSelection::CheckRectOverlaps(MapDataFile& file, E_Level level, int count) {
  const auto drawn = file.GetSpriteImageByLevel(level, count);
  // Read once before the loop, so a batch that starts on an empty list skips the test even after
  // its own first push.
  const bool first = _pieceSpriteList.empty();
  for (const auto& sprite : drawn) {
    if (_moreAddCount == 0) break;
    PieceRect rect;
    if (!Playable(file, sprite, &rect)) continue;
    if (!first) {
      bool overlaps = false;
      for (const auto& chosen : _pieceRectList)
        if (RectOverlaps(rect, chosen)) {
          overlaps = true;
          break;
        }
      if (overlaps) continue;
    }
    _pieceSpriteList.push_back(sprite);
    _pieceRectList.push_back(rect);
    --_moreAddCount;
  }
}

}  // namespace WenloSoft
