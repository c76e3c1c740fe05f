// Composes one stage picture: an illustrated scene (sky, hills, ground, buildings, trees,
// animals, everyday things, placed with depth, none cut by the picture's edge) with 8 easy,
// 8 hard and 2 very hard pieces hidden in it. Answers the coloured scene, the plain picture (the
// same scene desaturated, pieces included, so that a found thing stays where it was and the
// colour reveal only colours what the player saw), and each piece's sprite (the plain picture's
// own pixels where the piece shows), rectangle and colour icon, with the measured facts that
// make its difficulty: visible size, how much is covered, contrast to its ground.
//
// A piece's drawing is used once in its picture: no other drawing there is the same drawing, its
// mirrored copy or a recoloured one (ClipLibrary families), and scenery never takes a drawing
// set aside for the pieces. Pieces stay inside what every supported screen shape shows and clear
// of the stage screen's buttons and mission bar (StageScreen.h). Every drawing is rendered from
// its vector source at the size it is shown. Used by the stage writer and the contact sheet;
// pure function of its inputs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "contentgen/ClipArt.h"
#include "contentgen/Image.h"
#include "contentgen/StageScreen.h"

namespace Contentgen {

enum class PieceLevel { Easy = 0, Hard = 1, VeryHard = 2 };

// Fixed by the game: the pieces of each level a picture carries, and the stage's design size.
constexpr int kEasyPieces = 8, kHardPieces = 8, kVeryHardPieces = 2;
constexpr int kStageWidth = 1250, kStageHeight = 768;
// Smallest side of a piece rectangle, in picture pixels (the touch target grows to 60 anyway;
// below this a piece is not fair to look for).
constexpr int kMinPieceSide = 34;

struct PieceArt {
  PieceLevel level = PieceLevel::Easy;
  int number = 0;
  Rect rect;
  Image sprite;        // plain style, rect.w x rect.h, transparent where covered
  Image icon;          // colour, fits 88 x 88
  double coverage = 0; // share of the drawing hidden by things in front, 0..1
  double contrast = 0; // mean grey difference to the plain picture under it, 0..255
  double visibleArea = 0;
};

struct StageArt {
  Image colour;  // textureColor
  Image plain;   // H_{map}_o
  std::vector<PieceArt> pieces;  // easy 0..7, hard 0..7, very hard 0..1
};

struct SceneRequest {
  int mapIndex = 1;
  int theme = 0;   // episode mood (palette, time of day)
  uint64_t seed = 1;
  int width = kStageWidth, height = kStageHeight;
  // Where the stage screen lets pieces go; none: FallbackStageScreenLayout.
  const StageScreenLayout* screen = nullptr;
};

// The contrast of a piece sprite drawn at (x, y) over the plain picture, measured as
// `tuffle-pack check` measures it, and the least it accepts for a level.
double PieceContrast(const Image& plain, const Image& sprite, int x, int y);
double LeastContrast(PieceLevel level);

int ThemeCount();
const char* ThemeName(int theme);

// Answers false (with a log line) only when the library cannot supply distinct pieces.
bool ComposeStage(const ClipLibrary& clips, const SceneRequest& request, StageArt* out);

// A scene without pieces, for wallpapers, lobby art and video frames.
Image ComposeBackdropScene(const ClipLibrary& clips, int theme, uint64_t seed, int width, int height);

}  // namespace Contentgen
