// Picture checks shared by the content tools: the look-alike search that `tuffle-pack check`
// runs on every piece of every stage picture, and that the content generator runs while it
// composes a picture, so both judge a picture the same way.
//
// Contract of FindLookAlikes:
// - In: the plain picture (opaque RGBA8), a piece sprite (RGBA8 with straight, not
//   premultiplied, alpha) and the piece's rectangle in the picture (its top-left corner; the
//   sprite's own size is used). Pixels are row-major; a view's stride is in pixels, so a
//   sprite can be a rectangle of a sheet.
// - What is compared: the piece as the player sees it at its own place (the sprite drawn over
//   the plain picture at its rectangle), on the sprite's silhouette (alpha >= 128) and a thin
//   ring of ground just outside it (2 pixels, a quarter of the weight), in luminance. The
//   ring is what lets a flat silhouette match: a disc is found by its edge, not its fill.
// - Where: every place of the plain picture whose rectangle (the sprite's size times each of
//   options.scales) lies inside the picture and overlaps the piece's own rectangle by at most a
//   quarter of the smaller of the two, with the sprite as it is and mirrored left to right.
//   By default the sprite's own size only (see LookAlikeOptions::scales).
// - Answer: the matches closer than options.threshold (options.scaledThreshold at the other
//   sizes), best first, at most options.maxMatches,
//   their centres at least half a size apart (the best of a cluster stands for it).
//   Empty when a view is invalid, the sprite has fewer than kMinMaskPixels opaque pixels or
//   shows too little variation to be told from flat ground (kMinTemplateSpread).
// - Distance: a zero-mean normalised sum of squared differences,
//     d = sum w ((P - mean P) - (T - mean T))^2 / sum w (T - mean T)^2
//   with T the piece as shown, P the picture at the candidate place and w the weights above.
//   d is 0 for an exact copy and for a copy shifted in brightness, 0.04 for one whose contrast
//   is 20% lower or higher, 1 against flat ground, about 2 against unrelated drawing. It reads
//   as the share of the piece's own variation that the candidate fails to reproduce.
// - Threshold (kLookAlikeThreshold = 0.15): a candidate reproducing all but 15% of the piece's
//   variation looks like the piece to a player scanning a grey picture for it. On the test
//   pictures a copy, a mirrored copy and a recolour in the plain style (contrast 15% lower,
//   shifted in tint) score 0.004 to 0.04 and a flat disc's copy (found by its silhouette alone)
//   0.07; over the 1008 pieces of the 56 demo pictures, with no copy planted, the closest
//   place outside a piece scored 0.215 (a dark bear on dark ground against the clouds' edges).
//   The threshold sits about twice above the worst copy and well below that.
// - Speed: coarse to fine. The picture and the piece (as shown, with its weights) are halved
//   with a [1 3 3 1] filter until the piece's longer side is at most 16 pixels; every place is
//   scored at that size, the 16 best places scoring below 1 (flat ground; twice the larger
//   threshold when that is more) are refined level by level (within 2 pixels of the doubled
//   place) and scored at full size. Measured on a shared, loaded 15-core machine: about half a
//   second of one core for a 1250x768 picture with 18 pieces; the 56 demo pictures in 8 s and
//   the 518 of the full pack in 78 s on the check's 4 threads.
// Thread-safe: no shared state; callers may search several pictures at once.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace PictureChecks {

// A rectangle of an RGBA8 image: the pixel at (x, y) of the view is
// pixels[((top + y) * stride + left + x) * 4].
struct ImageView {
  std::span<const uint8_t> pixels;
  int stride = 0;  // pixels per row of the whole image
  int left = 0, top = 0, width = 0, height = 0;
  // True when the rectangle is not empty and lies inside pixels.
  bool Valid() const;
  const uint8_t* At(int x, int y) const {
    return pixels.data() + ((size_t(top) + size_t(y)) * size_t(stride) + size_t(left) + size_t(x)) * 4;
  }
};

struct LookAlike {
  int x = 0, y = 0;           // top-left corner of the matching place in the picture
  int width = 0, height = 0;  // its size: the sprite's, times scale
  bool mirrored = false;      // the place matches the sprite mirrored left to right
  double scale = 1;           // ... drawn this many times larger
  double distance = 0;        // see the contract above; below the threshold
};

inline constexpr double kLookAlikeThreshold = 0.15;
// For the larger sizes: the piece is enlarged (bilinear) to be compared, which blurs its edges,
// so a copy drawn twice as large scores about 0.2 on the test pictures (the next place 0.84).
inline constexpr double kScaledLookAlikeThreshold = 0.3;
inline constexpr int kMinMaskPixels = 16;
inline constexpr double kMinTemplateSpread = 4.0;  // grey levels, standard deviation of the piece as shown

struct LookAlikeOptions {
  double threshold = kLookAlikeThreshold;
  double scaledThreshold = kScaledLookAlikeThreshold;  // for the sizes other than the sprite's
  int maxMatches = 8;
  bool mirrored = true;  // also search for the mirrored sprite
  // Sizes searched, as multiples of the sprite's (0.25 to 8). Its own size by default; larger
  // sizes also find a scenery copy drawn larger (a copy between two searched sizes, 1.7 times
  // between 1.41 and 2, is missed), but simple drawings (a disc with a dot) then match
  // unrelated larger ones, so a caller asks for them knowingly.
  std::vector<double> scales = {1.0};
};

// The plain picture prepared once (its luminance at every halving) for the searches of all its
// pieces; Find is the search of the contract above.
class LookAlikeSearch {
 public:
  explicit LookAlikeSearch(const ImageView& plain);
  ~LookAlikeSearch();
  LookAlikeSearch(LookAlikeSearch&&) noexcept;
  LookAlikeSearch& operator=(LookAlikeSearch&&) noexcept;

  std::vector<LookAlike> Find(const ImageView& sprite, int pieceX, int pieceY,
                              const LookAlikeOptions& options = {}) const;

  struct Levels;

 private:
  std::unique_ptr<Levels> _levels;
};

// One search without keeping the prepared picture.
std::vector<LookAlike> FindLookAlikes(const ImageView& plain, const ImageView& sprite, int pieceX, int pieceY,
                                      const LookAlikeOptions& options = {});

}  // namespace PictureChecks
