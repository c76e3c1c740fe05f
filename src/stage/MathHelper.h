// Segment geometry of the colour reveal: the crossing of two segments and the nearest crossing
// of a segment with a rectangle's edges, the room a found piece has around it (the splash
// size), and when the grown splashes cover the whole picture (the clear then draws the coloured
// picture once). Pure functions; used by ColorManager and tested on their own.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace WenloSoft::MathHelper {

// The crossing point of segments p1-p2 and p3-p4, ends included; none for parallel segments.
std::optional<Engine::Vector2> lineLine(Engine::Vector2 p1, Engine::Vector2 p2, Engine::Vector2 p3,
                                        Engine::Vector2 p4);

// The crossing of segment start-end with the edges of the rectangle centre ± size / 2 nearest to
// start (edges tested top, bottom, left, right; a later crossing wins only when strictly nearer).
std::optional<Engine::Vector2> LineRectIntersection(Engine::Vector2 start, Engine::Vector2 end,
                                                    Engine::Vector2 centre, Engine::Vector2 size);

}  // namespace WenloSoft::MathHelper

namespace WenloSoft {

// Another piece still on the picture, as the splash size sees it: its local position and the
// size of its touch target.
struct MaskNeighbour {
  Engine::Vector2 position;
  Engine::Vector2 touchSize;
};

struct MaskSizeSettings {
  float mask_size = 150;       // reference distance and size unit
  float heart_boundary = 0;    // margin around each neighbour's touch target
  float fill_max_size = 200;   // largest splash, in mask_size units x 150
};

// The splash size of a find at (x, y): the distance to the nearest crossing with a neighbour's
// enlarged touch target (150 when none is in reach, crossings within 1 unit ignored), times the
// random factor r, over 150, capped at fill_max_size / 150.
float MaskSizeFor(Engine::Vector2 at, const std::vector<MaskNeighbour>& others, float randomFactor,
                  const MaskSizeSettings& settings);

// The texture scale and offset that put the coloured texture, sampled at a screen coordinate
// running 0..1 over the view, exactly over the picture. view: the view's size; picture: the
// picture's size on the view; cameraOffset: the picture centre's offset from the view centre.
struct TextureMatrix {
  Engine::Vector2 scale;
  Engine::Vector2 offset;
};
TextureMatrix MaskTextureMatrix(Engine::Vector2 view, Engine::Vector2 picture, Engine::Vector2 cameraOffset);

// The part of a fully revealed splash that is surely coloured: a disc around its centre.
struct CoverDisc {
  Engine::Vector2 centre;
  float radius = 0;
};

// Whether the discs together cover every point of the rectangle. Conservative: the rectangle is
// cut into cells (about `cells` along its longer side) and each cell must lie whole inside one
// disc (its centre within the radius less the cell's half diagonal), so a gap is never missed;
// a covering that only a finer cut would prove answers false.
bool DiscsCoverRect(const Engine::Rect& rect, std::span<const CoverDisc> discs, int cells = 32);

// The radius, in the splash element's units, of the disc around the element's centre that a
// splash shape colours once fully revealed: the distance to the nearest pixel whose mask alpha
// is below `alphaThreshold` (0..1), or to the element's edge, less a pixel. rgba: the shape's
// texture, rows top first; (x0, y0, x1, y1): the shape's pixel rectangle in it; element: the
// size the shape is drawn at. 0 when the pixels do not hold the rectangle.
float MaskCoverRadius(std::span<const uint8_t> rgba, int textureWidth, int textureHeight, int x0, int y0,
                      int x1, int y1, Engine::Vector2 element, float alphaThreshold);

}  // namespace WenloSoft
