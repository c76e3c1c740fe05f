#include "common/PictureChecks.h"

#include <algorithm>
#include <cmath>

namespace PictureChecks {

namespace {

constexpr int kRing = 2;               // ground ring around the silhouette, in pixels
constexpr int kPad = 8;                // picture kept around the ring for the halving filter
constexpr float kRingWeight = 0.25f;   // its weight against a silhouette pixel
constexpr int kCoarseSide = 16;        // the piece's longer side at the coarsest level, at most
constexpr int kCoarseMinSide = 4;      // ... and its shorter side, at least
constexpr int kRefineReach = 2;        // refinement window at each finer level, in pixels
constexpr int kCoarseCandidates = 16;  // places refined per sprite and orientation, at most

// Luminance less mid-grey: sums of squares stay small enough for single precision along a row.
float Luminance(const uint8_t* p) {
  return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2] - 128.0f;
}

// One luminance plane.
struct Plane {
  int width = 0, height = 0;
  std::vector<float> values;
  float At(int x, int y) const { return values[size_t(y) * size_t(width) + size_t(x)]; }
};

// Halving filter: [1 3 3 1] / 8 along each axis, centred between the two pixels it halves. It
// smooths more than a 2x2 mean, so that a coarse level scores a place off its grid by half a
// pixel nearly as well as one on it.
constexpr float kTaps[4] = {0.125f, 0.375f, 0.375f, 0.125f};

// Halves a plane of width x height values (an odd last row or column is dropped); samples
// beyond the edge are edge (clamp) or zero.
std::vector<float> HalveValues(const std::vector<float>& in, int width, int height, bool clamp) {
  const int w = width / 2, h = height / 2;
  std::vector<float> rows(size_t(w) * size_t(height)), out(size_t(w) * size_t(h));
  auto sample = [&](const std::vector<float>& v, int stride, int x, int y, int limitX, int limitY) {
    if (x < 0 || y < 0 || x >= limitX || y >= limitY) {
      if (!clamp) return 0.0f;
      x = std::clamp(x, 0, limitX - 1);
      y = std::clamp(y, 0, limitY - 1);
    }
    return v[size_t(y) * size_t(stride) + size_t(x)];
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < w; ++x) {
      float sum = 0;
      for (int t = 0; t < 4; ++t) sum += kTaps[t] * sample(in, width, 2 * x - 1 + t, y, width, height);
      rows[size_t(y) * size_t(w) + size_t(x)] = sum;
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float sum = 0;
      for (int t = 0; t < 4; ++t) sum += kTaps[t] * sample(rows, w, x, 2 * y - 1 + t, w, height);
      out[size_t(y) * size_t(w) + size_t(x)] = sum;
    }
  return out;
}

Plane Halve(const Plane& in) {
  Plane out;
  out.width = in.width / 2;
  out.height = in.height / 2;
  out.values = HalveValues(in.values, in.width, in.height, true);
  return out;
}

// A template at one level: its weighted pixels only, as runs along the rows of their bounding
// box (so that a place is scored over contiguous picture memory), with the weighted sums that do
// not depend on the place. (ox, oy) is the box's corner in the template's own area.
struct Template {
  struct Run {
    int dy, dx, length;
    size_t first;  // index of its first pixel in w and wt
  };
  int width = 0, height = 0, ox = 0, oy = 0;
  std::vector<Run> runs;
  std::vector<float> w, wt;  // weight, weight x value
  double sw = 0, st = 0, stt = 0;

  double Variance() const { return stt - st * st / sw; }
};

// A template's area at one level: the piece as shown with the picture around it (values,
// halved exactly like the picture, so that a copy scores alike at every level) and the
// weights (halved with nothing beyond the area).
struct TemplatePlanes {
  int width = 0, height = 0;
  std::vector<float> v, w;

  TemplatePlanes Halved() const {
    TemplatePlanes out;
    out.width = width / 2;
    out.height = height / 2;
    out.v = HalveValues(v, width, height, true);
    out.w = HalveValues(w, width, height, false);
    return out;
  }

