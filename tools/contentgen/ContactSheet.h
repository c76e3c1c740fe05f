// A contact sheet of generated stages for looking at the art: for each stage the plain picture
// with its pieces in place (easy outlined green, hard orange, very hard red), the coloured
// picture, and the row of colour icons. Used by `--contact-sheet FILE`.
#pragma once

#include <string>
#include <vector>

#include "contentgen/Scene.h"

namespace Contentgen {

Image BuildContactSheet(const std::vector<const StageArt*>& stages);

}  // namespace Contentgen
