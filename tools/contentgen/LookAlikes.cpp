/*
 * Converts the plain picture and each piece's sprite to straight RGBA bytes, then asks one search
 * over the plain picture for every sprite and formats one line per match found.
 */
#include "contentgen/LookAlikes.h"

#include <fmt/format.h>

#include "common/PictureChecks.h"
#include "contentgen/SceneArt.h"

namespace Contentgen {

std::vector<std::string> LookAlikesIn(const StageArt& art) {
  // Indexed by the numeric value of PieceLevel, so the order must follow that enum.
  static const char* kLevels[] = {"easy", "hard", "very hard"};
  auto view = [](const std::vector<uint8_t>& bytes, const Image& img) {
    return PictureChecks::ImageView{bytes, img.Width(), 0, 0, img.Width(), img.Height()};
  };
  std::vector<std::string> found;
  const auto plain = StraightRgba(art.plain);
  const PictureChecks::LookAlikeSearch search(view(plain, art.plain));
  for (const auto& piece : art.pieces) {
    const auto sprite = StraightRgba(piece.sprite);
    // The sprite's own position goes along because its pixels come from this same picture.
    for (const auto& m : search.Find(view(sprite, piece.sprite), piece.rect.x, piece.rect.y))
      found.push_back(fmt::format("{} piece {} at {},{} looks like {},{}{} (distance {:.3f})",
                                  kLevels[static_cast<int>(piece.level)], piece.number, piece.rect.x,
                                  piece.rect.y, m.x, m.y, m.mirrored ? " mirrored" : "", m.distance));
  }
  return found;
}

}  // namespace Contentgen