  // The area drawn scale times larger (bilinear).
  TemplatePlanes Resampled(double scale) const {
    TemplatePlanes out;
    out.width = std::max(1, int(std::lround(width * scale)));
    out.height = std::max(1, int(std::lround(height * scale)));
    out.v.resize(size_t(out.width) * size_t(out.height));
    out.w.resize(out.v.size());
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x) {
        const double sx = std::clamp((x + 0.5) / scale - 0.5, 0.0, double(width - 1));
        const double sy = std::clamp((y + 0.5) / scale - 0.5, 0.0, double(height - 1));
        const int x0 = int(sx), y0 = int(sy), x1 = std::min(x0 + 1, width - 1),
                  y1 = std::min(y0 + 1, height - 1);
        const float fx = float(sx - x0), fy = float(sy - y0);
        auto lerp = [&](const std::vector<float>& p) {
          auto at = [&](int xx, int yy) { return p[size_t(yy) * size_t(width) + size_t(xx)]; };
          return (1 - fy) * ((1 - fx) * at(x0, y0) + fx * at(x1, y0)) +
                 fy * ((1 - fx) * at(x0, y1) + fx * at(x1, y1));
        };
        out.v[size_t(y) * size_t(out.width) + size_t(x)] = lerp(v);
        out.w[size_t(y) * size_t(out.width) + size_t(x)] = lerp(w);
      }
    return out;
  }

  TemplatePlanes Mirrored() const {
    TemplatePlanes out = *this;
    for (int y = 0; y < height; ++y) {
      std::reverse(out.v.begin() + ptrdiff_t(y) * width, out.v.begin() + ptrdiff_t(y + 1) * width);
      std::reverse(out.w.begin() + ptrdiff_t(y) * width, out.w.begin() + ptrdiff_t(y + 1) * width);
    }
    return out;
  }

  Template Compact() const {
    constexpr float kLeast = 1e-3f;  // weights below this are the halving filter's tails
    Template t;
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (w[size_t(y) * size_t(width) + size_t(x)] > kLeast) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (x1 < 0) return t;
    t.ox = x0, t.oy = y0, t.width = x1 - x0 + 1, t.height = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const size_t k = size_t(y) * size_t(width) + size_t(x);
        if (w[k] <= kLeast) continue;
        Template::Run* last = t.runs.empty() ? nullptr : &t.runs.back();
        if (!last || last->dy != y - y0 || last->dx + last->length != x - x0)
          t.runs.push_back({y - y0, x - x0, 0, t.w.size()});
        ++t.runs.back().length;
        t.w.push_back(w[k]);
        t.wt.push_back(w[k] * v[k]);
        t.sw += w[k];
        t.st += double(w[k]) * v[k];
        t.stt += double(w[k]) * v[k] * v[k];
      }
    return t;
  }
};

// The distance of the template placed at (x, y) of the plane.
double Score(const Plane& plane, const Template& t, int x, int y) {
  double sp = 0, spp = 0, spt = 0;
  const float* base = plane.values.data() + size_t(y) * size_t(plane.width) + size_t(x);
  for (const auto& run : t.runs) {
    const float* p = base + size_t(run.dy) * size_t(plane.width) + size_t(run.dx);
    const float* w = t.w.data() + run.first;
    const float* wt = t.wt.data() + run.first;
    float a = 0, b = 0, c = 0;
    for (int k = 0; k < run.length; ++k) {
      const float wp = w[k] * p[k];
      a += wp;
      b += wp * p[k];
      c += wt[k] * p[k];
    }
    sp += a;
    spp += b;
    spt += c;
  }
  const double varP = spp - sp * sp / t.sw;
  const double cov = spt - sp * t.st / t.sw;
  const double varT = t.Variance();
  return std::max(0.0, (varP - 2 * cov + varT) / varT);
}

int64_t OverlapArea(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh) {
  const int64_t w = std::min(ax + aw, bx + bw) - std::max(ax, bx);
  const int64_t h = std::min(ay + ah, by + bh) - std::max(ay, by);
  return w > 0 && h > 0 ? w * h : 0;
}

struct Place {
  int x, y;
  double d;
};

// The size of the copy searched for: the piece's rectangle and its template margin, scaled.
struct Copy {
  int width, height, margin;
  double scale;
};

