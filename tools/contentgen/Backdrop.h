// The painted part of a scene: sky with sun or moon and clouds, two ranges of hazy hills and
// the ground with its path and grass, in one of the episode palettes. Drawn as cairo vectors.
// Used by the scene composer (stage pictures, wallpapers, lobby art).
#pragma once

#include <cstdint>

#include <cairo.h>

#include "contentgen/Image.h"
#include "contentgen/Random.h"

namespace Contentgen {

struct Palette {
  const char* name;
  Color skyTop, skyBottom, sun, hillFar, hillNear, groundFar, groundNear, path, cloud;
  bool night;
};

const Palette& PaletteOf(int theme);
int PaletteCount();

// Paints the backdrop; answers the horizon's y in pixels.
double PaintBackdrop(cairo_t* cr, const Palette& pal, Random& rnd, int width, int height);

}  // namespace Contentgen
