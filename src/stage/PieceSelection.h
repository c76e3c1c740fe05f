// The choice of the pieces of one play: for each level with pieces (very hard, hard, easy), up to
// 50 attempts (IngameManager runs one per frame), each drawing the level's count of sprites at
// random and keeping those whose rectangle overlaps no piece already chosen. The first level
// that has pieces is taken whole, without the test. Touching edges do not overlap; a sprite drawn
// again overlaps itself and is skipped, so no piece is chosen twice.
// A piece without a rectangle or without its mission icon ("<piece>_a") is never chosen (one
// error line per piece): the stage plays with the pieces that exist.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "stage/MapDataFile.h"
#include "stage/StageTypes.h"

namespace WenloSoft {

struct WLData_stageHRow;

class PieceSelection {
 public:
  static constexpr int repeatCount = 50;

  std::vector<SpritePtr> _pieceSpriteList;
  std::vector<PieceRect> _pieceRectList;
  int _moreAddCount = 0;

  void Clear();
  // One attempt at `level` drawing `count` sprites from the file.
  void CheckRectOverlaps(MapDataFile& file, E_Level level, int count);

  // The count the stage row asks for at a level, at position diffIndex of its lists (0 when the
  // row has no entry there, or a negative one).
  static int MixCount(const WLData_stageHRow& row, E_Level level, int diffIndex);

 private:
  bool Playable(MapDataFile& file, const SpritePtr& sprite, PieceRect* rect);
  std::set<std::string> _reported;
};

}  // namespace WenloSoft
