// Small value types of stage play: the difficulty level of a piece, the game type, a piece's
// rectangle in picture pixels and the overlap rule between two rectangles. Used by the map data,
// the piece selection, the controller and the colour reveal.
#pragma once

#include <cstdint>
#include <string_view>

namespace WenloSoft {

enum class E_Level : int32_t { EASY = 0, HARD = 1, VERY_HARD = 2 };
enum class E_GameType : int32_t { Hide = 0 };

// A piece's rectangle: (x, y) is the top-left corner's offset from the picture's top-left
// corner in picture pixels, y counted downwards; w and h its size.
struct PieceRect {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;
  constexpr bool operator==(const PieceRect&) const = default;
};

// Two rectangles overlap when their interiors meet: touching edges do not count, so two pieces
// that only share an edge may both be chosen.
constexpr bool RectOverlaps(const PieceRect& r, const PieceRect& q) {
  return r.y + r.h > q.y && r.y < q.y + q.h && r.x + r.w > q.x && r.x < q.x + q.w;
}

// "e", "h", "vh": the level part of a piece sprite's name (H_007_e_3).
constexpr std::string_view LevelTag(E_Level level) {
  switch (level) {
    case E_Level::EASY: return "e";
    case E_Level::HARD: return "h";
    default: return "vh";
  }
}

}  // namespace WenloSoft
