// The game's UI skin drawn as cairo vectors (crisp at any size they are drawn at): panels,
// popup frames, buttons, icons, bars, level badges, lock and balloon marks, stage marks, the
// splash shapes of the colour reveal, and the touch ring. Writes the sheets into the authoring
// folders; the sprite names are listed in tools/contentgen/README.md.
#pragma once

#include <string>
#include <vector>

#include "contentgen/Sheet.h"

namespace Contentgen {

class Fonts;

std::vector<SheetSprite> DrawUiSkin(Fonts& fonts);
// Splash shapes: white with alpha highest at the centre, so a threshold grows them outwards.
std::vector<SheetSprite> DrawSplashMasks(int size = 256);
Image DrawTouchRing(int size = 118);

}  // namespace Contentgen
