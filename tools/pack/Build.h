// tuffle-pack build: authoring folders in, packaged-data folder out. For each family it writes
// one zip per archive (pictures converted from PNG to KTX2 with zstd, entries sorted, fixed
// time stamps), each archive's text manifest, the platform manifest archive "Android" and, for
// the resource family, _manifestTotalInfo.json; then it copies Memory, Wallpaper and Packaged.
// Dependencies come from the reference objects of prefabs and object assets. The same input
// always gives the same bytes.
//
// Content faults (duplicate names, dangling references, undecodable pictures, bad JSON) are all
// collected in the report; what can be built is still written so that check and list can show
// it, but a report with faults means the output is not fit to ship.
#pragma once

#include <string>
#include <vector>

#include "pack/Report.h"

namespace Pack {

// Zstandard level of the pictures. Measured on a 2048x1536 scene (bench/archive): level 9 takes
// 0.29 s a picture for 4.07 MB, level 6 0.16 s for 4.14 MB, level 19 4.4 s for 3.56 MB; decoding
// speed does not depend on the level. 9 keeps a full build to about a minute on four cores;
// a release build may pass --zstd-level 19 for pictures about 12% smaller.
inline constexpr int kDefaultZstdLevel = 9;

struct BuildOptions {
  std::vector<std::string> roots;
  std::string out;
  int jobs = 1;
  bool progress = false;
  int zstdLevel = kDefaultZstdLevel;
};

// Answers false when the output could not be written at all; faults are in the report.
bool Build(const BuildOptions& options, Report& report);

}  // namespace Pack
