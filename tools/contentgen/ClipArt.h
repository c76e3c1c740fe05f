// The clip-art the stage pictures are composed from: public-domain drawings of Debian's
// openclipart-svg (or openclipart-png) package, from an allow-list of subjects (animals,
// plants, food, toys, tools, vehicles, buildings, everyday things), grouped by the part they
// play in a scene. Each drawing keeps its vector source and a small trimmed preview; every
// picture renders the drawings it shows from the source at the size it shows them, so nothing
// is blurred by scaling a raster. Drawings that look alike (the same drawing twice, mirrored or
// recoloured) share a family, so a picture can keep a piece's look-alikes out. A file that is
// missing, corrupt, unsuitable (a full-page background, a hairline drawing, a strip, a drawing
// cut by a straight edge) or not for everyone (ClipFilter.h) is skipped with a log line.
// Read-only after Load; Render may be called from every picture job at once.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "contentgen/Image.h"

namespace Contentgen {

enum class ClipRole { Building, Tree, Plant, Animal, Thing, Count };
const char* ClipRoleName(ClipRole role);

struct Clip {
  std::string path;   // source file, for logs
  ClipRole role = ClipRole::Thing;
  Image image;        // preview: trimmed, premultiplied, longest side rasterSize
  double luma = 0;    // mean grey of the drawn pixels, 0..255
  int family = 0;     // drawings that look the same share a family number
  bool mirrorable = false;  // may be shown mirrored: natural subjects, which carry no writing
  // The vector source (none for a PNG) and where the preview's trimmed area lies on the canvas
  // the document was drawn on: the document's viewport there and the trimmed area's corner.
  std::shared_ptr<const std::string> source;
  size_t sourceIndex = 0;
  double viewX = 0, viewY = 0, viewW = 0, viewH = 0, trimX = 0, trimY = 0;
};

struct ClipLoadOptions {
  std::string artRoot = "/usr/share/openclipart";  // holds svg/ and/or png/
  uint64_t seed = 1;
  int perRole = 24;     // how many drawings of each role to keep
  int rasterSize = 384; // longest side of a preview
  int jobs = 1;
};

class ClipLibrary {
 public:
  ClipLibrary();
  ~ClipLibrary();
  ClipLibrary(const ClipLibrary&) = delete;
  ClipLibrary& operator=(const ClipLibrary&) = delete;

  // Scans, filters, picks and rasterises. Answers false with a message naming the package to
  // install when too few usable drawings remain for some role.
  bool Load(const ClipLoadOptions& options, std::string* error);
  const std::vector<Clip>& Of(ClipRole role) const { return _byRole[static_cast<size_t>(role)]; }
  size_t Skipped() const { return _skipped; }

  // The drawing at w x h pixels, rendered from its vector source (the preview scaled when there
  // is none), mirrored when asked and the drawing allows it. Thread-safe.
  Image Render(const Clip& clip, int w, int h, bool mirrored) const;
  // The drawing with its longest side `longest` pixels (its own proportions).
  Image RenderLongest(const Clip& clip, double longest, bool mirrored) const;

  // Rasterises one file (SVG with librsvg on a canvas with room around the page, so a drawing
  // that reaches past its page is not cut; PNG with cairo) and trims it; empty when unusable.
  // Fills `clip`'s source geometry when given. Public for the tests of the bad-input path.
  static Image Rasterise(const std::string& path, int rasterSize, std::string* why, double maxAspect = 3.0,
                         Clip* clip = nullptr);

 private:
  struct Handles;
  std::array<std::vector<Clip>, static_cast<size_t>(ClipRole::Count)> _byRole;
  size_t _skipped = 0;
  std::unique_ptr<Handles> _handles;
};

}  // namespace Contentgen
