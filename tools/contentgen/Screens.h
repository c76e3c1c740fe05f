// Art of the screens around the stages, written into the authoring folders: lobby episode item
// illustrations (still and animated frames), the picture sets the menus load (gallery, memory
// list and previews, music covers with their clips, wallpaper thumbnails), the full-size
// wallpapers, and the title pictures per language slot. Names are listed in README.md.
#pragma once

#include <string>
#include <vector>

#include "contentgen/ClipArt.h"
#include "contentgen/Tables.h"

namespace Contentgen {

class Fonts;

struct ScreenArtOptions {
  std::string root;       // authoring root
  uint64_t seed = 1;
  bool tiny = false;      // smaller pictures for fast test builds
  int jobs = 1;
};

// The coloured picture of a stage picture index, read back from its written texture.
Image LoadStageColour(const std::string& root, int mapIndex);

bool WriteLobbyArt(const ClipLibrary& clips, const ContentPlan& plan, const ScreenArtOptions& options);
bool WritePictureSets(const ContentPlan& plan, const ScreenArtOptions& options);
bool WriteWallpapers(const ClipLibrary& clips, const ContentPlan& plan, const ScreenArtOptions& options);
bool WriteTitlePictures(const ClipLibrary& clips, const ScreenArtOptions& options);

// "wp_dlc_001" ... "wp_dlc_003": the extra wallpapers open from the start.
std::vector<std::string> ExtraWallpaperNames();

}  // namespace Contentgen
