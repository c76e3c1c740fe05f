// Which clip-art drawings may appear in a picture for everyone, and which drawings look alike.
// The filter reads a drawing's path in the package (folder and file name) and its SVG source
// (title, keywords, elements) and turns away writing of any kind (text elements, text turned
// into outlines, embedded bitmaps, subjects that carry letters or digits such as signs, books,
// clocks and shirts), brands and logos, weapons, nudity and suggestive subjects, alcohol and
// smoking. The look signature is a small grey-and-coverage thumbnail of a drawing, compared
// as drawn and mirrored, so that one drawing saved twice, its mirrored copy or a recoloured
// copy counts as the same drawing when pieces and scenery are chosen. Used by ClipLibrary and
// its tests; pure functions.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "contentgen/Image.h"

namespace Contentgen {

// Why a drawing must not be used, or none when it may. `relPath` is the file's path under the
// package's svg/ or png/ folder ("food/fruit/apple.svg"); `source` is the SVG text (empty for a
// PNG, which is judged by its path alone).
std::optional<std::string> RejectReason(std::string_view relPath, std::string_view source);

// Whether a raster drawing (trimmed to its drawn area) looks cut by a straight line on its left,
// right or top side: a long run of solid pixels along that side, as a drawing cropped by its
// page or a clipping rectangle has. The bottom is left alone: things stand on flat bases.
bool LooksCutStraight(const Image& trimmed);

struct LookSignature {
  static constexpr int kCells = 12;
  double aspect = 1;                           // width / height of the drawn area
  std::array<float, kCells * kCells> cover{};  // share of each cell drawn, 0..1
  std::array<float, kCells * kCells> grey{};   // mean grey of each cell's drawn part, 0..1
};

LookSignature SignatureOf(const Image& trimmed);
// How far apart two drawings look, 0 (the same) and up; the mirrored second one counts too.
double LookDistance(const LookSignature& a, const LookSignature& b);
// Below this distance two drawings count as the same drawing (a copy, a mirror, a recolour).
inline constexpr double kSameLook = 0.075;

}  // namespace Contentgen
