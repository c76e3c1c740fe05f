// The stage objects "HideStage_{n}" from the resource archives: an object asset of type
// "StageDataBundle" whose members refer to the coloured texture ({"texture": ...}), the picture's
// sprite sheet ({"spriteSheet": ...}) and the three rectangle texts ({"asset": ...}). The object
// is loaded over frames with its archive's dependencies; its members are then taken from the
// loaded archives. A missing object, one of another type, or a member that cannot be found
// answers none (with an error line naming the asset), so the picture is left out of the stage.
// MapDataFile uses this loader unless the stage services name another.
#pragma once

#include <string>

#include "stage/StageServices.h"

namespace WenloSoft {

void LoadStageObjectFromArchives(const std::string& assetName, StageObjectCallback onLoaded);

}  // namespace WenloSoft