// One scale of the search: every place of the coarse level, the best refined to full size;
// the matches closer than the threshold are appended to found.
void SearchAt(const std::vector<Plane>& planes, const TemplatePlanes& area, const Copy& copy, int pieceX,
              int pieceY, int pieceW, int pieceH, const LookAlikeOptions& options,
              std::vector<LookAlike>& found) {
  // The coarsest level at which the copy's longer side is at most kCoarseSide.
  int coarse = 0;
  while (coarse + 1 < int(planes.size()) && (std::max(copy.width, copy.height) >> coarse) > kCoarseSide &&
         (std::min(copy.width, copy.height) >> (coarse + 1)) >= kCoarseMinSide)
    ++coarse;

  // A place may overlap the piece's own rectangle by a quarter of the smaller of the two.
  const int64_t allowed = std::min(int64_t(copy.width) * copy.height, int64_t(pieceW) * pieceH);
  // How much of the piece's own rectangle a place at level k covers (the place is the corner of
  // the template's weighted box there).
  auto ownOverlap = [&](const Template& t, int k, int x, int y) {
    const int sx = ((x - t.ox) << k) + copy.margin, sy = ((y - t.oy) << k) + copy.margin;
    return OverlapArea(sx, sy, copy.width, copy.height, pieceX, pieceY, pieceW, pieceH);
  };
  // Coarse levels blur a piece and meet it off their grid: any place that follows the piece more
  // than flat ground does (d < 1) may still be a match at full size.
  const double coarseThreshold = std::max(2 * std::max(options.threshold, options.scaledThreshold), 1.0);

  for (int orientation = 0; orientation < (options.mirrored ? 2 : 1); ++orientation) {
    std::vector<Template> templates;
    TemplatePlanes level = orientation ? area.Mirrored() : area;
    for (int k = 0; k <= coarse; ++k) {
      templates.push_back(level.Compact());
      if (k < coarse) level = level.Halved();
    }

    // Every place at the coarse level; keep the best local minima below the loose threshold.
    const Plane& cp = planes[size_t(coarse)];
    const Template& ct = templates[size_t(coarse)];
    const int cw = cp.width - ct.width + 1, ch = cp.height - ct.height + 1;
    if (cw <= 0 || ch <= 0 || ct.sw <= 0 || ct.Variance() <= 0) continue;
    std::vector<float> scores(size_t(cw) * size_t(ch), 1e9f);
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) {
        if (ownOverlap(ct, coarse, x, y) * 2 > allowed) continue;  // lenient here, strict at full size
        scores[size_t(y) * size_t(cw) + size_t(x)] = float(Score(cp, ct, x, y));
      }
    std::vector<Place> candidates;
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) {
        const float d = scores[size_t(y) * size_t(cw) + size_t(x)];
        if (d >= coarseThreshold) continue;
        bool minimum = true;
        for (int dy = -1; dy <= 1 && minimum; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if ((dx || dy) && nx >= 0 && ny >= 0 && nx < cw && ny < ch &&
                scores[size_t(ny) * size_t(cw) + size_t(nx)] < d) {
              minimum = false;
              break;
            }
          }
        if (minimum) candidates.push_back({x, y, d});
      }
    std::sort(candidates.begin(), candidates.end(), [](const Place& a, const Place& b) { return a.d < b.d; });
    if (candidates.size() > size_t(kCoarseCandidates)) candidates.resize(size_t(kCoarseCandidates));

    // Refine each down to full size: the template's corner doubles from level to level.
    for (Place place : candidates) {
      for (int k = coarse - 1; k >= 0; --k) {
        const Plane& p = planes[size_t(k)];
        const Template& from = templates[size_t(k + 1)];
        const Template& t = templates[size_t(k)];
        const int cx = 2 * (place.x - from.ox) + t.ox, cy = 2 * (place.y - from.oy) + t.oy;
        Place best{0, 0, 1e9};
        for (int y = cy - kRefineReach; y <= cy + kRefineReach; ++y)
          for (int x = cx - kRefineReach; x <= cx + kRefineReach; ++x) {
            if (x < 0 || y < 0 || x + t.width > p.width || y + t.height > p.height) continue;
            if (k == 0 && ownOverlap(t, 0, x, y) * 4 > allowed) continue;
            const double d = Score(p, t, x, y);
            if (d < best.d) best = {x, y, d};
          }
        place = best;
        if (place.d >= coarseThreshold) break;  // not a match at this level: it will not be one below
      }
      if (place.d >= (copy.scale == 1 ? options.threshold : options.scaledThreshold)) continue;
      const Template& t = templates[0];
      if (ownOverlap(t, 0, place.x, place.y) * 4 > allowed) continue;
      found.push_back({place.x - t.ox + copy.margin, place.y - t.oy + copy.margin, copy.width, copy.height,
                       orientation == 1, copy.scale, place.d});
    }
  }
}

}  // namespace

struct LookAlikeSearch::Levels {
  std::vector<Plane> planes;  // full size first
};

bool ImageView::Valid() const {
  if (stride <= 0 || width <= 0 || height <= 0 || left < 0 || top < 0) return false;
  if (int64_t(left) + width > stride) return false;
  return (uint64_t(top) + uint64_t(height)) * uint64_t(stride) * 4 <= pixels.size();
}

LookAlikeSearch::LookAlikeSearch(const ImageView& plain) : _levels(std::make_unique<Levels>()) {
  if (!plain.Valid()) return;
  Plane full;
  full.width = plain.width;
  full.height = plain.height;
  full.values.resize(size_t(full.width) * size_t(full.height));
  for (int y = 0; y < full.height; ++y)
    for (int x = 0; x < full.width; ++x)
      full.values[size_t(y) * size_t(full.width) + size_t(x)] = Luminance(plain.At(x, y));
  _levels->planes.push_back(std::move(full));
  while (_levels->planes.back().width >= 16 && _levels->planes.back().height >= 16)
    _levels->planes.push_back(Halve(_levels->planes.back()));
}

