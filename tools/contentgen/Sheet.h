// Sprite sheets as the packer reads them: one PNG texture plus `<name>.sheet.json` naming each
// sprite's rectangle (texture pixels, top-left origin, y down), pivot and border. Sprites are
// shelf-packed in the order given, with a transparent gutter so filtering never bleeds.
// Used by every generator that writes sprites (stages, picture sets, UI skin, title pictures).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "contentgen/Image.h"

namespace Contentgen {

struct SheetSprite {
  std::string name;
  Image image;
  std::array<double, 2> pivot{0.5, 0.5};
  std::array<int, 4> border{0, 0, 0, 0};  // left, bottom, right, top (sliced images)
};

struct PackedSprite {
  std::string name;
  Rect rect;
};

// Packs and writes DIR/<texture>.png and DIR/<texture>.sheet.json. maxWidth bounds the texture
// width (a wider sprite widens it). Answers false and logs when a file cannot be written.
bool WriteSheet(const std::string& dir, const std::string& texture, const std::vector<SheetSprite>& sprites,
                int maxWidth = 2048, std::vector<PackedSprite>* packed = nullptr);

}  // namespace Contentgen
