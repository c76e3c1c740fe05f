// The clip-art the stage pictures are composed from: public-domain drawings of Debian's
// openclipart-svg (or openclipart-png) package, grouped by the part they play in a scene,
// rasterised once with librsvg, trimmed to their drawn area and kept as pixel buffers that
// every picture job reads concurrently (read-only after Load). A file that is missing, corrupt
// or unsuitable (a full-page background, a hairline drawing, a strip) is skipped with a log line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "contentgen/Image.h"

namespace Contentgen {

enum class ClipRole { Building, Tree, Plant, Animal, Person, Thing, Count };
const char* ClipRoleName(ClipRole role);

struct Clip {
  std::string path;   // source file, for logs
  ClipRole role = ClipRole::Thing;
  Image image;        // trimmed, premultiplied
  double luma = 0;    // mean grey of the drawn pixels, 0..255
};

struct ClipLoadOptions {
  std::string artRoot = "/usr/share/openclipart";  // holds svg/ and/or png/
  uint64_t seed = 1;
  int perRole = 24;     // how many drawings of each role to keep
  int rasterSize = 384; // longest side of a rasterised drawing
  int jobs = 1;
};

class ClipLibrary {
 public:
  // Scans, picks and rasterises. Answers false with a message naming the package to install
  // when too few usable drawings remain for some role.
  bool Load(const ClipLoadOptions& options, std::string* error);
  const std::vector<Clip>& Of(ClipRole role) const { return _byRole[static_cast<size_t>(role)]; }
  size_t Skipped() const { return _skipped; }

  // Rasterises one file (SVG with librsvg, PNG with cairo) and trims it; empty when unusable.
  // Public for the tests of the bad-input path.
  static Image Rasterise(const std::string& path, int rasterSize, std::string* why, double maxAspect = 3.0);

 private:
  std::array<std::vector<Clip>, static_cast<size_t>(ClipRole::Count)> _byRole;
  size_t _skipped = 0;
};

}  // namespace Contentgen