LookAlikeSearch::~LookAlikeSearch() = default;
LookAlikeSearch::LookAlikeSearch(LookAlikeSearch&&) noexcept = default;
LookAlikeSearch& LookAlikeSearch::operator=(LookAlikeSearch&&) noexcept = default;

std::vector<LookAlike> LookAlikeSearch::Find(const ImageView& sprite, int pieceX, int pieceY,
                                             const LookAlikeOptions& options) const {
  const auto& planes = _levels->planes;
  if (planes.empty() || !sprite.Valid()) return {};
  const Plane& picture = planes[0];

  // The piece as shown at its place with the picture around it; weights on the silhouette and
  // its ring of ground. The area reaches kPad beyond the ring so that halving meets the same
  // neighbours in the template as in the picture.
  const int margin = kRing + kPad;
  TemplatePlanes full;
  full.width = sprite.width + 2 * margin;
  full.height = sprite.height + 2 * margin;
  full.v.assign(size_t(full.width) * size_t(full.height), 0);
  full.w.assign(full.v.size(), 0);
  auto alphaAt = [&](int i, int j) {
    return i < 0 || j < 0 || i >= sprite.width || j >= sprite.height ? 0 : int(sprite.At(i, j)[3]);
  };
  int maskPixels = 0;
  for (int j = -margin; j < sprite.height + margin; ++j)
    for (int i = -margin; i < sprite.width + margin; ++i) {
      const int px = pieceX + i, py = pieceY + j;
      const bool inside = px >= 0 && py >= 0 && px < picture.width && py < picture.height;
      const float ground =
          picture.At(std::clamp(px, 0, picture.width - 1), std::clamp(py, 0, picture.height - 1));
      const int alpha = alphaAt(i, j);
      float weight = 0;
      if (alpha >= 128) {
        weight = 1;
        ++maskPixels;
      } else if (inside) {
        for (int dj = -kRing; dj <= kRing && weight == 0; ++dj)
          for (int di = -kRing; di <= kRing; ++di)
            if (alphaAt(i + di, j + dj) >= 128) {
              weight = kRingWeight;
              break;
            }
      }
      const float a = float(alpha) / 255.0f;
      const float shownValue = alpha > 0 ? a * Luminance(sprite.At(i, j)) + (1 - a) * ground : ground;
      const size_t k = size_t(j + margin) * size_t(full.width) + size_t(i + margin);
      full.w[k] = weight;
      full.v[k] = shownValue;
    }
  if (maskPixels < kMinMaskPixels) return {};
  {
    const Template t = full.Compact();
    if (std::sqrt(std::max(0.0, t.Variance()) / t.sw) < kMinTemplateSpread) return {};
  }

  std::vector<LookAlike> found;
  for (double scale : options.scales) {
    if (!(scale >= 0.25 && scale <= 8)) continue;
    const TemplatePlanes area = scale == 1 ? full : full.Resampled(scale);
    const int copyW = int(std::lround(sprite.width * scale)), copyH = int(std::lround(sprite.height * scale));
    const int copyMargin = int(std::lround(margin * scale));
    SearchAt(planes, area, Copy{copyW, copyH, copyMargin, scale}, pieceX, pieceY, sprite.width, sprite.height,
             options, found);
  }

  // The best of each cluster, best first. A drawing that is its own mirror image matches both
  // ways at one place: the plain match stands for it unless the mirrored one is clearly closer.
  auto key = [](const LookAlike& a) { return a.distance + (a.mirrored ? 0.01 : 0.0); };
  std::sort(found.begin(), found.end(),
            [&](const LookAlike& a, const LookAlike& b) { return key(a) < key(b); });
  std::vector<LookAlike> out;
  for (const auto& f : found) {
    bool near = false;
    for (const auto& o : out) {
      const int dx = std::abs((2 * o.x + o.width) - (2 * f.x + f.width)),
                dy = std::abs((2 * o.y + o.height) - (2 * f.y + f.height));
      if (dx < std::min(o.width, f.width) && dy < std::min(o.height, f.height))
        near = true;  // centres within half a size
    }
    if (near) continue;
    out.push_back(f);
    if (int(out.size()) >= options.maxMatches) break;
  }
  return out;
}

std::vector<LookAlike> FindLookAlikes(const ImageView& plain, const ImageView& sprite, int pieceX, int pieceY,
                                      const LookAlikeOptions& options) {
  return LookAlikeSearch(plain).Find(sprite, pieceX, pieceY, options);
}

}  // namespace PictureChecks
