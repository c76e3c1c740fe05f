// Writes one composed stage picture as the stage object the game loads by name: in
// DIR = ROOT/Resource/hidestage_<n>/ the object asset HideStage_<n>.asset, the coloured texture
// HideStage_<n>_color.png, the sprite sheet HideStage_<n>_sprites (the plain picture H_<map>_o,
// the pieces H_<map>_e_<i>, _h_<i>, _vh_<i> and their icons ..._a) and the three piece-rectangle
// texts HideStage_<n>_easy / _hard / _veryhard.json.
#pragma once

#include <string>

#include "contentgen/Scene.h"

namespace Contentgen {

// "007" for 7, "1234" for 1234: the map string of sprite names.
std::string MapString(int mapIndex);
std::string StageArchiveName(int mapIndex);  // "hidestage_7"

bool WriteStage(const std::string& resourceRoot, int mapIndex, const StageArt& art);

}  // namespace Contentgen
