// The look-alike search of `tuffle-pack check` (tools/common/PictureChecks.h) run on a composed
// stage picture, so the generator composes a picture again instead of writing one the checker
// would refuse: a place of the plain picture outside a piece's rectangle that looks like the
// piece (as drawn or mirrored) is a decoy. Used by the generator; thread-safe.
#pragma once

#include <string>
#include <vector>

#include "contentgen/Scene.h"

namespace Contentgen {

// One line per piece that has a look-alike ("easy piece 3 at 120,340 looks like 610,355
// mirrored"); empty when the picture is fair.
std::vector<std::string> LookAlikesIn(const StageArt& art);

}  // namespace Contentgen
